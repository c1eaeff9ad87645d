#include "qor_se/wizards/ScriptWizardLines.h"

#include "qor_se/catalogue/TVSEData.h"

const std::array<ScriptWizardLines::Line, ScriptWizardLines::ActionCount>& ScriptWizardLines::Lines()
{
    // The line texts are the utility's own spellings, blanks included.
    static const std::array<Line, ActionCount> lines = { {
        { ClearQuarantine, "cbClearQuarantine", "$QOR1286", "ClearQuarantine;" },
        { Rootkit, "cbRootkit", "$QOR0499", "SearchRootkit(true, true);" },
        { QORGuard, "cbQORGuard", "$QOR1277", "SetQORGuardStatus(true);" },
        { AVUpdate, "cbAVUpdate", "$QOR0550", "ExecuteAVUpdate ;" },
        { QuarantineFile, "cbQuarantineFile", "$QOR1287", "QuarantineFile(' ',' ');" },
        { Autoquarantine, "cbAutoquarantine", "$QOR1285", "ExecuteAutoQuarantine;" },
        { TerminateProcess, "cbTerminateProcess", "$QOR1282", "TerminateProcessByName('');" },
        { DeleteFile, "cbDeleteFile", "$QOR1081", "DeleteFile();" },
        { LSPFix, "cbLSPFix", "$QOR1278", "AutoFixSPI;" },
        { ClearHosts, "cbClearHosts", "$QOR0629", "ClearHostsFile;" },
        { DelByCLSID, "cbDelByCLSID", "$QOR1280", "DelCLSID('');" },
        { DelDriver, "cbDelDriver", "$QOR1079", "DeleteService('', true);" },
        { DelWinlogon, "cbDelWinlogon", "$QOR1281", "DelWinlogonNotifyByFileName('');" },
        { BCLog, "cbBCLog", "$QOR1270", "BC_LogFile(GetQORDirectory + 'boot_clr.log');" },
        { BCImportDeletedList, "cbBCImportDeletedList", "$QOR1268", "BC_ImportDeletedList;" },
        { BCImportQuarantineList, "cbBCImportQuarantineList", "$QOR1271", "BC_ImportQuarantineList;" },
        { QrFile, "cbQrFile", "$QOR1272", "BC_QrFile('');" },
        { BCDeleteFile, "bcBCDeleteFile", "$QOR1273", "BC_DeleteFile('');" },
        { BCQrSvc, "cbBCQrSvc", "$QOR1274", "BC_QrSvc('');" },
        { BCDeleteSvc, "cbBCDeleteSvc", "$QOR1275", "BC_DeleteSvc('');" },
        { BCActivate, "cbBCActivate", "$QOR1269", "BC_Activate;" },
        { ExecuteSysClean, "cbExecuteSysClean", "$QOR1144", "ExecuteSysClean;" },
        { CreateQuarantineArchive, "cbCreateQuarantineArchive", "$QOR1288",
            "CreateQurantineArchive(GetQORDirectory+'quarantine.zip');" },
        { SaveLog, "cbSaveLog", "$QOR1027", "SaveLog(GetQORDirectory+'qorlog.txt');" },
        { Reboot, "cbReboot", "$QOR0703", "RebootWindows(true);" },
    } };
    return lines;
}

QString ScriptWizardLines::CommentFor(const QString& line, const TVSEData& catalogue)
{
    QString word = line.toLower().trimmed();
    for (const QString& stop :
        { QStringLiteral("("), QStringLiteral("//"), QStringLiteral(";"), QStringLiteral(" ") }) {
        const qsizetype i = word.indexOf(stop);
        if (i >= 0)
            word.truncate(i);
    }
    if (word.isEmpty())
        return QString();
    const int index = catalogue.IndexOfCommand(word);
    if (index < 0)
        return QString();
    return TVSEData::CommentText(catalogue.commands()[index]);
}

void ScriptWizardLines::GenerateScript(QStringList& lines, const TVSEData& catalogue) const
{
    lines.clear();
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
    for (const Line& l : Lines())
        if (isTicked(l.action))
            add(QString::fromLatin1(l.text), 1);
    add(QStringLiteral("end."), 0);
}

bool ScriptWizardLines::AsksForReboot(Action clicked, bool nowTicked, bool rebootTicked)
{
    return (clicked == Rootkit || clicked == QORGuard || clicked == BCActivate) && nowTicked && !rebootTicked;
}
