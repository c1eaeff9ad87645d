/*
 * Reads and writes packed data files: a plain header followed by a raw deflate stream whose bytes
 * are scrambled. EncodeDataFile compresses a body and passes it to SealDataFile, which fills the
 * header, scrambles and writes the checksum last. DecodeDataFile works backwards in the caller's
 * buffer: it sums the scrambled bytes, unscrambles, then inflates. Both directions must use the
 * same kind, key byte and positions counted from the start of the image. ReadHeader only extracts
 * fields; judging them is left to its caller.
 */
#include "qor_se/i18n/DataFile.h"

#include <zlib.h>

#include <cmath>
#include <cstring>

namespace DataFile {

namespace {

    // Scrambling, applied to every byte from offset 30 on. Decoding does, in order:
    //   1. rotate left by kRotation bits,
    //   2. xor with PositionKey(position, header key byte),
    //   3. invert all bits,
    //   4. xor with kScrambleTable[kind][position mod 15].
    // Encoding runs the same steps backwards. These constants are shared with the
    // packer (EncodeDataFile below); changing any of them makes every data file
    // written before unreadable.
    constexpr int kRotation = 3;

    // Low 8 bits of a cheap mix of the position and the key byte, so equal plain
    // bytes at nearby positions never scramble alike.
    inline quint8 PositionKey(quint32 position, quint8 key)
    {
        // For position 30 and key 1 the sum is 5010 + 0 + 29 + 91 = 5130, whose low byte is 10.
        // Unsigned wrap-around at large positions does no harm, as just the low 8 bits are kept.
        return quint8(position * 167u + (position >> 7) * 13u + quint32(key) * 29u + 91u);
    }

    // One row for each kind; the row length 15 is repeated as i % 15 in both scrambling loops and
    // must change with them.
    constexpr quint8 kScrambleTable[3][15] = {
        { 0x5C, 0xA1, 0x3E, 0xD7, 0x08, 0x92, 0x6B, 0xF4, 0x1D, 0xC0, 0x47, 0xB9, 0x2A, 0xE5, 0x73 },
        { 0x81, 0x3F, 0xC6, 0x14, 0x9D, 0x62, 0xEB, 0x07, 0xB0, 0x58, 0xFA, 0x2C, 0x95, 0x4E, 0xD3 },
        { 0xE9, 0x26, 0x7B, 0xB4, 0x0F, 0xCA, 0x51, 0x98, 0x3D, 0xF6, 0x83, 0x1C, 0x6A, 0xA7, 0x40 },
    };
    // Must equal the number of table rows: the range checks on kind rely on it to stay inside the
    // table.
    constexpr int kKinds = 3;

    inline quint8 RotateLeft(quint8 b, int n)
    {
        // b is widened to int before shifting, so the cast cuts off what left the byte: 0x81
        // rotated by 3 gives 0x0C.
        return quint8((b << n) | (b >> (8 - n)));
    }
    inline quint8 RotateRight(quint8 b, int n)
    {
        return quint8((b >> n) | (b << (8 - n)));
    }

    // Little-endian whatever the host's byte order or alignment: 01 02 00 00 reads as 513. There
    // is no bounds check, so callers verify the image size first.
    inline quint32 ReadU32(const QByteArray& a, int at)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(a.constData()) + at;
        return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    }

    inline void WriteU32(QByteArray& a, int at, quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            a[at + i] = char((v >> (8 * i)) & 0xFF);
    }

    // The largest version the editor accepts, as a file would store it: the
    // comparison is made between two 6-byte reals, so "4.32" in a header is
    // accepted however the writer rounded it.
    double MaxVersionAsStored()
    {
        unsigned char b[6];
        DoubleToReal48(kMaxDataFileVersion, b);
        return Real48ToDouble(b);
    }

} // namespace

// Byte 0 is the exponent biased by 129, bytes 1 to 5 hold a 39-bit fraction, low byte first, and
// the top bit of byte 5 is the sign. The leading 1 is implied. Exponent byte 131 with a zero
// fraction gives 1.0 * 2^2 = 4.0.
double Real48ToDouble(const unsigned char bytes[6])
{
    // A zero exponent byte means 0.0 whatever the other bytes hold.
    if (bytes[0] == 0)
        return 0.0;
    quint64 mantissa = quint64(bytes[5] & 0x7F) << 32 | quint64(bytes[4]) << 24 | quint64(bytes[3]) << 16
        | quint64(bytes[2]) << 8 | quint64(bytes[1]);
    const double fraction = 1.0 + std::ldexp(double(mantissa), -39);
    const double value = std::ldexp(fraction, int(bytes[0]) - 129);
    return (bytes[5] & 0x80) ? -value : value;
}

