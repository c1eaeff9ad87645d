#pragma once

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class AnalysisSession;
class QAction;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTextCursor;
class QTextEdit;
class QThread;
class ScriptReasonsView;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class WindowUserInterface;

// The analyser's main window: three panes, the bottom panel with the run
// options, the menus and the status bar. It feeds the engine the consultant's
// files and options, runs the analysis off the window's thread and renders
// the panes model when the run ends; the consultant's commands edit the panes.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // appDir: the analyser's folder. files: reports named on the command line,
    // loaded when the window is first shown.
    // indexCacheFile: where the compiled image of the bases is kept; empty:
    // the bases are read from their files at every start.
    explicit TForm1(const QString& appDir, const QStringList& files = {}, QWidget* parent = nullptr,
        const QString& indexCacheFile = {});
    ~TForm1() override;

    AnalysisSession& Session() { return *m_session; }
    TForm2* TemplatesWindow() const { return Form2; }
    bool IsRunning() const { return m_runThread != nullptr; }

    // Loads files the way the open dialog and a drop do: each through the
    // engine's ReadFile, in order, off the window's thread like a run.
    void ReadFiles(const QStringList& paths);

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void CheckBox4Click();
    void LoadLogsClick();
    void TemplateAnswerClick();
    void ManagerBaseClick();
    void UpdateBaseClick();
    void AboutClick();
    void HelpClick();
    void FormResize();
    void DeleteStringClick();
    void FormatedFileCommandClick();
    void re2CopyClick();
    void re2SaveLogClick();
    void MenuClickUS();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPanes();
    void BuildBottomPanel();
    void BuildStatusBar();
    void BuildMainMenu();
    void BuildPopupMenus();
    void BuildOpenDialog();
    QTextEdit* MakePane(const char* name);
    QAction* AddAction(QMenu* menu, const char* name, const QString& caption, const QString& shortcut = QString());
    void AddEditingItems(QMenu* menu, QTextEdit* pane, const char* prefix, bool withDeleteString);
    void AddInsertItems(QMenu* menu, bool popup);
    void RefreshListUserScript();
    // Where the handlers for the bases live (TForm1Bases.cpp).
    void CreateBaseWindows();
    void ApplyUpdateBaseVisibility();

    void InsertIntoScript(const QString& text);
    void SetRunning(bool running);
    // Runs job on a thread of its own with the window's commands disabled,
    // then done on the window's thread.
    void RunInBackground(std::function<void()> job, std::function<void()> done);
    void JobFinished();
    void LoadFinished(int findingsBefore);
    void RenderPanes();
    void RenderFindings(int from);
    void AppendFindings(QTextCursor& cursor, int from);
    void RenderStatus();
    void OnProgress(int position, int maximum);
    void ReadDroppedUrls(const QList<QUrl>& urls);
    int Px(int pixels) const;

    QString m_appDir;
    QStringList m_commandLineFiles;
    bool m_shownOnce = false;
    bool m_closeAfterRun = false;
    QStringList m_jobErrors; // exceptions that escaped the engine during a job
    std::function<void()> m_jobDone;
    WindowUserInterface* m_ui = nullptr;
    std::unique_ptr<AnalysisSession> m_session;
    QThread* m_runThread = nullptr;

    QTextEdit* RichEdit1 = nullptr;
    QTextEdit* RichEdit2 = nullptr;
    QTextEdit* RichEdit3 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QWidget* Panel1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    std::array<QLabel*, 9> StatusPanels {};
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    ScriptReasonsView* ScriptReasons = nullptr; // why the line under the caret is there
    QMenu* PopupMenu2 = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QMenu* ManagerBaseMenu = nullptr;
    QAction* AboutAction = nullptr;
    QAction* UpdateBase = nullptr;
    QFileDialog* OpenDialog1 = nullptr;

    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr; // base manager, created by CreateBaseWindows
    TForm4* Form4 = nullptr;
    TForm5* Form5 = nullptr; // base update, created by CreateBaseWindows
};
