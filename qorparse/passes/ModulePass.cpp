// The module pass: libraries loaded into running processes. Besides the
// malware, hash and system-file tests, it carries the PID control: a module
// with neither a description nor a copyright notice that sits in at least the
// chosen number of processes, the Windows shell among them, behaves like an
// injected module and is flagged. A described module loaded the same way is
// only remembered; the autorun pass flags a Load entry that starts it.
#include "qorparse/passes/PassSupport.h"
#include "qorparse/passes/Passes.h"

#include "qorparse/passes/HashHeuristics.h"
#include "qorparse/passes/ListMatchers.h"
#include "qorparse/passes/PathNormalisation.h"
#include "qorparse/session/AnalysisSession.h"

namespace {

// True when the module's processes reach the threshold and include the
// shell. The PIDs are kept as QOR wrote them between the commas.
bool loadedLikeInjected(AnalysisSession& s, const XmlNode& record, int& pidCount)
{
    s.ModuleUserPids = StringList(splitDelimited(record.text("UsedBy"), QStringLiteral(",")));
    pidCount = s.ModuleUserPids.count();
    if (pidCount < s.PidControlCount || s.ExplorerPid.isEmpty())
        return false;
    for (const QString& pid : s.ModuleUserPids)
        if (pid == s.ExplorerPid)
            return true;
    return false;
}

void testModule(AnalysisSession& s, const RecordUnderTest& r)
{
    const XmlNode& record = r.node;
    bool notByMalware = true;
    bool notByHash = true;
    const bool notIgnored = bSearchIgnoreFile(s, r);

    const bool anonymous = record.equals("Descr", QString()) && record.equals("LegalCopyright", QString());
    const bool described = record.usable("Descr") || record.usable("LegalCopyright");
    if (record.usable("UsedBy") && (anonymous || described)) {
        int pidCount = 0;
        if (notIgnored && loadedLikeInjected(s, record, pidCount)) {
            if (anonymous) {
                s.PidFlaggedModules.add(r.file);
                s.FlaggedFiles.add(r.file);
                s.AnalysisLog.add(
                    QStringLiteral("[PID Control] [") + QString::number(pidCount) + QStringLiteral("] ") + r.file);
            }
            else {
                s.PidWatchedModules.add(r.file);
            }
        }
    }

    if (notIgnored && !s.FlaggedFiles.containsFolded(r.lowerFile) && bSearchMalware(s, r)) {
        s.FlaggedFiles.add(r.file);
        AddListOfRemoteMD5(s, r.md5);
        notByMalware = false;
    }

    // An ignored path does not protect a file known by its hash; an empty MD5
    // identifies nothing.
    if (notByMalware && s.SearchMd5 && !r.md5.isEmpty() && !s.FlaggedFiles.containsFolded(r.lowerFile)) {
        const QString tag = hashFindingTag(s, r.md5);
        if (!tag.isEmpty()) {
            s.FlaggedFiles.add(r.file);
            logHashFinding(s, r, tag);
            notByHash = false;
        }
    }

    if (notByMalware && notByHash && notIgnored && bSearchSystemFile(s, r, QStringLiteral("DLL")))
        s.FlaggedFiles.add(r.file);

    if (notIgnored)
        recentFileTest(s, r);
}

} // namespace

void SearchDLL(AnalysisSession& s)
{
    if (!enterSection(s, QStringLiteral("DLL")))
        return;
    const XmlNode section = s.CurrentSectionNode;

    for (int i = 0; i < section.childCount(); ++i) {
        s.ItemUnverifiedRead = false;
        s.ItemResult3Read = false;
        RecordUnderTest r;
        if (GetNameFileMD5(s, i, r))
            testModule(s, r);
        s.progressStep();
    }
}
