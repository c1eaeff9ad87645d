#include "qorparse/bases/ScriptSnippet.h"

const QString ScriptSnippet::kImagePathMarker = QStringLiteral("{ Главное выполнение }");
const QString ScriptSnippet::kSfcHeadEnd = QStringLiteral("var SourcePath : String;");

namespace {

// Lines compared the way a person reads them: blanks around and between
// words and letter case do not matter.
bool sameLine(const QString& a, const QString& b)
{
    return a.simplified().compare(b.simplified(), Qt::CaseInsensitive) == 0;
}

// Index of the snippet's closing "end.", the last line that is not blank;
// -1 when the file does not end that way.
int closingLine(const StringList& lines)
{
    int last = lines.count() - 1;
    while (last >= 0 && lines[last].trimmed().isEmpty())
        --last;
    if (last < 0 || !sameLine(lines[last], QStringLiteral("end.")))
        return -1;
    return last;
}

int findLine(const StringList& lines, const QString& wanted)
{
    for (int i = 0; i < lines.count(); ++i)
        if (sameLine(lines[i], wanted))
            return i;
    return -1;
}

QStringList range(const StringList& lines, int first, int last)
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out.append(lines[i]);
    return out;
}

} // namespace

ScriptSnippet ScriptSnippet::imagePath(const StringList& lines)
{
    ScriptSnippet s;
    const int marker = findLine(lines, kImagePathMarker);
    const int end = closingLine(lines);
    if (marker < 0 || end < marker + 2 || !sameLine(lines[marker + 1], QStringLiteral("begin")))
        return s;
    s.head = range(lines, 0, marker);
    s.body = range(lines, marker + 2, end - 1);
    s.bodyFirst = marker + 2;
    s.usable = true;
    return s;
}

ScriptSnippet ScriptSnippet::monitorClean(const StringList& lines)
{
    ScriptSnippet s;
    const int end = closingLine(lines);
    if (end < 7)
        return s;
    s.head = range(lines, 1, 3);
    s.body = range(lines, 7, end - 1);
    s.headFirst = 1;
    s.bodyFirst = 7;
    s.usable = true;
    return s;
}

ScriptSnippet ScriptSnippet::sfcService(const StringList& lines)
{
    ScriptSnippet s;
    const int headEnd = findLine(lines, kSfcHeadEnd);
    if (headEnd < 0)
        return s;
    s.head = range(lines, 0, headEnd);
    s.usable = true;
    return s;
}
