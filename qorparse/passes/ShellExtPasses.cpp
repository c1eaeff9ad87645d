// Code that other programs load into themselves: Internet Explorer's browser
// helper objects, Explorer's shell extensions and the spooler's print
// monitors. A malicious BHO or shell extension is removed by its class
// identifier as well as by its file; a malicious print monitor is known by
// its file name alone and is removed by a registry search for that name,
// inside a prepared script block that the composer wraps around the search.
//
// A class identifier is only ever taken from the record being judged: a
// finding on a record without one removes the file and no registration,
// never an identifier left over from an earlier record or pass.
#include "qorparse/passes/Passes.h"

#include "qorparse/bases/ScriptSnippet.h"
#include "qorparse/match/PassError.h"
#include "qorparse/passes/HashHeuristics.h"
#include "qorparse/passes/ListMatchers.h"
#include "qorparse/passes/PassSupport.h"
#include "qorparse/session/AnalysisSession.h"

namespace {

// The record's CLSID ready for a quoted script argument; empty when the
// record has none.
QString recordClsid(const XmlNode& record)
{
    return record.usable("CLSID") ? scriptStringText(record.text("CLSID")) : QString();
}

// The hash test of both class-registered passes; true when it flagged the
// file (the caller then schedules what its section removes besides).
bool hashFinding(AnalysisSession& s, const RecordUnderTest& r)
{
    if (!s.SearchMd5 || s.FlaggedFiles.containsFolded(r.lowerFile))
        return false;
    const QString tag = hashFindingTag(s, r.md5);
    if (tag.isEmpty())
        return false;
    logHashFinding(s, r, tag);
    return true;
}

void examineBho(AnalysisSession& s, const RecordUnderTest& r)
{
    const QString clsid = recordClsid(r.node);
    bool notFlaggedByMalwareBase = true;
    if (bSearchMalware(s, r)) {
        notFlaggedByMalwareBase = false;
        if (!clsid.isEmpty() && !s.BhoToDelete.contains(clsid))
            s.BhoToDelete.add(clsid);
        flagWithMd5(s, r);
    }
    // A hash alone does not prove the registration is the BHO's own: the
    // file goes, the DelBHO does not.
    if (notFlaggedByMalwareBase && hashFinding(s, r))
        s.FlaggedFiles.add(r.file);
    recentFileTest(s, r);
}

void examineExplorerExt(AnalysisSession& s, const RecordUnderTest& r)
{
    const QString clsid = recordClsid(r.node);
    bool notFlaggedByMalwareBase = true;
    if (bSearchMalware(s, r)) {
        if (!clsid.isEmpty())
            s.ClsidToDelete.add(clsid);
        notFlaggedByMalwareBase = false;
        flagWithMd5(s, r);
    }
    if (notFlaggedByMalwareBase && hashFinding(s, r)) {
        if (!clsid.isEmpty())
            s.ClsidToDelete.add(clsid);
        s.FlaggedFiles.add(r.file);
    }
    recentFileTest(s, r);
}

// The name the spooler knows the monitor by: the file name without its
// extension.
QString monitorName(const QString& file)
{
    const int slash = file.lastIndexOf(QLatin1Char('\\'));
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)
        return file.mid(slash + 1);
    return file.mid(slash + 1, dot - slash - 1);
}

} // namespace

void SearchBHO(AnalysisSession& s)
{
    forEachExaminedRecord(s, QStringLiteral("BHO"), examineBho);
}

void SearchExplorerExt(AnalysisSession& s)
{
    forEachExaminedRecord(s, QStringLiteral("ExplorerExt"), examineExplorerExt);
}

void SearchPrintExt(AnalysisSession& s)
{
    // The block the composer wraps around the searches, as the run read it:
    // without it their results are never saved for the consultant.
    s.MonitorCleanScript = StringList(s.Snippets.monitorClean.lines);
    const bool snippetReady = s.Snippets.monitorClean.read && ScriptSnippet::monitorClean(s.MonitorCleanScript).usable;

    if (!enterSection(s, QStringLiteral("PrintEXT")))
        return;
    const XmlNode node = s.CurrentSectionNode;
    const int count = node.childCount();
    QStringList unhandled;
    for (int i = 0; i < count; ++i) {
        RecordUnderTest r;
        if (GetNameFileMD5(s, i, r)) {
            const QString& lower = r.lowerFile;
            if (lower.contains(QStringLiteral("\\esp")) && lower.contains(QStringLiteral(".tmp"))
                && !s.FlaggedFiles.containsFolded(lower)) {
                const QString name = monitorName(r.file);
                s.Provenance.noteRule(QStringLiteral("print monitor in a spooler temp file"));
                s.FlaggedFiles.add(r.file);
                // An empty name would list every key of the hive.
                if (snippetReady && !name.isEmpty())
                    s.MonitorScriptLines.add(QStringLiteral(" RegSearch('HKLM', '', '") + name + QStringLiteral("');"));
                else
                    unhandled.append(r.file);
            }
        }
        s.progressStep();
    }
    // The files are flagged but their registry entries go unsearched, so the
    // run must not read as complete.
    if (!unhandled.isEmpty())
        throw PassError(QStringLiteral("print monitor %1 is not searched for in the registry: %2")
                            .arg(unhandled.join(QStringLiteral(", ")),
                                snippetReady ? QStringLiteral("the monitor has no name")
                                             : QStringLiteral("Script\\CleanMonitorProvider.txt is "
                                                              "missing or incomplete")));
}
