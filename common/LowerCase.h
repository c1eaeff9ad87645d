#pragma once

#include <QString>

// QString::toLower, character for character, without its per-character walk
// of the Unicode tables when the text is ASCII (nearly every path and command
// line of a report) or stays below U+0500 (Latin, Greek, Cyrillic). Text that
// is already lower-case comes back shared, not copied. Anything else is left
// to QString::toLower.
QString lowerCase(const QString& text);
// The same without even sharing: text itself when it is lower-case already,
// else its lower case, kept in spare. A look-up that folds its key is then
// free of the reference counting a shared copy costs.
const QString& lowerCaseOf(const QString& text, QString& spare);

// lowerCase(text) == lower, without building the lowered text.
bool equalsLowerCase(const QString& text, const QString& lower);

// The lower case of a text that seldom changes (a folder of the report's
// header), made again only when it is handed another text. The kept copy
// holds the text's data, so the same data and length mean the same text.
class LowerCaseCache {
public:
    const QString& of(const QString& text)
    {
        if (m_text.isNull() || m_text.constData() != text.constData() || m_text.size() != text.size()) {
            m_text = text;
            m_lower = lowerCase(text);
        }
        return m_lower;
    }

private:
    QString m_text, m_lower;
};
