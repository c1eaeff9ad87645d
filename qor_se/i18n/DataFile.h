#pragma once

#include <QByteArray>
#include <QtGlobal>

// The envelope shared by the language files and the command catalogue:
//
//   offset  size  field
//   0       3     "QOR"
//   3       4     value A (our packer: the code page of the texts, 1251)
//   7       4     value B (our packer: the format revision, 1)
//   11      6     minimum editor version, a 6-byte real
//   17      4     record count, signed
//   21      4     checksum
//   25      1     scramble key
//   26      4     reserved
//   30      ...   raw deflate stream, scrambled byte by byte
//
// All integers little-endian. DecodeDataFile checks, unscrambles and inflates
// a whole file image in place; EncodeDataFile is its exact inverse and is what
// the build-time packer writes.

namespace DataFile {

constexpr int kHeaderSize = 30;
constexpr int kOffsetA = 3;
constexpr int kOffsetB = 7;
constexpr int kOffsetVersion = 11;
constexpr int kOffsetCount = 17;
constexpr int kOffsetChecksum = 21;
constexpr int kOffsetKey = 25;

// File kinds: each has its own row of the scramble table.
constexpr int kKindLanguage = 0;
constexpr int kKindCatalogue = 2;

// Newest file format this editor reads.
constexpr double kMaxDataFileVersion = 4.32;

// An inflated body larger than this is refused: our largest file inflates to
// well under a megabyte, and a hostile stream must not make us allocate
// gigabytes (deflate expands up to about 1000:1).
constexpr qsizetype kMaxInflatedSize = 32 * 1024 * 1024;

struct Header {
    QByteArray signature; // 3 bytes
    quint32 valueA = 0;
    quint32 valueB = 0;
    double minVersion = 0; // decoded 6-byte real
    qint32 recordCount = 0;
    quint32 checksum = 0;
    quint8 key = 0;
};

// Reads the 30-byte header; false when the image is shorter than that.
bool ReadHeader(const QByteArray& image, Header& header);

// True when the file asks for a newer editor than this one.
bool IsVersionTooNew(double minVersion);

// The 6-byte real of the header: byte 0 the exponent biased by 129 (0 means
// zero), bytes 1..5 the mantissa, least significant first, implicit leading 1,
// sign in the top bit of byte 5.
double Real48ToDouble(const unsigned char bytes[6]);
// Rounds to the nearest representable value; values out of range give 0
// (too small) or the largest value (too large).
void DoubleToReal48(double value, unsigned char bytes[6]);

// The checksum over a whole stored image (checksum field counted as zeros).
quint32 Checksum(const QByteArray& image);

// Checks, unscrambles and inflates in place. On success the image holds the
// unchanged 30-byte header (checksum field zeroed) followed by the inflated
// body. False on a short image, an unknown kind, a checksum mismatch or any
// deflate error; the image is then unspecified.
bool DecodeDataFile(QByteArray& image, int kind);

struct EncodeOptions {
    QByteArray signature = "QOR";
    quint32 valueA = 1251;
    quint32 valueB = 1;
    double minVersion = 4.0;
    qint32 recordCount = 0;
    int key = -1; // scramble key; -1 derives it from the body
};

// Compresses, scrambles and checksums a body into a complete file image.
QByteArray EncodeDataFile(const QByteArray& body, int kind, const EncodeOptions& options);
// The envelope around a stream that is already raw deflate (or, in tests,
// deliberately is not): header, scrambling and checksum only. With key -1 the
// key is derived from the stream.
QByteArray SealDataFile(const QByteArray& rawDeflate, int kind, const EncodeOptions& options);

} // namespace DataFile
