// The hosts file pass. Malware likes to block or redirect a handful of
// well-known sites (social networks, search and mail portals, anti-virus
// vendors, help forums) through the hosts file; when any recorded line of it
// mentions one of them, the script gets QOR's standard hosts repair. The pass
// does not say which line matched: the consultant sees the hosts file in the
// report anyway.
#include "qorparse/match/TextTests.h"
#include "qorparse/passes/Passes.h"
#include "qorparse/session/AnalysisSession.h"

#include "common/StringList.h"

namespace {

const QString kHostsRepair = QStringLiteral(" ExecuteRepair(13)");

} // namespace

void SearchHosts(AnalysisSession& s)
{
    s.CurrentSection = QStringLiteral("HOSTS");
    s.CurrentSectionNode = s.RootNode.isNull() ? XmlNode() : s.RootNode.findChild(s.CurrentSection);
    const XmlNode& section = s.CurrentSectionNode;
    if (section.isNull())
        return;
    const int lines = section.childCount();
    // A hosts file of one line is not judged.
    if (lines < 2)
        return;

    const QStringList& fragments = s.Bases->HostsProtectedDomains;
    for (int i = 0; i < lines && !s.RepairCommands.contains(kHostsRepair); ++i) {
        const XmlNode record = section.child(i);
        const QString line = record.text("Line");
        if (line.isEmpty())
            continue;
        for (const QString& fragment : fragments) {
            if (textContains(line, fragment)) {
                // The pass steps once for the whole file: name the line.
                s.Provenance.noteRecord(i);
                s.Provenance.noteRule(QStringLiteral("hosts file: protected domain"));
                s.RepairCommands.add(kHostsRepair);
                break;
            }
        }
    }
    s.progressStep();
}
