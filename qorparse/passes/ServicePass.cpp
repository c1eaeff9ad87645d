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
    const XmlNode& record;
    bool national = false;
    bool legal = false;
    QString lowerFile;
    // The name as the script lists hold it: an apostrophe must not end the
    // script's string literal.
    QString scriptName;
};

void scheduleService(AnalysisSession& s, const ServiceRecord& r)
{
    if (r.national)
        s.BootDeleteServices.add(r.scriptName);
    else
        s.ServicesToDelete.add(r.scriptName);
}

void stopIfRunning(AnalysisSession& s, const ServiceRecord& r)
{
    if (r.record.equals("State", QStringLiteral("4")) && !s.ServicesToStop.contains(r.scriptName))
        s.ServicesToStop.add(r.scriptName);
}

void deleteAndStop(AnalysisSession& s, const ServiceRecord& r)
{
    if (!s.ServicesToDelete.contains(r.scriptName))
        s.ServicesToDelete.add(r.scriptName);
    if (!s.ServicesToStop.contains(r.scriptName))
        s.ServicesToStop.add(r.scriptName);
}

// Returns true when the malware base names the executable, whether or not
// the name is protected: a protected service is then left alone entirely.
bool malwareTest(AnalysisSession& s, const ServiceRecord& r)
{
    if (textContains(r.lowerFile, QStringLiteral("\\temp\\")) || !bSearchMalware(s, s.CurrentFile))
        return false;
    if (r.legal)
        return true;
    scheduleService(s, r);
    stopIfRunning(s, r);
    if (!r.national && !s.FlaggedFiles.contains(s.CurrentFile)) {
        s.FlaggedFiles.add(s.CurrentFile);
        AddListOfRemoteMD5(s, s.CurrentMd5);
    }
    return true;
}

bool blackServiceTest(AnalysisSession& s, const ServiceRecord& r)
{
    const int line = s.Bases->BlackServiceBase.indexOf(s.ServiceName);
    if (line < 0)
        return false;
    StringList& target = r.national ? s.BootDeleteServices : s.ServicesToDelete;
    if (!target.contains(r.scriptName))
        target.add(r.scriptName);
    stopIfRunning(s, r);
    if (!r.national && !s.FlaggedFiles.contains(s.CurrentFile))
        s.FlaggedFiles.add(s.CurrentFile);
    // Names above the divider are services that file infectors install.
    const int divider = s.Bases->BlackServiceBase.indexOf(kCommonServicesLine);
    if (divider >= 0 && line < divider && !s.Recommendations.contains(s.FileInfectionText))
        s.Recommendations.add(s.FileInfectionText);
    s.AnalysisLog.add(QStringLiteral("[BlackService] - [") + s.ServiceName + QStringLiteral("] - ") + s.CurrentFile);
    return true;
}

void tempFolderTest(AnalysisSession& s, const ServiceRecord& r)
{
    if (!s.SearchTempServices || r.legal || !textContains(r.lowerFile, QStringLiteral("\\temp\\")))
        return;
    s.AnalysisLog.add(QStringLiteral("[Run from the TEMP] ") + s.CurrentFile + QStringLiteral(" = ") + s.ServiceName);
    if (!s.ServicesToDelete.contains(r.scriptName)) {
        s.ServicesToDelete.add(r.scriptName);
        s.ServicesToStop.add(r.scriptName);
    }
    if (!s.FlaggedFiles.contains(s.CurrentFile))
        s.FlaggedFiles.add(s.CurrentFile);
}

// Exact identification, as in every other file pass; an empty MD5 (code "3"
// records carry none) identifies nothing.
void hashTest(AnalysisSession& s, const ServiceRecord& r)
{
    if (r.legal || !s.SearchMd5 || s.CurrentMd5.isEmpty() || s.FlaggedFiles.contains(s.CurrentFile))
        return;
    QString tag;
    if (s.Bases->HashBase.contains(s.CurrentMd5))
        tag = QStringLiteral("[HashBase] ");
    else if (s.RemoteMd5List.contains(s.CurrentMd5))
        tag = QStringLiteral("[Common MD5] ");
    else
        return;
    s.FlaggedFiles.add(s.CurrentFile);
    s.AnalysisLog.add(tag + s.CurrentFile + QStringLiteral(" = ") + s.CurrentMd5);
    deleteAndStop(s, r);
}

void removalListTest(AnalysisSession& s, const ServiceRecord& r)
{
    if (r.legal || !s.FlaggedFiles.contains(s.CurrentFile) || s.ServicesToDelete.contains(r.scriptName))
        return;
    s.AnalysisLog.add(QStringLiteral("[List of remote] ") + s.CurrentFile + QStringLiteral(" = ") + s.ServiceName);
    s.ServicesToDelete.add(r.scriptName);
    s.ServicesToStop.add(r.scriptName);
}

void testService(AnalysisSession& s, const XmlNode& record)
{
    ServiceRecord r { record, record.equals("NationalName", QStringLiteral("Y")),
        s.Bases->LegalServiceBase.contains(s.ServiceName), s.CurrentFile.toLower(), scriptStringText(s.ServiceName) };

    const bool byMalware = malwareTest(s, r);
    const bool byBlackList = blackServiceTest(s, r);
    tempFolderTest(s, r);
    if (!byMalware && !byBlackList)
        hashTest(s, r);
    removalListTest(s, r);
}

} // namespace

void SearchServiceDrivers(AnalysisSession& s, const QString& sectionName)
{
    if (!enterSection(s, sectionName))
        return;
    const XmlNode section = s.CurrentSectionNode;

    for (int i = 0; i < section.childCount(); ++i) {
        s.CurrentMd5.clear();
        s.CurrentIs64.clear();
        s.ServiceName.clear();
        s.ItemUnverifiedRead = false;
        s.ItemResult3Read = false;
        const XmlNode record = section.child(i);
        if (GetNameFileMD5(s, i) && record.usable("Name")) {
            s.ServiceName = record.text("Name");
            testService(s, record);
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
