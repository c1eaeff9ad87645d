#include "qorparse/match/MatchRules.h"

#include "qorparse/match/TextTests.h"

#include <cstring>

CmdLineRange cmdLineRange(const BaseText& base, const QString& section)
{
    const int process = base.indexOf(QStringLiteral("[Process List]"));
    const int task = base.indexOf(QStringLiteral("[Task Sheduler]"));
    CmdLineRange r;
    if (section == QLatin1String("TASKSHEDULER")) {
        // Without its header there is no task group: the process fragments
        // are not task fragments.
        r.first = task < 0 ? base.count() : task + 1;
        r.last = base.count() - 1;
    }
    else {
        r.first = process + 1;
        // The line just above the task header is the group's spacer. Without
        // that header the process group runs to the end of the base.
        r.last = task < 0 ? base.count() - 1 : task - 2;
    }
    return r;
}

SystemFileLine::SystemFileLine(const QString& line)
    : lower(line.toLower())
{
    const qsizetype slash = lower.lastIndexOf(QLatin1Char('\\'));
    if (lower.contains(QLatin1Char('%'))) {
        kind = ProgramFiles;
        name = lower.mid(slash + 1);
        programFilesPlace = QString(lower).remove(QLatin1String("%programfiles%"));
    }
    else if (lower.contains(QLatin1String("system32\\")) || lower.contains(QLatin1String("syswow64\\"))) {
        kind = SystemFolder;
        name = lower.mid(slash + 1);
    }
    else if (slash < 0) {
        kind = BareName;
        name = lower;
    }
}

namespace {

// Qt's comparisons of views take a general path; these texts are short.
bool sameUnits(QStringView a, QStringView b)
{
    // An empty view may have no storage at all.
    return a.size() == b.size()
        && (a.isEmpty() || std::memcmp(a.utf16(), b.utf16(), size_t(a.size()) * sizeof(char16_t)) == 0);
}

} // namespace

bool SystemFileLine::placeIn(QStringView text, QStringView lowerWinDir) const
{
    if (kind != SystemFolder && kind != BareName)
        return textContains(text, kind == ProgramFiles ? QStringView(programFilesPlace) : QStringView());
    if (lower.isEmpty())
        return textContains(text, lowerWinDir);
    // The line where the Windows folder ends, wherever that is in text.
    for (qsizetype at = textIndexOf(text, lower, lowerWinDir.size()); at >= 0; at = textIndexOf(text, lower, at + 1))
        if (sameUnits(text.sliced(at - lowerWinDir.size(), lowerWinDir.size()), lowerWinDir))
            return true;
    return false;
}

bool SystemFileLine::isPlace(QStringView text, QStringView lowerWinDir) const
{
    if (kind != SystemFolder && kind != BareName)
        return sameUnits(text, kind == ProgramFiles ? QStringView(programFilesPlace) : QStringView());
    return text.size() == lowerWinDir.size() + lower.size() && sameUnits(text.first(lowerWinDir.size()), lowerWinDir)
        && sameUnits(text.last(lower.size()), lower);
}
