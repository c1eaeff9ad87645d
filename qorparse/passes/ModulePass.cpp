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

// The module last tested: ModuleUserPids holds its PIDs split; they are
// split once, when the pass ends, rather than for each of the section's
// thousands of modules.
struct ModulePids {
    XmlNode lastRecord;
    void keep(AnalysisSession& s) const
    {
        if (lastRecord)
            s.ModuleUserPids = StringList(splitDelimited(lastRecord.text("UsedBy"), QStringLiteral(",")));
    }
};

// True when the module's processes reach the threshold and include the
// shell. The PIDs are kept as QOR wrote them between the commas.
bool loadedLikeInjected(AnalysisSession& s, const XmlNode& record, ModulePids& pids, int& pidCount)
{
    pids.lastRecord = record;
    std::optional<QString> spare;
    const QString* text = record.attributeRef("UsedBy", spare);
    const QStringView usedBy = text ? QStringView(*text) : QStringView();
    const QStringView shellPid = s.ExplorerPid;
    // The pieces between commas, empty ones left out, read in place in one
    // pass; quotes group PIDs as splitDelimited reads them.
    pidCount = 0;
    bool shell = false;
    bool quoted = false;
    const char16_t* const units = usedBy.utf16();
    const qsizetype n = usedBy.size();
    for (qsizetype from = 0, i = 0; i <= n && !quoted; ++i) {
        if (i < n && units[i] != u',') {
            quoted = units[i] == u'\'' || units[i] == u'"';
            continue;
        }
        if (i > from) {
            ++pidCount;
            shell = shell || QStringView(units + from, i - from) == shellPid;
        }
        from = i + 1;
    }
    if (quoted) {
        const QStringList all = splitDelimited(usedBy.toString(), QStringLiteral(","));
        pidCount = int(all.size());
        shell = !s.ExplorerPid.isEmpty() && all.contains(s.ExplorerPid);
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
