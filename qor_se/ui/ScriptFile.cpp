#include "qor_se/ui/ScriptFile.h"

#include "common/CodePage.h"
#include "qor_se/i18n/TextKeys.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ScriptFile {

bool Read(const QString& path, QString* text, TextFile::Encoding* encoding, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = (QLatin1String(TextKey::CannotReadFile) + QStringLiteral(" %1:\n%2")).arg(path, f.errorString());
        return false;
    }
    // Tested before readAll so that an oversized file is not loaded; exactly 8 MB still passes,
    // and 9 MB reports "(9.0 MB > 8 MB)".
    if (f.size() > kMaxBytes) {
        *error = (QLatin1String(TextKey::FileTooLargeForScript) + QStringLiteral(" %1 (%2 MB > %3 MB)"))
                     .arg(path)
                     .arg(double(f.size()) / (1024 * 1024), 0, 'f', 1)
                     .arg(kMaxBytes / (1024 * 1024));
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        *error = (QLatin1String(TextKey::CannotReadFile) + QStringLiteral(" %1:\n%2")).arg(path, f.errorString());
        return false;
    }
    // A zero byte is no part of a script unless the file is UTF-16.
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (!utf16 && bytes.contains('\0')) {
        *error = (QLatin1String(TextKey::FileIsBinary) + QStringLiteral(" %1")).arg(path);
        return false;
    }
    *text = TextFile::decode(bytes, encoding);
    return true;
}

bool IsRefusal(const QString& error)
{
    return error.startsWith(QLatin1String(TextKey::FileTooLargeForScript))
        || error.startsWith(QLatin1String(TextKey::FileIsBinary));
}

bool Write(const QString& path, const QString& text, TextFile::Encoding encoding, QString* error)
{
    const QByteArray bytes = TextFile::encode(WithCrLf(text), encoding);
    QSaveFile f(path);
    // The chain stops at the first failure, so a short write never reaches commit and the old
    // target stays as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        *error = (QLatin1String(TextKey::CannotWriteFile) + QStringLiteral(" %1:\n%2")).arg(path, f.errorString());
        return false;
    }
    return true;
}

int UnrepresentableLine(const QString& text, TextFile::Encoding encoding, QString* character)
{
    if (encoding != TextFile::Encoding::Ansi)
        return 0;
    const CodePage cp = ansiCodePage();
    // One round trip over the whole text settles the usual case; only a mismatch needs the search
    // by character.
    if (decodeCodePage(encodeCodePage(text, cp), cp) == text)
        return 0;
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n')) {
            ++line;
            continue;
        }
        if (c.unicode() < 0x80)
            continue;
        // A surrogate pair is tested as one character, because neither half can be encoded alone.
        const qsizetype len = (c.isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString one = text.mid(i, len);
        if (decodeCodePage(encodeCodePage(one, cp), cp) != one) {
            *character = one;
            return line;
        }
        i += len - 1;
    }
    return 0;
}

QString WithCrLf(const QString& text)
{
    QString t = text;
    // Pairs are reduced first, or each CR LF would end as two breaks: "a\r\nb\rc" becomes
    // "a\nb\nc", then "a\r\nb\r\nc".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

} // namespace ScriptFile
