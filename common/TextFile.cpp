/*
 * Turns the bytes of a file into text and back. read takes the whole file into memory and hands it
 * to decode, which strips a byte-order mark and reports the encoding it chose; that is stored
 * beside the text. write passes both to encode, which puts the mark back. Both directions ask
 * ansiCodePage for the fallback, so they agree within a process.
 */
#include "common/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <cstdint>
#include <cstring>

CodePage ansiCodePage()
{
    // The environment is read once, on the first call; a later change to the variable has no
    // effect.
    static const CodePage cp = qgetenv("QOR_ANSI_CODEPAGE") == "866" ? CodePage::Cp866 : CodePage::Cp1251;
    return cp;
}

bool isValidUtf8(QByteArrayView bytes)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = size_t(bytes.size());
    size_t i = 0;
    while (i < n) {
        while (i + 8 <= n) {
            uint64_t w;
            memcpy(&w, s + i, 8);
            // The mask tests the top bit of all eight bytes, so the machine's byte order does not
            // matter.
            if (w & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        // The skip can land exactly on the end, where s[i] would lie past the bytes.
        if (i >= n)
            break;
        const unsigned c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        auto cont = [&](size_t k) { return (s[i + k] & 0xC0) == 0x80; };
        // Starts at C2 because C0 and C1 could only encode values below 80 hex, which need one
        // byte.
        if (c >= 0xC2 && c <= 0xDF) {
            if (i + 1 >= n || !cont(1))
                return false;
            i += 2;
        }
        else if (c >= 0xE0 && c <= 0xEF) {
            // The length test stands first so that cont never reads past the end. After E0 a
            // second byte below A0 is overlong; after ED one from A0 up gives a surrogate, as ED
            // A0 80 is U+D800.
            if (i + 2 >= n || !cont(1) || !cont(2) || (c == 0xE0 && s[i + 1] < 0xA0) || (c == 0xED && s[i + 1] >= 0xA0))
                return false;
            i += 3;
        }
        else if (c >= 0xF0 && c <= 0xF4) {
            // F0 followed by less than 90 would fit in three bytes; F4 90 80 80 would be U+110000.
            if (i + 3 >= n || !cont(1) || !cont(2) || !cont(3) || (c == 0xF0 && s[i + 1] < 0x90)
                || (c == 0xF4 && s[i + 1] >= 0x90))
                return false;
            i += 4;
        }
        else {
            return false;
        }
    }
    return true;
}

QString TextFile::decode(const QByteArray& bytes, Encoding* detected)
{
    Encoding e = Encoding::Ansi;
    QString out;
    // With this mark there is no validity check: a bad byte becomes a replacement character
    // instead of sending the file to the code page.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        e = Encoding::Utf8Bom;
        out = QString::fromUtf8(bytes.mid(3));
    }
    else if (bytes.startsWith("\xFF\xFE")) {
        e = Encoding::Utf16LE;
        QStringDecoder dec(QStringDecoder::Utf16LE);
        out = dec.decode(bytes.mid(2));
    }
    else if (bytes.startsWith("\xFE\xFF")) {
        e = Encoding::Utf16BE;
        QStringDecoder dec(QStringDecoder::Utf16BE);
        out = dec.decode(bytes.mid(2));
    }
    else if (isValidUtf8(bytes)) {
        // Pure ASCII counts as ANSI so a rewrite stays byte-identical either way.
        bool ascii = true;
        for (char c : bytes)
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
        // An empty file also ends as Ansi. Cyrillic added later to an ASCII file is therefore
        // written in the code page, not in UTF-8.
        e = ascii ? Encoding::Ansi : Encoding::Utf8;
        out = QString::fromUtf8(bytes);
    }
    else {
        out = decodeCodePage(bytes, ansiCodePage());
    }
    if (detected)
        *detected = e;
    return out;
}

QByteArray TextFile::encode(const QString& text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf16LE: {
        QStringEncoder enc(QStringEncoder::Utf16LE);
        return QByteArray("\xFF\xFE") + QByteArray(enc.encode(text));
    }
    case Encoding::Utf16BE: {
        QStringEncoder enc(QStringEncoder::Utf16BE);
        return QByteArray("\xFE\xFF") + QByteArray(enc.encode(text));
    }
    case Encoding::Ansi:
        break;
    }
    return encodeCodePage(text, ansiCodePage());
}

bool TextFile::read(const QString& path)
{
    QFile f(path);
    // On failure the text and encoding already held stay untouched.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    text = decode(f.readAll(), &encoding);
    return true;
}

bool TextFile::write(const QString& path) const
{
    // Renamed over the target only when whole: a crash never leaves half a file.
    QSaveFile f(path);
    const QByteArray bytes = encode(text, encoding);
    // A short write stops before commit, and QSaveFile then discards its temporary file, leaving
    // the target alone.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}
