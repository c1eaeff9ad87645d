#include "qorparse/session/AnalysisSession.h"

#include "qorparse/bases/BaseFiles.h"
#include "qorparse/match/MatchIndex.h"

#include <QDir>

AnalysisSession::AnalysisSession(const QString& appDir, UserInterface* ui)
    : Ui(ui)
{
    AppDir = QDir::cleanPath(QDir(appDir).absolutePath());
    if (!AppDir.endsWith(QLatin1Char('/')))
        AppDir += QLatin1Char('/');
}

AnalysisSession::~AnalysisSession() = default;

const std::vector<AnalysisSession::NamedList>& AnalysisSession::namedLists()
{
    using S = AnalysisSession;
    static const std::vector<NamedList> lists = {
        {"HtmLogLines", &S::HtmLogLines, false},
        {"MalwareBase", &S::MalwareBase, false},
        {"SystemFileBase", &S::SystemFileBase, false},
        {"BlackServiceBase", &S::BlackServiceBase, false},
        {"HashBase", &S::HashBase, false},
        {"LegalServiceBase", &S::LegalServiceBase, false},
        {"IgnoreFilesBase", &S::IgnoreFilesBase, false},
        {"CmdLineBase", &S::CmdLineBase, false},
        {"LegalDnsBase", &S::LegalDnsBase, false},
        {"ImagePathScript", &S::ImagePathScript, true},
        {"MonitorCleanScript", &S::MonitorCleanScript, true},
        {"SfcServiceScript", &S::SfcServiceScript, true},
        {"AutorunValueParts", &S::AutorunValueParts, false},
        {"ModuleUserPids", &S::ModuleUserPids, false},
        {"BaseLineFields", &S::BaseLineFields, false},
        {"PathParts", &S::PathParts, false},
        {"PingInfoLines", &S::PingInfoLines, true},
        {"Recommendations", &S::Recommendations, true},
        {"MaskingFindings", &S::MaskingFindings, true},
        {"DebuggerFindings", &S::DebuggerFindings, true},
        {"AutorunFiles", &S::AutorunFiles, true},
        {"PidFlaggedModules", &S::PidFlaggedModules, true},
        {"PidWatchedModules", &S::PidWatchedModules, true},
        {"MonitorScriptLines", &S::MonitorScriptLines, true},
        {"ImagePathFindings", &S::ImagePathFindings, true},
        {"RecentFiles", &S::RecentFiles, true},
        {"AnalysisLog", &S::AnalysisLog, true},
        {"ScratchList", &S::ScratchList, false},
        {"RemoteMd5List", &S::RemoteMd5List, true},
        {"DnsInfo", &S::DnsInfo, true},
        {"FlaggedFiles", &S::FlaggedFiles, true},
        {"ProcessesToTerminate", &S::ProcessesToTerminate, true},
        {"ServicesToStop", &S::ServicesToStop, true},
        {"ServicesToDelete", &S::ServicesToDelete, true},
        {"BootDeleteServices", &S::BootDeleteServices, true},
        {"RegParamsToDelete", &S::RegParamsToDelete, true},
        {"RegIntParamWrites", &S::RegIntParamWrites, true},
        {"RegStrParamWrites", &S::RegStrParamWrites, true},
        {"RegParamWrites", &S::RegParamWrites, true},
        {"NoCopyrightFiles", &S::NoCopyrightFiles, true},
        {"SuspiciousObjects", &S::SuspiciousObjects, true},
        {"SystemFileDateMismatch", &S::SystemFileDateMismatch, true},
        {"BhoToDelete", &S::BhoToDelete, true},
        {"ClsidToDelete", &S::ClsidToDelete, true},
        {"RepairCommands", &S::RepairCommands, true},
        {"TaskFilesToDelete", &S::TaskFilesToDelete, true},
        {"FoldersToDelete", &S::FoldersToDelete, true},
        {"RegKeysToDelete", &S::RegKeysToDelete, true},
    };
    return lists;
}

void AnalysisSession::FormCreate()
{
    loadRecommendationsIni(*this);
    SearchTempServices = true;
    SearchMd5 = true;
    SearchRecentFiles = true;
    for (const NamedList& l : namedLists())
        (this->*l.list).clear();
    loadBaseFiles(*this);
    Index = std::make_unique<MatchIndex>(*this);
    HelpDir = AppDir + QStringLiteral("Help/");
    ScriptDir = AppDir + QStringLiteral("Script/");
}

void AnalysisSession::ClearList()
{
    for (const NamedList& l : namedLists())
        if (l.cleared)
            (this->*l.list).clear();
    PassErrors.clear();
    Provenance.clear();
    Panes.script.clear();
    Panes.scriptReasons.clear();
    Panes.findings.clear();
}

void AnalysisSession::CustomInit()
{
    PrivateBuild = false;
    QorVersionCurrent = true;
    ScriptWritten = false;
}

void AnalysisSession::SetStatusPanel(int index, const QString& text)
{
    if (index >= 0 && index < PanesModel::kPanelCount)
        Panes.status[size_t(index)] = text;
}

void AnalysisSession::messageBox(const QString& caption, const QString& text, MessageIcon icon)
{
    Panes.messages.append({caption, text, icon});
    if (Ui)
        Ui->messageBox(caption, text, icon);
}

void AnalysisSession::progressStep()
{
    // Every pass steps once per record it has read: the record is done.
    Provenance.recordEnds(*this);
    setProgress(Panes.progressPosition + 1, Panes.progressMaximum);
}

void AnalysisSession::setProgress(int position, int maximum)
{
    Panes.progressPosition = position;
    Panes.progressMaximum = maximum;
    if (Ui)
        Ui->progressChanged(position, maximum);
}
