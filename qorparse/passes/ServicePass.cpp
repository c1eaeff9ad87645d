// The service and driver pass. A service is dealt with when the malware base
// names its executable, when the black-service base names the service, when it
// runs from a Temp folder, when its executable is known by hash, or when an
// earlier test of this run already put its executable on the removal list.
// The legal-service base protects known names from every test but the black
// list, which is the consultant's explicit word. Services whose names carry
// national characters cannot be deleted reliably by name while Windows runs,
// so the malware and black-list tests hand them to the boot-time cleaner.
//
// Every test acts under a service name, and a name is only ever taken from
// the record under test: a record without a usable Name is skipped.
//
// The system-file test is not asked here: QOR writes driver paths as the
// registry holds them (\SystemRoot\System32\drivers\x.sys, System32\x.sys),
// which that test would read as system files out of place and so delete
// ordinary drivers.
#include "qorparse/passes/ServicePass.h"
#include "qorparse/passes/PassSupport.h"
#include "qorparse/passes/Passes.h"

#include "qorparse/match/TextTests.h"
#include "qorparse/passes/HashHeuristics.h"
#include "qorparse/passes/ListMatchers.h"
#include "qorparse/session/AnalysisSession.h"

namespace {

const QString kCommonServicesLine = QStringLiteral("[Обычные вредные службы]");

struct ServiceRecord {
    const RecordUnderTest& r;
    bool national = false;
    bool legal = false;
    // The name as the script lists hold it: an apostrophe must not end the
    // script's string literal.
    QString scriptName;
};

void scheduleService(AnalysisSession& s, const ServiceRecord& sr)
{
    if (sr.national)
        s.BootDeleteServices.add(sr.scriptName);
    else
        s.ServicesToDelete.add(sr.scriptName);
}

void stopIfRunning(AnalysisSession& s, const ServiceRecord& sr)
{
    if (sr.r.node.equals("State", QStringLiteral("4")) && !s.ServicesToStop.contains(sr.scriptName))
        s.ServicesToStop.add(sr.scriptName);
}

void deleteAndStop(AnalysisSession& s, const ServiceRecord& sr)
{
    if (!s.ServicesToDelete.contains(sr.scriptName))
        s.ServicesToDelete.add(sr.scriptName);
    if (!s.ServicesToStop.contains(sr.scriptName))
        s.ServicesToStop.add(sr.scriptName);
}

// Returns true when the malware base names the executable, whether or not
// the name is protected: a protected service is then left alone entirely.
bool malwareTest(AnalysisSession& s, const ServiceRecord& sr)
{
    const RecordUnderTest& r = sr.r;
    if (textContains(r.lowerFile, QStringLiteral("\\temp\\")) || !bSearchMalware(s, r))
        return false;
    if (sr.legal)
        return true;
    scheduleService(s, sr);
    stopIfRunning(s, sr);
    if (!sr.national && !s.FlaggedFiles.containsFolded(r.lowerFile)) {
        s.FlaggedFiles.add(r.file);
        AddListOfRemoteMD5(s, r.md5);
    }
    return true;
}

bool blackServiceTest(AnalysisSession& s, const ServiceRecord& sr)
{
    const RecordUnderTest& r = sr.r;
    const int line = s.Bases->BlackServiceBase.indexOf(r.serviceName);
    if (line < 0)
        return false;
    StringList& target = sr.national ? s.BootDeleteServices : s.ServicesToDelete;
    if (!target.contains(sr.scriptName))
        target.add(sr.scriptName);
    stopIfRunning(s, sr);
    if (!sr.national && !s.FlaggedFiles.containsFolded(r.lowerFile))
        s.FlaggedFiles.add(r.file);
    // Names above the divider are services that file infectors install.
    const int divider = s.Bases->BlackServiceBase.indexOf(kCommonServicesLine);
    if (divider >= 0 && line < divider && !s.Recommendations.contains(s.FileInfectionText))
        s.Recommendations.add(s.FileInfectionText);
    s.AnalysisLog.add(QStringLiteral("[BlackService] - [") + r.serviceName + QStringLiteral("] - ") + r.file);
    s.Provenance.noteSource(s, "BlackService.txt", line);
    return true;
}

void tempFolderTest(AnalysisSession& s, const ServiceRecord& sr)
{
    const RecordUnderTest& r = sr.r;
    if (!s.SearchTempServices || sr.legal || !textContains(r.lowerFile, QStringLiteral("\\temp\\")))
        return;
    s.AnalysisLog.add(QStringLiteral("[Run from the TEMP] ") + r.file + QStringLiteral(" = ") + r.serviceName);
    if (!s.ServicesToDelete.contains(sr.scriptName)) {
        s.ServicesToDelete.add(sr.scriptName);
        s.ServicesToStop.add(sr.scriptName);
    }
    if (!s.FlaggedFiles.containsFolded(r.lowerFile))
        s.FlaggedFiles.add(r.file);
}

// Exact identification, as in every other file pass; an empty MD5 (code "3"
// records carry none) identifies nothing.
void hashTest(AnalysisSession& s, const ServiceRecord& sr)
{
    const RecordUnderTest& r = sr.r;
    if (sr.legal || !s.SearchMd5 || r.md5.isEmpty() || s.FlaggedFiles.containsFolded(r.lowerFile))
        return;
    const QString tag = hashFindingTag(s, r.md5);
    if (tag.isEmpty())
        return;
    s.FlaggedFiles.add(r.file);
    logHashFinding(s, r, tag);
    deleteAndStop(s, sr);
}

void removalListTest(AnalysisSession& s, const ServiceRecord& sr)
{
    const RecordUnderTest& r = sr.r;
    if (sr.legal || !s.FlaggedFiles.containsFolded(r.lowerFile) || s.ServicesToDelete.contains(sr.scriptName))
        return;
    s.AnalysisLog.add(QStringLiteral("[List of remote] ") + r.file + QStringLiteral(" = ") + r.serviceName);
    s.ServicesToDelete.add(sr.scriptName);
    s.ServicesToStop.add(sr.scriptName);
}

void testService(AnalysisSession& s, const RecordUnderTest& r)
{
    ServiceRecord sr { r, r.node.equals("NationalName", QStringLiteral("Y")),
        s.Bases->LegalServiceBase.contains(r.serviceName), scriptStringText(r.serviceName) };

    const bool byMalware = malwareTest(s, sr);
    const bool byBlackList = blackServiceTest(s, sr);
    tempFolderTest(s, sr);
    if (!byMalware && !byBlackList)
        hashTest(s, sr);
    removalListTest(s, sr);
}

} // namespace

void SearchServiceDrivers(AnalysisSession& s, const QString& sectionName)
{
    if (!enterSection(s, sectionName))
        return;
    const XmlNode section = s.CurrentSectionNode;

    for (int i = 0; i < section.childCount(); ++i) {
        s.ItemUnverifiedRead = false;
        s.ItemResult3Read = false;
        RecordUnderTest r;
        if (GetNameFileMD5(s, i, r)) {
            if (auto name = r.node.attribute("Name"); name && !name->isEmpty()) {
                r.serviceName = std::move(*name);
                testService(s, r);
            }
        }
        s.progressStep();
    }
}

void SearchService(AnalysisSession& s)
{
    SearchServiceDrivers(s, QStringLiteral("Service"));
}

void SearchDrivers(AnalysisSession& s)
{
    SearchServiceDrivers(s, QStringLiteral("Drivers"));
}
