#pragma once

#include "common/TextFile.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>

class CommandHelp;
class CommandListBox;
class QAction;
class QFileDialog;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;
class QorScriptLexer;
class QuietCheck;
class ScriptEditor;
class TAddCmdDLG;
class TTranslate;
class TVSEData;
namespace qorcheck {
class ScriptChecker;
struct CheckResult;
}

// Where the main window finds its files: the command line (without the
// program name), the program file (its .ini and .loc lie beside it) and the
// data folder holding Base/, Profile/ and Template/.
struct TMainSetup {
    QStringList arguments;
    QString programPath;
    QString dataFolder;

    // The running program's: the data folder as Localisation::EditorDataFolder
    // finds it (beside the program, or ../data in the build tree), else the
    // installed ../share/qor_se/data.
    static TMainSetup FromApplication();
};

// The editor's main window: the script pane mmSyntax, the toolbar,
// the help pane under the caret, the command list lbCmdList, the menus, the
// status bar and the two timers. It owns the translator, the catalogue and the
// syntax checker; the dialogs read them through the accessors below.
class TMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TMain(const TMainSetup& setup, QWidget* parent = nullptr);
    ~TMain() override;

    // The file Save writes to; setting it sets the caption.
    void SetLastSaveName(const QString& name);
    QString LastSaveName() const { return m_lastSaveName; }
    QString LastInsertedText() const { return m_lastInsertedText; }
    QString HelpWord() const { return m_helpWord; }

    // The script pane's whole text; setScriptText replaces it (undoable,
    // line breaks made CR LF) and leaves LastSaveName alone.
    QString scriptText() const;
    void setScriptText(const QString& text);

    TTranslate& translator() { return *m_translator; }
    const TVSEData& catalogue() const { return *m_catalogue; }
    ScriptEditor* scriptPane() const { return mmSyntax; }
    const TMainSetup& setup() const { return m_setup; }
    // The editor's settings file (EditorIniFile), or a file in the user's
    // configuration folder when the program's folder is not writable.
    QString EditorIniPath() const;
    // The encoding Save writes in (the one the script was read in; a new
    // script: the ANSI code page).
    TextFile::Encoding ScriptEncoding() const { return m_encoding; }

    // Plain text on the clipboard (the Windows clipboard formats
    // have no counterpart here).
    static void CopyTextToClipboard(const QString& text);

    // The first status bar panel (messages expire with Timer2).
    void ShowStatus(const QString& text);
    QString StatusText() const;

    // Loads a script into the pane; false (and nothing changed) on failure,
    // with the untranslated reason in *error.
    bool LoadScript(const QString& path, QString* error);
    // The documentation address for HelpWord (empty when there is none).
    QString WebHelpUrl() const;

public slots:
    void Timer1Timer();
    void Timer2Timer();
    void mbAddCmdClick();
    void mbChkSynClick();
    void mmOpenClick();
    void mmSaveClick();
    void mmClearClick();
    void mmExitClick();
    void sbWebHelpClick();
    void pmCopyClick();
    void pmCutClick();
    void pmPasteClick();
    void pmSelectAllClick();
    void OpenCmdList();

    // Bodies in TMainDialogs.cpp (the wizards, templates, about and file type).
    void mbScriptWizardClick();
    void mbGenerateTxtClick();
    void mmFromTemplateClick();
    void mmAboutClick();
    void mmAddRegClick();
    void mmDelRegClick();

private:
    void buildWindow();
    void buildMenus();
    void loadLanguage();
    void loadCatalogue();
    void openStartupFile();
    QAction* addItem(QMenu* menu, const char* name, const char* key, const QKeySequence& shortcut);
    void mmSyntaxKeyDown(QKeyEvent* e, bool* handled);
    void cmdListAccept();
    void hideCmdList();
    void quietCheckDone(const qorcheck::CheckResult& result);
    QString checkMessage(const qorcheck::CheckResult& result) const;
    bool saveTo(const QString& path);
    void showEncoding();
    void showCaret();
    // The pane now holds a new script (cleared, from the wizard or a template).
    void startNewScript();

    TMainSetup m_setup;
    QString m_lastSaveName;
    QString m_lastInsertedText;
    QString m_helpWord;
    QString m_lastStatusSeen;
    QString m_cmdPrefix;
    QString m_startupFile;
    TextFile::Encoding m_encoding = TextFile::Encoding::Ansi;

    std::unique_ptr<TTranslate> m_translator;
    std::unique_ptr<TVSEData> m_catalogue;
    std::unique_ptr<CommandHelp> m_help;
    std::shared_ptr<const qorcheck::ScriptChecker> m_checker;

    // Controls, named as the design names them.
    QWidget* Panel1 = nullptr;
    QPushButton* mbScriptWizard = nullptr;
    QPushButton* mbAddCmd = nullptr;
    QPushButton* mbChkSyn = nullptr;
    QPushButton* mbGenerateTxt = nullptr;
    ScriptEditor* mmSyntax = nullptr;
    QorScriptLexer* m_lexer = nullptr;
    CommandListBox* lbCmdList = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QPlainTextEdit* mmHelp = nullptr;
    QToolButton* sbWebHelp = nullptr;
    QLabel* m_panels[3] = {};
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* m_quietTimer = nullptr;
    QuietCheck* m_quiet = nullptr;
    QFileDialog* OpenDialog = nullptr;
    QFileDialog* SaveDialog = nullptr;
    QMenu* pmSynmemo = nullptr;
    TAddCmdDLG* m_addCmd = nullptr;
};
