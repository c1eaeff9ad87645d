/*
 * Copies text up to its first apostrophe or control character and rewrites from there: it's
 * becomes it' + Chr(39) + 's, so the caller must supply the outer quotes.
 */
#include "qorparse/match/ScriptStringText.h"

QString scriptStringText(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] != QLatin1Char('\'') && text[i].unicode() >= 0x20)
        ++i;
    // Nothing to escape, empty text included.
    if (i == text.size())
        return text;
    QString out = text.left(i);
    out.reserve(text.size() + 16);
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c.unicode() < 0x20)
            out += QStringLiteral("' + Chr(") + QString::number(c.unicode()) + QStringLiteral(") + '");
        else
            out += c;
    }
    return out;
}
