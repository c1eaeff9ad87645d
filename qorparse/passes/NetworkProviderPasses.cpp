// Winsock service providers, programs owning open ports and control panel
// applets: files loaded into other programs or serving the network. They are
// judged by the malware base and the hash base only; a file flagged here does
// not join the shared MD5 list.
#include "qorparse/passes/NetworkProviderPasses.h"
#include "qorparse/passes/Passes.h"

#include "qorparse/passes/HashHeuristics.h"
#include "qorparse/passes/ListMatchers.h"
#include "qorparse/passes/PassSupport.h"
#include "qorparse/session/AnalysisSession.h"

void SearchSPICPLPORTS(AnalysisSession& s, const QString& section)
{
    if (!enterSection(s, section))
        return;
    const XmlNode node = s.CurrentSectionNode;
    const int count = node.childCount();
    for (int i = 0; i < count; ++i) {
        RecordUnderTest r;
        if (GetNameFileMD5(s, i, r)) {
            const XmlNode& record = r.node;
            bool notFlaggedByBases = true;
            if (!s.FlaggedFiles.containsFolded(r.lowerFile) && bSearchMalware(s, r)) {
                s.FlaggedFiles.add(r.file);
                notFlaggedByBases = false;
            }
            // The MD5 is read here for every examined code, so unverified and
            // code "3" records alike are hash-tested.
            if (notFlaggedByBases && s.SearchMd5 && record.usable("MD5")) {
                r.md5 = record.text("MD5");
                if (s.Bases->HashBase.contains(r.md5) && !s.FlaggedFiles.containsFolded(r.lowerFile)) {
                    s.FlaggedFiles.add(r.file);
                    logHashFinding(s, r, QStringLiteral("[HashBase] "));
                }
            }
            recentFileTest(s, r);
        }
        s.progressStep();
    }
}

void SearchSPI(AnalysisSession& s)
{
    SearchSPICPLPORTS(s, QStringLiteral("SPI"));
}

void SearchPORTS(AnalysisSession& s)
{
    SearchSPICPLPORTS(s, QStringLiteral("PORTS"));
}

void SearchCPL(AnalysisSession& s)
{
    SearchSPICPLPORTS(s, QStringLiteral("CPL"));
}
