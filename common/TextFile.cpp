#include "common/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

CodePage ansiCodePage()
{
    static const CodePage cp = qgetenv("QOR_ANSI_CODEPAGE") == "866" ? CodePage::Cp866 : CodePage::Cp1251;
    return cp;
}

static bool isValidUtf8(const QByteArray& b)
{
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = dec.decode(b);
    (void)decoded;
    return !dec.hasError();
}

QString TextFile::decode(const QByteArray& bytes, Encoding* detected)
{
    Encoding e = Encoding::Ansi;
    QString out;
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
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}
