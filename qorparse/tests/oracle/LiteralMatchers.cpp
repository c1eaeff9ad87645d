/*
 * Tests a file or its command line against the bases one line at a time and stops at the first
 * line that decides. Matches in the malware and command-line bases are logged in the session, and
 * folder entries also schedule a folder for deletion, so base order settles both the result and
 * what is recorded. Regular expressions from both file bases go through one helper, which throws
 * PassError for a pattern that does not compile and so ends the walk.
 */
#include "LiteralMatchers.h"

#include "qorparse/match/BaseRegex.h"
#include "qorparse/match/MatchRules.h"
#include "qorparse/match/MatchText.h"
#include "qorparse/match/PassError.h"
#include "qorparse/match/TextTests.h"
#include "qorparse/passes/PathNormalisation.h"
#include "qorparse/passes/SystemFileCheck.h"
#include "qorparse/session/AnalysisSession.h"

#include <QHash>

namespace {

// Accepts the marker anywhere in the entry, not just at its start. Malware entries arrive in lower
// case already; ignore lines arrive as written, so the upper-case form matters for them.
bool hasMarker(const QString& entry, const char* lower, const char* upper)
{
    return textContains(entry, QLatin1String(lower)) || textContains(entry, QLatin1String(upper));
}

bool lineRegexFinds(const char* baseFile, int index, const QString& pattern, const QString& lowerText)
{
    // Compiling is what makes the walk slow; a pattern compiles the same
    // every time, so keeping it changes nothing else.
    static QHash<QString, CompiledPattern> compiled;
    // Keyed by the pattern text alone, so equal patterns in different bases share one entry.
    auto it = compiled.find(pattern);
    if (it == compiled.end())
        it = compiled.insert(pattern, compilePattern(pattern));
    const CompiledPattern& p = *it;
    // A failed compile is kept as well, so a broken pattern throws at every use, each time naming
    // the base file and line of the current caller.
    if (!p.regex)
        throw PassError(baseLineReason(baseFile, index, p.error));
    return searchAnsi(*p.regex, toAnsi(lowerText), baseFile, index);
}

} // namespace

namespace literal {

bool bSearchMalware(AnalysisSession& s, const QString& file)
{
    const QString path = file.toLower();
    for (int i = 0; i < s.Bases->MalwareBase.count(); ++i) {
        // The log shows the entry in this lower-case form, while the file keeps its own spelling.
        QString entry = s.Bases->MalwareBase.at(i).toLower();
        if (hasMarker(entry, "regexp#", "REGEXP#")) {
            const QString pattern = entry.mid(7);
            // An entry that finds nothing here goes on to the tests below with its marker still in
            // place.
            if (lineRegexFinds("Malware.txt", i, pattern, path)) {
                s.AnalysisLog.add(QStringLiteral("[Malware]-[") + pattern + QStringLiteral("] - ") + file);
                return true;
            }
        }
        if (hasMarker(entry, "d#", "D#") || hasMarker(entry, "dm#", "DM#")) {
            // "dm#" does not contain "d#", so the two forms can be told apart this way; the prefix
            // to cut is three or two characters long.
            const bool below = !hasMarker(entry, "d#", "D#");
            entry = entry.mid(below ? 3 : 2);
            // Searching for an empty text would succeed at position 0, so an entry with nothing
            // after its marker is turned into a miss.
            const qsizetype pos = entry.isEmpty() ? -1 : path.indexOf(entry);
            if (pos >= 0 && onPathBoundary(path, pos, entry.size())) {
                // The plain form drops the last character of the match: "\bad\" found at 7 in
                // "C:\Temp\Bad\x.exe" gives left(11), "C:\Temp\Bad", in the file's own spelling.
                const QString folder = below ? FormateNameFolder(file, entry) : file.left(pos + entry.size() - 1);
                // An empty folder would become a command on no path at all.
                if (!folder.isEmpty() && !s.FoldersToDelete.contains(folder))
                    s.FoldersToDelete.add(folder);
                s.AnalysisLog.add(QStringLiteral("[Malware]-[") + entry + QStringLiteral("] - ") + file);
                return true;
            }
        }
        else if (hasMarker(entry, "e#", "E#")) {
            const QString extension = entry.mid(2);
            // "e#" alone names no extension; it must not match every file
            // that has none.
            if (!extension.isEmpty() && extractFileExt(file).toLower() == extension) {
                s.AnalysisLog.add(QStringLiteral("[Malware]-[") + extension + QStringLiteral("] - ") + file);
                return true;
            }
        }
        else {
            const qsizetype pos = entry.isEmpty() ? -1 : path.indexOf(entry);
            if (pos >= 0 && onPathBoundary(path, pos, entry.size())) {
                s.AnalysisLog.add(QStringLiteral("[Malware]-[") + entry + QStringLiteral("] - ") + file);
                return true;
            }
        }
    }
    return false;
}

// The result is inverted: false means that a line matched and the file is to be ignored, true that
// none did, as with an empty base.
bool bSearchIgnoreFile(AnalysisSession& s, const QString& file)
{
    const QString path = file.toLower();
    for (int i = 0; i < s.Bases->IgnoreFilesBase.count(); ++i) {
        const QString& line = s.Bases->IgnoreFilesBase.at(i);
        if (hasMarker(line, "regexp#", "REGEXP#")) {
            if (lineRegexFinds("IgnoreFiles.txt", i, line.mid(7), path))
                return false;
        }
        else if (textContains(path, line)) {
            return false;
        }
    }
    return true;
}

bool bSearchOnCmdLine(AnalysisSession& s, const QString& file, const QString& cmdLine, const QString& section)
{
    // Both ends are included; when last lies below first the loop does not run and nothing is
    // found.
    const CmdLineRange r = cmdLineRange(s.Bases->CmdLineBase, section);
    if (cmdLine.isEmpty())
        return false;
    const QString lowerCmd = cmdLine.toLower();
    for (int i = r.first; i <= r.last; ++i) {
        const QString& line = s.Bases->CmdLineBase.at(i);
        if (textContains(lowerCmd, line)) {
            // Logs the base line that matched, not the whole command: "mshta http" even when the
            // command goes on after it.
            s.AnalysisLog.add(
                QStringLiteral("[BlackCMDLine] ") + file + QStringLiteral(" = '") + line + QLatin1Char('\''));
            return true;
        }
    }
    return false;
}

bool bSearchSystemFile(
    AnalysisSession& s, const QString& file, const QString& service, const QString& section, int index)
{
    // One object serves the whole walk, so what it learns from a line can affect the later ones.
    // judged is asked before each line, and once it says no the remaining lines are skipped and
    // the answer is false.
    SystemFileCheck check(s, file, service, section, index);
    for (int i = 0; i < s.Bases->SystemFileBase.count() && check.judged(); ++i)
        if (check.line(SystemFileLine(s.Bases->SystemFileBase.at(i))) == SystemFileCheck::Found)
            return true;
    return false;
}

} // namespace literal