void DoubleToReal48(double value, unsigned char bytes[6])
{
    std::memset(bytes, 0, 6);
    // NaN is the one value unequal to itself; it is stored like zero, as six zero bytes.
    if (!(value == value) || value == 0.0)
        return;
    const bool negative = value < 0;
    int exp = 0;
    const double m = std::frexp(std::fabs(value), &exp); // |value| = m * 2^exp, m in [0.5, 1)
    int biased = exp + 128; // 1.f * 2^(exp-1)
    // Drops the implied 1 and scales the rest to 39 bits. For 4.32, frexp gives m = 0.54 and exp =
    // 3, so biased is 131 and the fraction is 0.08: 1.08 * 2^2 = 4.32.
    quint64 mantissa = quint64(std::llround(std::ldexp(2.0 * m - 1.0, 39)));
    if (mantissa >> 39) { // rounding carried into the implicit bit
        mantissa = 0;
        ++biased;
    }
    // Too small for the format: the bytes are still zero from the memset, so it reads back as 0.0.
    if (biased <= 0)
        return;
    // Too large for the format: clamped to the largest magnitude, with the sign still applied
    // below.
    if (biased > 255) {
        biased = 255;
        mantissa = (quint64(1) << 39) - 1;
    }
    bytes[0] = quint8(biased);
    for (int i = 0; i < 5; ++i)
        bytes[1 + i] = quint8((mantissa >> (8 * i)) & 0xFF);
    // Comes after the loop, which assigns the whole of byte 5; the mantissa is below 2^39, so this
    // bit is still free.
    if (negative)
        bytes[5] |= 0x80;
}

// Checks the length and nothing else. The header is not scrambled, so it can be read before
// decoding, and must be if the checksum is wanted, because DecodeDataFile zeroes that field.
bool ReadHeader(const QByteArray& image, Header& header)
{
    if (image.size() < kHeaderSize)
        return false;
    header.signature = image.left(3);
    header.valueA = ReadU32(image, kOffsetA);
    header.valueB = ReadU32(image, kOffsetB);
    header.minVersion = Real48ToDouble(reinterpret_cast<const unsigned char*>(image.constData()) + kOffsetVersion);
    header.recordCount = qint32(ReadU32(image, kOffsetCount));
    header.checksum = ReadU32(image, kOffsetChecksum);
    header.key = quint8(image[kOffsetKey]);
    return true;
}

bool IsVersionTooNew(double minVersion)
{
    static const double maxVersion = MaxVersionAsStored();
    // A version equal to the maximum is accepted. Both sides have been through the 6-byte form, so
    // rounding cannot tip the comparison.
    return minVersion > maxVersion;
}

quint32 Checksum(const QByteArray& image)
{
    quint32 sum = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(image.constData());
    const qsizetype n = image.size();
    for (qsizetype i = 0; i < n; ++i) {
        // The field cannot take part in its own sum, so sealing and decoding get the same result
        // whatever it holds.
        if (i >= kOffsetChecksum && i < kOffsetChecksum + 4)
            continue;
        // Weighting by offset makes order count: bytes 1, 2 at offsets 40 and 41 add 122, swapped
        // they add 121. The sum wraps modulo 2^32.
        sum += quint32(i) * quint32(p[i]);
    }
    return sum;
}

