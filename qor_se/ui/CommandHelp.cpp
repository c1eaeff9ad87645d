/*
 * Finds the word at a caret position and builds the help text for the command it names. The
 * constructor indexes the catalogue by lower-case name, and WordAt() lower-cases its result, so
 * the word can go straight into HelpText(). The index stores positions in the catalogue's command
 * list, so the catalogue must outlive this object and keep its order.
 */
#include "qor_se/ui/CommandHelp.h"

#include "qor_se/catalogue/TVSEData.h"
#include "qor_se/i18n/TextKeys.h"

#include <QLocale>

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-');
}

} // namespace

CommandHelp::CommandHelp(const TVSEData& catalogue)
    : m_catalogue(catalogue)
{
    const QList<TQORCmdDescr>& commands = catalogue.commands();
    m_index.reserve(commands.size());
    // insert() keeps the last of equal names and the first must win: walk backwards.
    for (int i = int(commands.size()) - 1; i >= 0; --i)
        m_index.insert(commands.at(i).name.toLower(), i);
}

QString CommandHelp::WordAt(const QString& lineText, int utf16Index)
{
    const int n = int(lineText.size());
    int at = -1;
    // The character at the caret wins over the one before it. In "RebootWindows(true)" index 13 is
    // the bracket, so the word is found from index 12. An index equal to the length is valid and
    // looks at the last character.
    if (utf16Index >= 0 && utf16Index < n && isWordChar(lineText.at(utf16Index)))
        at = utf16Index;
    else if (utf16Index > 0 && utf16Index <= n && isWordChar(lineText.at(utf16Index - 1)))
        at = utf16Index - 1;
    if (at < 0)
        return QString();
    // The word is the half-open range from..to, widened both ways from the character found.
    int from = at, to = at + 1;
    while (from > 0 && isWordChar(lineText.at(from - 1)))
        --from;
    while (to < n && isWordChar(lineText.at(to)))
        ++to;
    QString word = lineText.mid(from, to - from).trimmed();
    // The documented cuts; a run of word characters holds none of them, they are kept for its wording.
    for (const char* cut : { "\r", " ", "(", "//", "{", ";" }) {
        const int p = int(word.indexOf(QLatin1String(cut)));
        if (p >= 0)
            word.truncate(p);
    }
    return word.toLower().trimmed();
}

QString CommandHelp::HelpText(const QString& word, int* command) const
{
    *command = -1;
    if (word.isEmpty())
        return QLatin1String(TextKey::CaretHint);
    const int i = Find(word);
    if (i < 0)
        return QLatin1Char('"') + word + QLatin1String("\" - ") + QLatin1String(TextKey::NotInCatalogue);
    *command = i;
    const TQORCmdDescr& c = m_catalogue.commands().at(i);
    QString text = c.declaration + QLatin1String("\r\n") + c.description;
    // The number follows the default locale: 4.5 shows as "4.50" in English and "4,50" in Russian.
    if (c.version > 0)
        text += QLatin1String("\r\n") + QLatin1String(TextKey::AvailableSinceQor) + QLatin1Char(' ')
            + QLocale().toString(double(c.version), 'f', 2);
    return text;
}
