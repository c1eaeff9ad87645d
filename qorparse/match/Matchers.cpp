// Placeholder implementations; the matching rules replace them.
#include "qorparse/match/HashHeuristics.h"
#include "qorparse/match/ListMatchers.h"
#include "qorparse/match/PathNormalisation.h"
#include "qorparse/session/AnalysisSession.h"

QString CorrectFileName(const AnalysisSession&, const QString& path) { return path; }
QString FormateNameFolder(const QString&, const QString&) { return QString(); }
// Treats separators as a set of single characters, not as one delimiter string, and drops empty
// pieces: "a,;b;" split on ",;" gives "a" and "b". Text that is empty or all separators gives an
// empty list; with no separators, non-empty text comes back whole.
QStringList splitDelimited(const QString& text, const QString& separators)
{
    QStringList out;
    QString cur;
    for (QChar c : text) {
        if (separators.contains(c)) {
            // Leading or adjacent separators arrive here with cur empty, so they add no blank
            // entry.
            if (!cur.isEmpty())
                out.append(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // No separator follows the last piece, so without this step "a;b" would lose "b".
    if (!cur.isEmpty())
        out.append(cur);
    return out;
}
bool bSearchRegExp(const QString&, const QString&) { return false; }
bool bSearchMalware(AnalysisSession&, const QString&) { return false; }
bool bSearchIgnoreFile(AnalysisSession&, const QString&) { return true; }
bool bSearchOnCmdLine(AnalysisSession&, const QString&, const QString&, const QString&) { return false; }
bool bSearchSystemFile(AnalysisSession&, const QString&, const QString&, const QString&, int) { return false; }
bool GetNameFileMD5(AnalysisSession&, int) { return false; }
void AddListOfRemoteMD5(AnalysisSession&, const QString&) {}
bool bHeuristic(AnalysisSession&, const QString&) { return false; }
void SearchCreateToNMounth(AnalysisSession&, const QString&, const QString&) {}
