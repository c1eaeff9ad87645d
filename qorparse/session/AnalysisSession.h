#pragma once

#include "common/StringList.h"
#include "qorparse/bases/KnowledgeBase.h"
#include "qorparse/session/LoadedReport.h"
#include "qorparse/session/PanesModel.h"
#include "qorparse/session/ReasonRecorder.h"
#include "qorparse/session/RunState.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The analyser as a window sees it, for the window's whole life: the shared
// knowledge bases, the loaded report with its header facts, the run state,
// the options of the bottom panel and the panes. The three lifetimes are
// their own types; this one ties them together under the names the passes
// and handlers use.
class AnalysisSession : public LoadedReport, public RunState {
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

    // The run's named lists (the bases are KnowledgeBase's).
    using NamedList = RunState::NamedList;
    static const std::vector<NamedList>& namedLists() { return RunState::namedLists(); }

    // Folders and texts.
    QString AppDir; // with a trailing '/'
    // Where FormCreate keeps the compiled image of the bases; empty: the
    // bases are read and prepared from their files every time.
    QString IndexCacheFile;
    QString HelpDir;
    QString ScriptDir;
    QString FileInfectionText;
    QString KidoInfectionText;
    QString LinkInfectionText;
    QString CurrentQorVersion;

    // Options of the check boxes and the bottom panel.
    bool SearchTempServices = true;
    bool SearchMd5 = true;
    bool SearchRecentFiles = true;
    int DayCount = 30; // "30", "60" or "90"
    int PidControlCount = 3; // "1".."20" or "1000"

    // The bases every run reads; never null, replaced as a whole when the
    // bases are loaded again.
    std::shared_ptr<const KnowledgeBase> Bases;

    // Why each item of the script's lists is there; emptied with the lists.
    ReasonRecorder Provenance;

    PanesModel Panes;
    UserInterface* Ui = nullptr;
};
