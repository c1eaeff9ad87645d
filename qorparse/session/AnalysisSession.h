#pragma once

#include "common/StringList.h"
#include "qorparse/output/PanesModel.h"
#include "qorparse/session/LogDocument.h"
#include "qorparse/session/ReasonRecorder.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class MatchIndex;

// The analyser's state for one loaded report and its runs: folders and advice
// texts, the report facts, flags and options, and the named lists through
// which the passes hand their findings to the output. It lives as long as the
// main window and is reused from run to run.
class AnalysisSession {
public:
    // appDir: the analyser's folder (Base/, Script/, Help/ are read from it,
    // LogQOR/ is written there). ui receives message boxes and progress.
    explicit AnalysisSession(const QString& appDir, UserInterface* ui = nullptr);
    ~AnalysisSession();
    AnalysisSession(const AnalysisSession&) = delete;
    AnalysisSession& operator=(const AnalysisSession&) = delete;

    // Start-up: advice texts, options, lists, bases, status panels.
    void FormCreate();
    // Empties the per-run lists and the script and findings panes.
    void ClearList();
    // Resets PrivateBuild, QorVersionCurrent and ScriptWritten.
    void CustomInit();
    void SetStatusPanel(int index, const QString& text);

    void messageBox(const QString& caption, const QString& text, MessageIcon icon = MessageIcon::Warning);
    // One progress step per record read by a pass.
    void progressStep();
    void setProgress(int position, int maximum);

    // Every named list with its name, in the order of the session's table.
    struct NamedList {
        const char* name;
        StringList AnalysisSession::*list;
        bool cleared; // emptied by ClearList at the start of every run
    };
    static const std::vector<NamedList>& namedLists();

    // Folders and texts.
    QString AppDir;   // with a trailing '/'
    QString HelpDir;
    QString ScriptDir;
    QString FileInfectionText;
    QString KidoInfectionText;
    QString LinkInfectionText;
    QString CurrentQorVersion;

    // Report facts (the header).
    QString LogVersion;
    QString ScanDate;
    QString BaseDate;
    QString BootMode;
    QString WindowsText;
    QString Architecture;
    QString WinDir;
    QString ProfileDir;
    QString SystemDrive;
    // ProfileFolders[1] .. ProfileFolders[19]; index 0 is unused.
    std::array<QString, 20> ProfileFolders;

    // Document and pass state.
    LogDocument Document;
    XmlNode RootNode;
    QString CurrentSection;
    XmlNode CurrentSectionNode;
    QString CurrentFile;
    QString CurrentMd5;
    QString CurrentIs64;
    QString CurrentCmdLine;
    QString ServiceName;
    QString CurrentClsid;
    QString ExplorerPid;

    // Flags.
    bool HtmLoaded = false;
    bool XmlLoaded = false;
    bool IsAdmin = false;
    bool IsWow64 = false;
    bool ConsoleSession = false;
    bool IsServerOs = false;
    bool SearchTempServices = true;
    bool SearchMd5 = true;
    bool SearchRecentFiles = true;
    bool ScriptWritten = false;
    bool PrivateBuild = false;
    bool QorVersionCurrent = true;
    bool BasesFresh = false;
    bool SfcScriptUsed = false;
    bool ImagePathScriptUsed = false;
    bool ItemUnverifiedRead = false;
    bool ItemResult3Read = false;

    // Options of the bottom panel.
    int DayCount = 30;        // "30", "60" or "90"
    int PidControlCount = 3;  // "1".."20" or "1000"

    // The lists.
    StringList HtmLogLines;
    StringList MalwareBase;
    StringList SystemFileBase;
    StringList BlackServiceBase;
    StringList HashBase;
    StringList LegalServiceBase;
    StringList IgnoreFilesBase;
    StringList CmdLineBase;
    StringList LegalDnsBase;
    StringList ImagePathScript;
    StringList MonitorCleanScript;
    StringList SfcServiceScript;
    StringList AutorunValueParts;
    StringList ModuleUserPids;
    StringList BaseLineFields;
    StringList PathParts;
    StringList PingInfoLines;
    StringList Recommendations;
    StringList MaskingFindings;
    StringList DebuggerFindings;
    StringList AutorunFiles;
    StringList PidFlaggedModules;
    StringList PidWatchedModules;
    StringList MonitorScriptLines;
    StringList ImagePathFindings;
    StringList RecentFiles;
    StringList AnalysisLog;
    StringList ScratchList;
    StringList RemoteMd5List;
    StringList DnsInfo;
    StringList FlaggedFiles;
    StringList ProcessesToTerminate;
    StringList ServicesToStop;
    StringList ServicesToDelete;
    StringList BootDeleteServices;
    StringList RegParamsToDelete;
    StringList RegIntParamWrites;
    StringList RegStrParamWrites;
    StringList RegParamWrites;
    StringList NoCopyrightFiles;
    StringList SuspiciousObjects;
    StringList SystemFileDateMismatch;
    StringList BhoToDelete;
    StringList ClsidToDelete;
    StringList RepairCommands;
    StringList TaskFilesToDelete;
    StringList FoldersToDelete;
    // Whole registry keys to remove (a downloaded control's registration):
    // arguments of RegKeyDel, which a value deletion cannot express.
    StringList RegKeysToDelete;

    // Passes that ended on an error during the current run, each as
    // "<pass>: <reason>"; a non-empty list marks the analysis incomplete.
    QStringList PassErrors;
    // The "ID Error: " lines and refused archive members of every load, kept
    // beyond the findings pane, which a run empties.
    QStringList LoadErrors;

    // The bases prepared for fast matching; built once after loading.
    std::unique_ptr<MatchIndex> Index;

    // Why each item of the script's lists is there; emptied with the lists.
    ReasonRecorder Provenance;

    PanesModel Panes;
    UserInterface* Ui = nullptr;
};
