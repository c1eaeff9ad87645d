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

void testModule(AnalysisSession& s, const XmlNode& record, int index)
{
    bool notByMalware = true;
    bool notByHash = true;
    const bool notIgnored = bSearchIgnoreFile(s, s.CurrentFile);

    const bool anonymous = record.equals("Descr", QString()) && record.equals("LegalCopyright", QString());
    const bool described = record.usable("Descr") || record.usable("LegalCopyright");
    if (record.usable("UsedBy") && (anonymous || described)) {
        int pidCount = 0;
        if (notIgnored && loadedLikeInjected(s, record, pidCount)) {
            if (anonymous) {
                s.PidFlaggedModules.add(s.CurrentFile);
                s.FlaggedFiles.add(s.CurrentFile);
                s.AnalysisLog.add(QStringLiteral("[PID Control] [") + QString::number(pidCount) + QStringLiteral("] ")
                    + s.CurrentFile);
            }
            else {
                s.PidWatchedModules.add(s.CurrentFile);
            }
        }
    }

    if (notIgnored && !s.FlaggedFiles.contains(s.CurrentFile) && bSearchMalware(s, s.CurrentFile)) {
        s.FlaggedFiles.add(s.CurrentFile);
        AddListOfRemoteMD5(s, s.CurrentMd5);
        notByMalware = false;
    }

    // An ignored path does not protect a file known by its hash; an empty MD5
    // identifies nothing.
    if (notByMalware && s.SearchMd5 && !s.CurrentMd5.isEmpty() && !s.FlaggedFiles.contains(s.CurrentFile)) {
        if (s.Bases->HashBase.contains(s.CurrentMd5)) {
            s.FlaggedFiles.add(s.CurrentFile);
            s.AnalysisLog.add(QStringLiteral("[HashBase] ") + s.CurrentFile + QStringLiteral(" = ") + s.CurrentMd5);
            notByHash = false;
        }
        else if (s.RemoteMd5List.contains(s.CurrentMd5)) {
            s.FlaggedFiles.add(s.CurrentFile);
            s.AnalysisLog.add(QStringLiteral("[Common MD5] ") + s.CurrentFile + QStringLiteral(" = ") + s.CurrentMd5);
            notByHash = false;
        }
    }

    if (notByMalware && notByHash && notIgnored
        && bSearchSystemFile(s, s.CurrentFile, QString(), QStringLiteral("DLL"), index))
        s.FlaggedFiles.add(s.CurrentFile);

    if (notIgnored && record.usable("CreateDate") && !s.FlaggedFiles.contains(s.CurrentFile))
        SearchCreateToNMounth(s, record.text("CreateDate"), s.CurrentFile);
}

} // namespace

void SearchDLL(AnalysisSession& s)
{
    if (!enterSection(s, QStringLiteral("DLL")))
        return;
    const XmlNode section = s.CurrentSectionNode;

    for (int i = 0; i < section.childCount(); ++i) {
        s.CurrentMd5.clear();
        s.CurrentIs64.clear();
        s.ItemUnverifiedRead = false;
        s.ItemResult3Read = false;
        if (GetNameFileMD5(s, i))
            testModule(s, section.child(i), i);
        s.progressStep();
    }
}
