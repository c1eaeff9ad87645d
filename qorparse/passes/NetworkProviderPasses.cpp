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
        if (GetNameFileMD5(s, i)) {
            const XmlNode record = node.child(i);
            bool notFlaggedByBases = true;
            if (!s.FlaggedFiles.contains(s.CurrentFile) && bSearchMalware(s, s.CurrentFile)) {
                s.FlaggedFiles.add(s.CurrentFile);
                notFlaggedByBases = false;
            }
            // The MD5 is read here for every examined code, so unverified and
            // code "3" records alike are hash-tested.
            if (notFlaggedByBases && s.SearchMd5 && record.usable("MD5")) {
                s.CurrentMd5 = record.text("MD5");
                if (s.Bases->HashBase.contains(s.CurrentMd5) && !s.FlaggedFiles.contains(s.CurrentFile)) {
                    s.FlaggedFiles.add(s.CurrentFile);
                    s.AnalysisLog.add(
                        QStringLiteral("[HashBase] ") + s.CurrentFile + QStringLiteral(" = ") + s.CurrentMd5);
                }
            }
            recentFileTest(s, record);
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
