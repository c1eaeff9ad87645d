#pragma once

#include "qor_se/i18n/TQORTranslate.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The readable source of a language file, the form translators edit (UTF-8):
//
//   # comment
//   1248=Script editor
//   0931=First line\nsecond line
//
// One text per line: the four digits of the key, "=", the text up to the end
// of the line, blanks kept. In the text "\n" stands for a line break (CR LF),
// "\r" and "\l" for a lone CR or LF, "\t" for a tab and "\\" for a
// backslash; any other backslash is kept as it is. Blank lines and lines
// starting with "#" are skipped. The packer writes the texts in Windows-1251.
class LanguageSource {
public:
    // Parses a source; false with one message per fault (line number first).
    // Faults: a malformed line, an empty text, a key given twice.
    static bool Parse(const QString& source, QList<TQORTranslate>& entries, QStringList& errors);
    // Writes entries back in the same form, in the given order.
    static QString Format(const QList<TQORTranslate>& entries);

    // Packs a source into a complete language file image; empty with errors on failure.
    static QByteArray Pack(const QString& source, double minVersion, QStringList& errors);
    // Unpacks a language file image into a source; false when it cannot be decoded.
    static bool Unpack(const QByteArray& image, QString& source, QString& error);

    static QString Escape(const QString& text);
    static QString Unescape(const QString& text);
};
