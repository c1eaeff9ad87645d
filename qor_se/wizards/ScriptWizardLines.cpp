/*
 * Turns a set of ticked actions into a script. Lines() holds the fixed table, and GenerateScript
 * walks it in table order, whatever order the boxes were ticked in. When comments are on, each
 * line it writes, "begin" and "end." included, first goes through CommentFor, which reduces it to
 * a command name and looks that up in the catalogue. AsksForReboot stands apart: it decides from
 * its arguments alone and reads no ticks.
 */
#include "qor_se/wizards/ScriptWizardLines.h"

#include "qor_se/catalogue/TVSEData.h"
#include "qor_se/i18n/TextKeys.h"

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. A new action needs both an enum value and a row here: a missing row would leave a
// zeroed entry at the end, with a null text and the action value of ClearQuarantine.
const std::array<ScriptWizardLines::Line, ScriptWizardLines::ActionCount>& ScriptWizardLines::Lines()
{
    // The line texts are the utility's own spellings, blanks included.
    static const std::array<Line, ActionCount> lines = { {
        { ClearQuarantine, "cbClearQuarantine", TextKey::ClearQuarantine, "ClearQuarantine;" },
        { Rootkit, "cbRootkit", TextKey::SearchRootkits, "SearchRootkit(true, true);" },
        { QORGuard, "cbQORGuard", TextKey::QorGuardOn, "SetQORGuardStatus(true);" },
        { AVUpdate, "cbAVUpdate", TextKey::UpdateAntivirusBases, "ExecuteAVUpdate ;" },
        { QuarantineFile, "cbQuarantineFile", TextKey::QuarantineFile, "QuarantineFile(' ',' ');" },
        { Autoquarantine, "cbAutoquarantine", TextKey::AutomaticQuarantine, "ExecuteAutoQuarantine;" },
        { TerminateProcess, "cbTerminateProcess", TextKey::TerminateProcess, "TerminateProcessByName('');" },
        { DeleteFile, "cbDeleteFile", TextKey::DeleteFile, "DeleteFile();" },
        { LSPFix, "cbLSPFix", TextKey::RepairSpiErrors, "AutoFixSPI;" },
        { ClearHosts, "cbClearHosts", TextKey::CleanHostsFile, "ClearHostsFile;" },
        { DelByCLSID, "cbDelByCLSID", TextKey::DeleteByClsid, "DelCLSID('');" },
        { DelDriver, "cbDelDriver", TextKey::DeleteServiceOrDriver, "DeleteService('', true);" },
        { DelWinlogon, "cbDelWinlogon", TextKey::DeleteWinlogonNotify, "DelWinlogonNotifyByFileName('');" },
        { BCLog, "cbBCLog", TextKey::BootKeepLog, "BC_LogFile(GetQORDirectory + 'boot_clr.log');" },
        { BCImportDeletedList, "cbBCImportDeletedList", TextKey::BootTakeDeletedList, "BC_ImportDeletedList;" },
        { BCImportQuarantineList, "cbBCImportQuarantineList", TextKey::BootTakeQuarantineList,
            "BC_ImportQuarantineList;" },
        { QrFile, "cbQrFile", TextKey::BootQuarantineFile, "BC_QrFile('');" },
        { BCDeleteFile, "bcBCDeleteFile", TextKey::BootDeleteFile, "BC_DeleteFile('');" },
        { BCQrSvc, "cbBCQrSvc", TextKey::BootQuarantineService, "BC_QrSvc('');" },
        { BCDeleteSvc, "cbBCDeleteSvc", TextKey::BootDeleteService, "BC_DeleteSvc('');" },
        { BCActivate, "cbBCActivate", TextKey::BootActivate, "BC_Activate;" },
        { ExecuteSysClean, "cbExecuteSysClean", TextKey::RunSystemCleanup, "ExecuteSysClean;" },
        { CreateQuarantineArchive, "cbCreateQuarantineArchive", TextKey::CreateQuarantineArchive,
            "CreateQurantineArchive(GetQORDirectory+'quarantine.zip');" },
        { SaveLog, "cbSaveLog", TextKey::SaveWorkLog, "SaveLog(GetQORDirectory+'qorlog.txt');" },
        { Reboot, "cbReboot", TextKey::RestartComputer, "RebootWindows(true);" },
    } };
    return lines;
}

// Cuts the line down to its lower-case command name before the lookup. For example,
// "QuarantineFile(' ',' ');" is cut at the bracket and leaves "quarantinefile".
QString ScriptWizardLines::CommentFor(const QString& line, const TVSEData& catalogue)
{
    QString word = line.toLower().trimmed();
    // Each cut works on what the previous one left, so the word ends at the earliest stop found.
    // "ExecuteAVUpdate ;" loses the semicolon first, then the blank before it.
    for (const QString& stop :
        { QStringLiteral("("), QStringLiteral("//"), QStringLiteral(";"), QStringLiteral(" ") }) {
        const qsizetype i = word.indexOf(stop);
        if (i >= 0)
            word.truncate(i);
    }
    // Reached for a blank line or one that starts with a stop, such as a pure "//" comment.
    if (word.isEmpty())
        return QString();
    // "end." keeps its dot here, as a dot is not a stop. A negative index means the name was not
    // found.
    const int index = catalogue.IndexOfCommand(word);
    if (index < 0)
        return QString();
    return TVSEData::CommentText(catalogue.commands()[index]);
}

void ScriptWizardLines::GenerateScript(QStringList& lines, const TVSEData& catalogue) const
{
    lines.clear();
    // Writes one script line, with its comment above it at the same indent. An empty comment adds
    // no line, so a command without one leaves no bare "//" behind.
    auto add = [&](const QString& line, int indent) {
        const QString prefix(indent, QLatin1Char(' '));
        if (m_addComment) {
            const QString comment = CommentFor(line, catalogue);
            if (!comment.isEmpty())
                lines << prefix + QStringLiteral("// ") + comment;
        }
        lines << prefix + line;
    };
    add(QStringLiteral("begin"), 0);
    // Table order puts RebootWindows after every other ticked line. With only Reboot ticked and
    // comments off, the result is "begin", " RebootWindows(true);", "end."; with nothing ticked,
    // "begin" and "end." remain.
    for (const Line& l : Lines())
        if (isTicked(l.action))
            add(QString::fromLatin1(l.text), 1);
    add(QStringLiteral("end."), 0);
}

// Clearing a box never asks, and neither does ticking one once reboot is ticked. BCActivate newly
// ticked with reboot clear gives true; the other boot lines, such as BCDeleteFile, give false.
bool ScriptWizardLines::AsksForReboot(Action clicked, bool nowTicked, bool rebootTicked)
{
    return (clicked == Rootkit || clicked == QORGuard || clicked == BCActivate) && nowTicked && !rebootTicked;
}
