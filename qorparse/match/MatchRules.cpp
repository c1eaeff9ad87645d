#include "qorparse/match/MatchRules.h"

#include "qorparse/match/TextTests.h"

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

bool SystemFileLine::placeIn(QStringView text, QStringView lowerWinDir) const
{
    if (kind != SystemFolder && kind != BareName)
        return textContains(text, kind == ProgramFiles ? QStringView(programFilesPlace) : QStringView());
    // The line where the Windows folder ends, wherever that is in text.
    for (qsizetype at = text.indexOf(lower, lowerWinDir.size()); at >= 0; at = text.indexOf(lower, at + 1))
        if (text.sliced(at - lowerWinDir.size(), lowerWinDir.size()) == lowerWinDir)
            return true;
    return false;
}

bool SystemFileLine::isPlace(QStringView text, QStringView lowerWinDir) const
{
    if (kind != SystemFolder && kind != BareName)
        return text == (kind == ProgramFiles ? QStringView(programFilesPlace) : QStringView());
    return text.size() == lowerWinDir.size() + lower.size() && text.startsWith(lowerWinDir) && text.endsWith(lower);
}