// On success image holds the header followed by the inflated body. Past the first check the buffer
// is changed even when false is returned, so a failed image cannot be decoded again; a retry needs
// a fresh copy.
bool DecodeDataFile(QByteArray& image, int kind)
{
    if (image.size() < kHeaderSize || kind < 0 || kind >= kKinds)
        return false;
    const quint32 stored = ReadU32(image, kOffsetChecksum);
    WriteU32(image, kOffsetChecksum, 0);
    // Has to precede the loop below, because the checksum covers the bytes in their scrambled
    // form.
    const quint32 computed = Checksum(image);

    const quint8 key = quint8(image[kOffsetKey]);
    auto* p = reinterpret_cast<unsigned char*>(image.data());
    const qsizetype n = image.size();
    for (qsizetype i = kHeaderSize; i < n; ++i) {
        quint8 b = RotateLeft(p[i], kRotation);
        b ^= PositionKey(quint32(i), key);
        b = quint8(~b);
        b ^= kScrambleTable[kind][i % 15];
        p[i] = b;
    }
    if (computed != stored)
        return false;

    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    // Negative window bits select raw deflate, without zlib's own header and trailer; the matching
    // deflateInit2 call must keep the same setting.
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
        return false;
    QByteArray out;
    char chunk[16384];
    zs.next_in = p + kHeaderSize;
    zs.avail_in = uInt(n - kHeaderSize);
    int rc = Z_OK;
    do {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        const qsizetype produced = qsizetype(sizeof chunk - zs.avail_out);
        // Tested before appending, so a small file that inflates enormously cannot grow out beyond
        // kMaxInflatedSize. Any rc other than Z_STREAM_END makes the function fail after
        // inflateEnd.
        if (out.size() + produced > kMaxInflatedSize) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.append(chunk, produced);
        // No progress and no input left: the stream is cut short.
        if (rc == Z_OK && zs.avail_in == 0 && produced == 0) {
            rc = Z_DATA_ERROR;
            break;
        }
    } while (rc != Z_STREAM_END);
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return false;
    // Until here image still held the compressed input that zs.next_in points into, so it must not
    // be resized earlier.
    image.truncate(kHeaderSize);
    image.append(out);
    return true;
}

QByteArray EncodeDataFile(const QByteArray& body, int kind, const EncodeOptions& options)
{
    if (kind < 0 || kind >= kKinds)
        return {};
    QByteArray packed;
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound gives the worst-case size, which lets a single deflate call with Z_FINISH
    // complete the stream.
    packed.resize(qsizetype(deflateBound(&zs, uLong(body.size()))));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    zs.avail_in = uInt(body.size());
    zs.next_out = reinterpret_cast<Bytef*>(packed.data());
    zs.avail_out = uInt(packed.size());
    const int rc = deflate(&zs, Z_FINISH);
    packed.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return {};
    EncodeOptions sealed = options;
    // A negative key means derive one. It is taken from the uncompressed body here, before
    // SealDataFile would derive it from the packed bytes.
    if (sealed.key < 0)
        sealed.key = int(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())) & 0xFF);
    return SealDataFile(packed, kind, sealed);
}

QByteArray SealDataFile(const QByteArray& packed, int kind, const EncodeOptions& options)
{
    if (kind < 0 || kind >= kKinds)
        return {};
    QByteArray image(kHeaderSize, '\0');
    // leftJustified pads or cuts the signature to exactly three bytes, so memcpy does not read
    // past a shorter one.
    std::memcpy(image.data(), options.signature.leftJustified(3, '\0', true).constData(), 3);
    WriteU32(image, kOffsetA, options.valueA);
    WriteU32(image, kOffsetB, options.valueB);
    DoubleToReal48(options.minVersion, reinterpret_cast<unsigned char*>(image.data()) + kOffsetVersion);
    WriteU32(image, kOffsetCount, quint32(options.recordCount));
    const quint8 key = options.key >= 0
        ? quint8(options.key)
        : quint8(crc32(0, reinterpret_cast<const Bytef*>(packed.constData()), uInt(packed.size())));
    image[kOffsetKey] = char(key);

    image.append(packed);
    auto* p = reinterpret_cast<unsigned char*>(image.data());
    for (qsizetype i = kHeaderSize; i < image.size(); ++i) {
        // The decoding steps in reverse order; i counts from the start of the image, header
        // included, just as in DecodeDataFile.
        quint8 b = p[i] ^ kScrambleTable[kind][i % 15];
        b = quint8(~b);
        b ^= PositionKey(quint32(i), key);
        p[i] = RotateRight(b, kRotation);
    }
    // Must be last: the sum covers the finished header and the scrambled body, so a later change
    // to either would make decoding fail.
    WriteU32(image, kOffsetChecksum, Checksum(image));
    return image;
}

} // namespace DataFile
