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

// The PIDs of the module last tested as QOR wrote them, comma-separated.
// ModuleUserPids holds them split; it is split once, when the pass ends,
// rather than for each of the section's thousands of modules.
struct ModulePids {
    QString lastUsedBy;
    bool seen = false;
    void keep(AnalysisSession& s) const
    {
        if (seen)
            s.ModuleUserPids = StringList(splitDelimited(lastUsedBy, QStringLiteral(",")));
    }
};

// True when the module's processes reach the threshold and include the
// shell. The PIDs are kept as QOR wrote them between the commas.
bool loadedLikeInjected(AnalysisSession& s, const XmlNode& record, ModulePids& pids, int& pidCount)
{
    pids.lastUsedBy = record.text("UsedBy");
    pids.seen = true;
    const QString& usedBy = pids.lastUsedBy;
    bool shell = false;
    if (usedBy.contains(QLatin1Char('\'')) || usedBy.contains(QLatin1Char('"'))) {
        // Quotes group PIDs as splitDelimited reads them.
        const QStringList all = splitDelimited(usedBy, QStringLiteral(","));
        pidCount = int(all.size());
        shell = !s.ExplorerPid.isEmpty() && all.contains(s.ExplorerPid);
    }
    else {
        // The pieces between commas, empty ones left out, read in place.
        pidCount = 0;
        for (qsizetype from = 0, n = usedBy.size(); from <= n;) {
            qsizetype to = usedBy.indexOf(QLatin1Char(','), from);
            if (to < 0)
                to = n;
            if (to > from) {
                ++pidCount;
                shell = shell || QStringView(usedBy).sliced(from, to - from) == s.ExplorerPid;
            }
            from = to + 1;
        }
    }
    return pidCount >= s.PidControlCount && !s.ExplorerPid.isEmpty() && shell;
}

void testModule(AnalysisSession& s, const RecordUnderTest& r, ModulePids& pids)
{
    const XmlNode& record = r.node;
    bool notByMalware = true;
    bool notByHash = true;
    const bool notIgnored = bSearchIgnoreFile(s, r);

    const bool anonymous = record.equals("Descr", QString()) && record.equals("LegalCopyright", QString());
    const bool described = record.usable("Descr") || record.usable("LegalCopyright");
    if (record.usable("UsedBy") && (anonymous || described)) {
        int pidCount = 0;
        if (notIgnored && loadedLikeInjected(s, record, pids, pidCount)) {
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

    ModulePids pids;
    try {
        for (int i = 0; i < section.childCount(); ++i) {
            s.ItemUnverifiedRead = false;
            s.ItemResult3Read = false;
            RecordUnderTest r;
            if (GetNameFileMD5(s, i, r))
                testModule(s, r, pids);
            s.progressStep();
        }
    }
    catch (...) {
        // A pass that stops on an error leaves the PIDs of the module it
        // stopped at, as a split at every module would have.
        pids.keep(s);
        throw;
    }
    pids.keep(s);
}
