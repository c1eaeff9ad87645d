// Files QOR itself marked as suspicious, and the problems its troubleshooting
// wizard found.
//
// A suspicious file goes through the heuristics, the malware base and the hash
// bases in that order; the first test that flags it wins. A file none of them
// flags, that is not ignored and not already listed elsewhere, is shown to the
// consultant as a suspicious object to look at. The hash test alone disregards
// the ignore base: a known-bad hash is bad wherever the file sits.
//
// The wizard's problem codes map onto QOR's numbered standard repairs and a
// few fixed registry corrections.
#include "qorparse/match/PassError.h"
#include "qorparse/passes/HashHeuristics.h"
#include "qorparse/passes/ListMatchers.h"
#include "qorparse/passes/PassSupport.h"
#include "qorparse/passes/Passes.h"
#include "qorparse/passes/PathNormalisation.h"
#include "qorparse/passes/RecordUnderTest.h"
#include "qorparse/session/AnalysisSession.h"

#include <optional>
#include <vector>

namespace {

void addRepairOnce(AnalysisSession& s, const QString& repair)
{
    if (!s.RepairCommands.contains(repair))
        s.RepairCommands.add(repair);
    else
        s.Provenance.again(s.RepairCommands, repair);
}

const QString kZones3
    = QStringLiteral("'HKCU', 'Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Zones\\3\\', ");

struct WizardRule {
    QStringList codes;
    enum Kind { Repair, DeleteParam, WriteIntParam } kind;
    QString argument;
};

QStringList codes(const char* list)
{
    return QString::fromLatin1(list).split(QLatin1Char(' '));
}

const std::vector<WizardRule>& wizardRules()
{
    static const std::vector<WizardRule> rules = {
        { codes("1 2 3 4 5 6 7"), WizardRule::Repair, QStringLiteral(" ExecuteRepair(01)") },
        { codes("15"), WizardRule::Repair, QStringLiteral(" ExecuteRepair(02)") },
        { codes("38"), WizardRule::Repair, QStringLiteral(" ExecuteRepair(03)") },
        { codes("30 33 34 35 36"), WizardRule::Repair, QStringLiteral(" ExecuteRepair(05)") },
        { codes("23"), WizardRule::Repair, QStringLiteral(" ExecuteRepair(06)") },
        { codes("12 21 54 86"), WizardRule::Repair, QStringLiteral(" ExecuteRepair(08)") },
        { codes("32 0"), WizardRule::Repair, QStringLiteral(" ExecuteRepair(09)") },
        { codes("87"), WizardRule::Repair, QStringLiteral(" ExecuteRepair(10)") },
        { codes("9"), WizardRule::Repair, QStringLiteral(" ExecuteRepair(11)") },
        { codes("14"), WizardRule::Repair, QStringLiteral(" ExecuteRepair(16)") },
        { codes("8"), WizardRule::Repair, QStringLiteral(" ExecuteRepair(17)") },
        { codes("67"), WizardRule::Repair, QStringLiteral(" ExecuteRepair(20)") },
        { codes("10"), WizardRule::DeleteParam,
            QStringLiteral(
                "'HKEY_LOCAL_MACHINE', 'Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon', 'Taskman'") },
        { codes("16"), WizardRule::WriteIntParam, kZones3 + QStringLiteral("'1201', 3") },
        { codes("17"), WizardRule::WriteIntParam, kZones3 + QStringLiteral("'1001', 1") },
        { codes("18"), WizardRule::WriteIntParam, kZones3 + QStringLiteral("'1004', 3") },
        { codes("19"), WizardRule::WriteIntParam, kZones3 + QStringLiteral("'2201', 3") },
        { codes("20"), WizardRule::WriteIntParam, kZones3 + QStringLiteral("'1804', 1") },
    };
    return rules;
}

} // namespace

void SearchSuspFiles(AnalysisSession& s)
{
    if (!enterSection(s, QStringLiteral("SuspFiles")))
        return;
    const XmlNode section = s.CurrentSectionNode;
    const int count = section.childCount();
    for (int i = 0; i < count; ++i) {
        RecordUnderTest r;
        r.node = section.child(i);
        r.index = i;
        const XmlNode& record = r.node;
        bool notFlaggedByBases = true;
        bool notFlaggedByHeuristics = true;
        if (record.usable("File")) {
            QString lower;
            QString normal = CorrectFileName(s, record.text("File"), lower);
            r.setFile(std::move(normal), std::move(lower));
            if (record.usable("MD5"))
                r.md5 = record.text("MD5");
            const bool notIgnored = bSearchIgnoreFile(s, r);

            if (notIgnored && !s.FlaggedFiles.containsFolded(r.lowerFile) && bHeuristic(s, r)) {
                s.FlaggedFiles.add(r.file);
                AddListOfRemoteMD5(s, r.md5);
                s.AnalysisLog.add(QStringLiteral("[Heuristic] ") + r.file);
                notFlaggedByHeuristics = false;
            }

            if (notIgnored && notFlaggedByHeuristics && !s.FlaggedFiles.containsFolded(r.lowerFile)
                && bSearchMalware(s, r)) {
                s.FlaggedFiles.add(r.file);
                AddListOfRemoteMD5(s, r.md5);
                notFlaggedByBases = false;
            }

            // A record without an MD5 must not meet an empty line of a base.
            if (notFlaggedByBases && notFlaggedByHeuristics && s.SearchMd5 && !r.md5.isEmpty()
                && !s.FlaggedFiles.containsFolded(r.lowerFile)) {
                const QString tag = hashFindingTag(s, r.md5);
                if (!tag.isEmpty()) {
                    s.FlaggedFiles.add(r.file);
                    logHashFinding(s, r, tag);
                }
            }

            if (notIgnored && !s.SuspiciousObjects.containsFolded(r.lowerFile)
                && !s.FlaggedFiles.containsFolded(r.lowerFile) && !s.NoCopyrightFiles.containsFolded(r.lowerFile))
                s.SuspiciousObjects.add(r.file);
        }
        s.progressStep();
    }
}

void SearchWIZARDTSW(AnalysisSession& s)
{
    if (!enterSection(s, QStringLiteral("WIZARD-TSW")))
        return;
    const XmlNode section = s.CurrentSectionNode;
    const int count = section.childCount();
    for (int i = 0; i < count; ++i) {
        const std::optional<QString> id = section.child(i).attribute("ID");
        // The records after an unreadable one are not looked at; the error
        // says so, so the analysis is not taken for a complete one.
        if (!id)
            throw PassError(QStringLiteral("record %1 has no ID").arg(i + 1));
        for (const WizardRule& rule : wizardRules()) {
            // Codes are compared as text: "01" is not "1".
            if (!rule.codes.contains(*id))
                continue;
            s.Provenance.noteRule(QStringLiteral("repair wizard finding"));
            switch (rule.kind) {
            case WizardRule::Repair:
                addRepairOnce(s, rule.argument);
                break;
            case WizardRule::DeleteParam:
                s.RegParamsToDelete.add(rule.argument);
                break;
            case WizardRule::WriteIntParam:
                s.RegIntParamWrites.add(rule.argument);
                break;
            }
        }
        s.progressStep();
    }
}
