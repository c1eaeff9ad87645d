#include "qor_se/ui/TMain.h"

#include "common/IniFile.h"
#include "qor_se/catalogue/TVSEData.h"
#include "qor_se/check/ScriptChecker.h"
#include "qor_se/i18n/Localisation.h"
#include "qor_se/i18n/TTranslate.h"
#include "qor_se/i18n/TextKeys.h"
#include "qor_se/ui/CommandHelp.h"
#include "qor_se/ui/CommandListBox.h"
#include "qor_se/ui/FormTranslation.h"
#include "qor_se/ui/LocalizedMessageDlg.h"
#include "qor_se/ui/QorScriptLexer.h"
#include "qor_se/ui/QuietCheck.h"
#include "qor_se/ui/ScriptEditor.h"
#include "qor_se/ui/ScriptFile.h"
#include "qor_se/ui/TAddCmdDLG.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kDefaultWebHelpBase = QStringLiteral("https://qor-tool.example");
// Description and pattern pairs, translated with the form.
const QString kFileFilter
    = QLatin1String(TextKey::ScriptFilesFilter) + QStringLiteral("|*.qor|") + QLatin1String(TextKey::TextFilesFilter);

// Returns the widget it was given, so a member can be created, named and assigned in one
// expression.
template <typename W> W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// A dialog filter in the form ("description|patterns|description|patterns") as Qt's name filters.
QStringList qtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Takes the parts in pairs and drops a description that has no pattern. "Scripts|*.qor;*.txt"
    // gives "Scripts (*.qor *.txt)", since Qt separates patterns by spaces; "Scripts
    // (*.qor)|*.qor" already shows its pattern and stays as it is.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString desc = parts.at(i);
        out << (desc.contains(QLatin1Char('(') + patterns + QLatin1Char(')'))
                ? desc
                : desc + QLatin1String(" (") + patterns + QLatin1Char(')'));
    }
    return out;
}

// Decides how far OpenCmdList walks back from the caret. Letters of any alphabet count, not only
// Latin ones.
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The short label of the encoding panel. Ansi is shown as the number of the code page in force, so
// the label depends on ansiCodePage and not on the enumeration alone.
QString encodingName(TextFile::Encoding e)
{
    switch (e) {
    case TextFile::Encoding::Ansi:
        return ansiCodePage() == CodePage::Cp866 ? QStringLiteral("866") : QStringLiteral("1251");
    case TextFile::Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case TextFile::Encoding::Utf8Bom:
        return QStringLiteral("UTF-8 BOM");
    case TextFile::Encoding::Utf16LE:
        return QStringLiteral("UTF-16LE");
    case TextFile::Encoding::Utf16BE:
        return QStringLiteral("UTF-16BE");
    }
    // Reached only by a value outside the enumeration; the panel is then blank.
    return QString();
}

} // namespace

// Collects what the constructor needs from the running application, so that a window can also be
// built from a setup filled in by hand. The program's own name is cut from the arguments, which
// makes the first one the startup file.
TMainSetup TMainSetup::FromApplication()
{
    TMainSetup s;
    s.arguments = QCoreApplication::arguments().mid(1);
    s.programPath = QCoreApplication::applicationFilePath();
    const QString programDir = QCoreApplication::applicationDirPath();
    s.dataFolder = Localisation::EditorDataFolder(programDir);
    // Installed: bin/qor_se and share/qor_se/data.
    const QString installed = QDir(programDir).absoluteFilePath(QStringLiteral("../share/qor_se/data"));
    // The folder beside the program wins when it has a Base folder. The installed layout is taken
    // only if it really has one, so with neither present the first path stays.
    if (!QDir(s.dataFolder).exists(QStringLiteral("Base")) && QDir(installed).exists(QStringLiteral("Base")))
        s.dataFolder = QDir::cleanPath(installed);
    return s;
}

// An empty dataFolder is derived from the program path, so a setup has to name at least one of the
// two.
TMain::TMain(const TMainSetup& setup, QWidget* parent)
    : QMainWindow(parent)
    , m_setup(setup)
{
    if (m_setup.dataFolder.isEmpty())
        m_setup.dataFolder = Localisation::EditorDataFolder(QFileInfo(m_setup.programPath).absolutePath());

    // FormCreate, in the documented order.
    loadLanguage();
    // The order matters. The language is loaded first because buildWindow already translates the
    // file filter, and buildMenus connects to mmSyntax, which buildWindow creates. TranslateForm
    // needs the finished form, and loadCatalogue fills the lexer and the list made before; its
    // dialog translates itself.
    buildWindow();
    buildMenus();
    SetLastSaveName(QString());
    TranslateForm(this);
    loadCatalogue();

    const QScreen* screen = QGuiApplication::primaryScreen();
    resize(729, 640);
    if (screen) {
        const QRect area = screen->availableGeometry();
        // Subtracts half the window's size from the middle of the free screen area, so the window
        // and not its corner is centred.
        move(area.center() - rect().center());
        if (screen->geometry().width() < 650)
            setMinimumSize(screen->geometry().width() - 10, screen->geometry().height() - 10);
    }
    openStartupFile();
    // The panels are filled here as well as from the handlers, because without a startup file
    // nothing would have written the encoding yet.
    showEncoding();
    showCaret();
    // Fills the help pane at once instead of after the first 200 ms tick.
    Timer1Timer();
}

TMain::~TMain()
{
    delete m_quiet; // waits for a running quiet check before the checker goes
    // The lambdas in buildWindow test this pointer, so a text change or timer that comes during
    // teardown finds null and does nothing.
    m_quiet = nullptr;
    // The current translator is a shared pointer to an object this window owns. It is cleared only
    // if it is still ours, so that a translator set by someone else survives.
    if (TTranslate::current() == m_translator.get())
        TTranslate::setCurrent(nullptr);
}

// Must run before the first TranslateText of the window. The choice is made from the arguments,
// the locale settings file and the system language, then applied, and its code selects the texts
// loaded from the Base folder.
void TMain::loadLanguage()
{
    const IniFile localeIni(Localisation::LocaleIniFile(m_setup.programPath));
    const Localisation::LanguageChoice choice
        = Localisation::ChooseLanguage(m_setup.arguments, localeIni, Localisation::SystemLocaleLanguageId());
    Localisation::ApplyChoice(choice);
    m_translator
        = std::make_unique<TTranslate>(QDir(m_setup.dataFolder).filePath(QStringLiteral("Base")) + QLatin1Char('/'));
    m_translator->LoadLanguage(choice.code);
    TTranslate::setCurrent(m_translator.get());
}

// Creates the widgets and their connections, but nothing that needs the catalogue; m_checker,
// m_quiet and m_help follow in loadCatalogue, which is why handlers connected here test for null.
void TMain::buildWindow()
{
    setObjectName(QStringLiteral("Main"));
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setStyleHint(QFont::SansSerif);
    formFont.setPixelSize(13);
    setFont(formFont);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    Panel1 = named(new QWidget(central), "Panel1");
    Panel1->setFixedHeight(36);
    auto* toolbar = new QHBoxLayout(Panel1);
    toolbar->setContentsMargins(2, 2, 2, 2);
    toolbar->setSpacing(2);
    auto button = [&](const char* name, const char* key, int width, QStyle::StandardPixmap glyph) {
        auto* b = named(new QPushButton(QLatin1String(key), Panel1), name);
        b->setFixedWidth(width);
        b->setIcon(style()->standardIcon(glyph));
        // A click must not take the focus from the script pane, where the user goes on typing.
        b->setFocusPolicy(Qt::NoFocus);
        toolbar->addWidget(b);
        return b;
    };
    mbScriptWizard = button("mbScriptWizard", TextKey::ScriptWizard, 169, QStyle::SP_FileDialogNewFolder);
    mbAddCmd = button("mbAddCmd", TextKey::AddCommand, 161, QStyle::SP_FileDialogDetailedView);
    mbChkSyn = button("mbChkSyn", TextKey::CheckSyntax, 179, QStyle::SP_DialogApplyButton);
    mbGenerateTxt = button("mbGenerateTxt", TextKey::ForumText, 161, QStyle::SP_FileDialogContentsView);
    toolbar->addStretch(1);
    connect(mbScriptWizard, &QPushButton::clicked, this, &TMain::mbScriptWizardClick);
    connect(mbAddCmd, &QPushButton::clicked, this, &TMain::mbAddCmdClick);
    connect(mbChkSyn, &QPushButton::clicked, this, &TMain::mbChkSynClick);
    connect(mbGenerateTxt, &QPushButton::clicked, this, &TMain::mbGenerateTxtClick);
    layout->addWidget(Panel1);

    mmSyntax = named(new ScriptEditor(central), "mmSyntax");
    // The pane as parent owns the lexer; setLexer alone does not take ownership. The member is
    // kept because loadCatalogue hands over the command names later.
    m_lexer = new QorScriptLexer(mmSyntax);
    mmSyntax->setLexer(m_lexer);
    // Turns off the pane's built-in menu and makes it emit a signal instead, which buildMenus
    // answers with pmSynmemo.
    mmSyntax->setContextMenuPolicy(Qt::CustomContextMenu);
    // Without this list the menu shortcuts would take keys such as Ctrl+C before the pane sees
    // them. The list must match the branches of mmSyntaxKeyDown. Keypad Enter is listed with its
    // keypad modifier because Qt reports it that way.
    mmSyntax->SetWindowKeys(
        { QKeyCombination(Qt::ControlModifier, Qt::Key_Space), QKeyCombination(Qt::ControlModifier, Qt::Key_Return),
            QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter),
            QKeyCombination(Qt::ControlModifier, Qt::Key_Delete), QKeyCombination(Qt::ControlModifier, Qt::Key_Insert),
            QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert), QKeyCombination(Qt::ControlModifier, Qt::Key_C),
            QKeyCombination(Qt::ControlModifier, Qt::Key_V), QKeyCombination(Qt::ControlModifier, Qt::Key_A) });
    connect(mmSyntax, &ScriptEditor::keyDown, this, &TMain::mmSyntaxKeyDown);
    connect(mmSyntax, &ScriptEditor::cursorPositionChanged, this, &TMain::showCaret);
    layout->addWidget(mmSyntax, 1);

    // The list stands in the same layout as the pane with the same stretch. One of them is hidden
    // at a time, so the list appears in the pane's place.
    lbCmdList = named(new CommandListBox(central), "lbCmdList");
    lbCmdList->hide();
    connect(lbCmdList, &CommandListBox::accepted, this, &TMain::cmdListAccept);
    // Cancelling gives the focus back to the pane, whereas the left signal only hides the list and
    // leaves the focus where it is.
    connect(lbCmdList, &CommandListBox::cancelled, this, [this] {
        hideCmdList();
        mmSyntax->setFocus();
    });
    connect(lbCmdList, &CommandListBox::left, this, &TMain::hideCmdList);
    layout->addWidget(lbCmdList, 1);

    GroupBox1
        = named(new QGroupBox(QStringLiteral(" %1 ").arg(QLatin1String(TextKey::CommandHelp)), central), "GroupBox1");
    GroupBox1->setFixedHeight(105);
    auto* helpLayout = new QHBoxLayout(GroupBox1);
    helpLayout->setContentsMargins(4, 2, 4, 4);
    mmHelp = named(new QPlainTextEdit(GroupBox1), "mmHelp");
    mmHelp->setReadOnly(true);
    mmHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sbWebHelp = named(new QToolButton(GroupBox1), "sbWebHelp");
    sbWebHelp->setToolTip(QLatin1String(TextKey::OpenWebHelp));
    sbWebHelp->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion)); // the disabled glyph comes from the icon
    sbWebHelp->setAutoRaise(true);
    // Stays disabled until Timer1Timer finds a known command at the caret.
    sbWebHelp->setEnabled(false);
    connect(sbWebHelp, &QToolButton::clicked, this, &TMain::sbWebHelpClick);
    helpLayout->addWidget(mmHelp, 1);
    helpLayout->addWidget(sbWebHelp, 0, Qt::AlignTop);
    layout->addWidget(GroupBox1);

    auto* status = named(new QStatusBar(this), "StatusBar1");
    const int widths[3] = { 500, 100, 50 };
    // Panel 0 holds messages and takes the spare width, panel 1 the caret position and panel 2 the
    // encoding. The last two are permanent widgets of fixed width, so a long message cannot push
    // them about.
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(status);
        m_panels[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        if (i == 0) {
            m_panels[i]->setMinimumWidth(100);
            status->addWidget(m_panels[i], 1);
        }
        else {
            m_panels[i]->setFixedWidth(widths[i]);
            status->addPermanentWidget(m_panels[i]);
        }
    }
    setStatusBar(status);

    Timer1 = named(new QTimer(this), "Timer1");
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &TMain::Timer1Timer);
    Timer1->start();
    Timer2 = named(new QTimer(this), "Timer2");
    Timer2->setInterval(2000);
    connect(Timer2, &QTimer::timeout, this, &TMain::Timer2Timer);
    Timer2->start();
    m_quietTimer = named(new QTimer(this), "QuietCheckTimer");
    m_quietTimer->setInterval(500);
    m_quietTimer->setSingleShot(true);
    // Each change voids the check under way, whose result would belong to an older text, and
    // restarts the single-shot timer. With changes at 0, 300 and 600 ms the check starts once, at
    // 1100 ms.
    connect(mmSyntax, &ScriptEditor::textChanged, this, [this] {
        if (m_quiet)
            m_quiet->Invalidate();
        m_quietTimer->start();
    });
    connect(m_quietTimer, &QTimer::timeout, this, [this] {
        if (m_quiet)
            m_quiet->Start(mmSyntax->ScriptText());
    });

    // The filter is translated as one string before it is split, since some of its parts are still
    // text keys at this point.
    const QStringList filters = qtNameFilters(TranslateText(kFileFilter));
    // Both dialogs live as long as the window and are reused, so each keeps its state between
    // calls.
    OpenDialog = named(new QFileDialog(this), "OpenDialog");
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    SaveDialog = named(new QFileDialog(this), "SaveDialog");
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);
    for (QFileDialog* d : { OpenDialog, SaveDialog }) {
        d->setNameFilters(filters);
        // A name typed without an extension gets one: "a" is saved as "a.txt".
        d->setDefaultSuffix(QStringLiteral("txt"));
    }
}

// The menu owns the action. It is returned so that the caller can connect it, and an empty
// shortcut leaves it without a key.
QAction* TMain::addItem(QMenu* menu, const char* name, const char* key, const QKeySequence& shortcut)
{
    QAction* a = menu->addAction(QLatin1String(key));
    a->setObjectName(QLatin1String(name));
    a->setShortcut(shortcut);
    return a;
}

// Needs mmSyntax to exist. Menu items use the same slots as the toolbar buttons and pane keys, so
// a command behaves alike from each place; Undo alone goes straight to the pane.
void TMain::buildMenus()
{
    QMenuBar* bar = named(new QMenuBar(this), "MainMenu1");
    setMenuBar(bar);
    auto menu = [&](const char* name, const char* key) {
        QMenu* m = named(new QMenu(QLatin1String(key), bar), name);
        bar->addMenu(m);
        return m;
    };
    const QKeySequence none;
    QMenu* mmFile = menu("mmFile", TextKey::File);
    connect(addItem(mmFile, "mmClear", TextKey::NewScript, none), &QAction::triggered, this, &TMain::mmClearClick);
    connect(addItem(mmFile, "mmScriptWizard", TextKey::ScriptWizard, none), &QAction::triggered, this,
        &TMain::mbScriptWizardClick);
    connect(addItem(mmFile, "mmFromTemplate", TextKey::NewFromTemplate, none), &QAction::triggered, this,
        &TMain::mmFromTemplateClick);
    connect(addItem(mmFile, "mmOpen", TextKey::Open, none), &QAction::triggered, this, &TMain::mmOpenClick);
    connect(addItem(mmFile, "mmSave", TextKey::Save, QKeySequence(Qt::CTRL | Qt::Key_S)), &QAction::triggered, this,
        &TMain::mmSaveClick);
    connect(addItem(mmFile, "mmAddReg", TextKey::AssociateQorFiles, none), &QAction::triggered, this,
        &TMain::mmAddRegClick);
    connect(addItem(mmFile, "mmDelReg", TextKey::RemoveQorAssociation, none), &QAction::triggered, this,
        &TMain::mmDelRegClick);
    connect(addItem(mmFile, "mmExit", TextKey::Exit, none), &QAction::triggered, this, &TMain::mmExitClick);

    QMenu* mmEdit = menu("mmEdit", TextKey::Edit);
    connect(addItem(mmEdit, "mmUndo", TextKey::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z)), &QAction::triggered, mmSyntax,
        &QsciScintilla::undo);
    connect(addItem(mmEdit, "mmCopyToClipboard", TextKey::Copy, QKeySequence(Qt::CTRL | Qt::Key_C)),
        &QAction::triggered, this, &TMain::pmCopyClick);
    connect(addItem(mmEdit, "N12", TextKey::Cut, QKeySequence(Qt::CTRL | Qt::Key_X)), &QAction::triggered, this,
        &TMain::pmCutClick);
    connect(addItem(mmEdit, "mmPasteFromClipboard", TextKey::Paste, QKeySequence(Qt::CTRL | Qt::Key_V)),
        &QAction::triggered, this, &TMain::pmPasteClick);
    // Selecting all is what the item says, so it does that.
    connect(addItem(mmEdit, "mmSelectAll", TextKey::SelectAll, QKeySequence(Qt::CTRL | Qt::Key_A)), &QAction::triggered,
        this, &TMain::pmSelectAllClick);

    QMenu* mmService = menu("mmService", TextKey::Tools);
    connect(addItem(mmService, "mmAddCmd", TextKey::AddCommand, QKeySequence(Qt::CTRL | Qt::Key_Return)),
        &QAction::triggered, this, &TMain::mbAddCmdClick);
    connect(addItem(mmService, "mmChkSyn", TextKey::CheckSyntax, QKeySequence(Qt::Key_F9)), &QAction::triggered, this,
        &TMain::mbChkSynClick);
    connect(addItem(mmService, "mmGenerateTxt", TextKey::ForumText, none), &QAction::triggered, this,
        &TMain::mbGenerateTxtClick);

    QMenu* mmHlp = menu("mmHlp", TextKey::Help);
    connect(addItem(mmHlp, "mmAbout", TextKey::About, none), &QAction::triggered, this, &TMain::mmAboutClick);

    pmSynmemo = named(new QMenu(this), "pmSynmemo");
    connect(addItem(pmSynmemo, "pmCopy", TextKey::Copy, QKeySequence(Qt::CTRL | Qt::Key_C)), &QAction::triggered, this,
        &TMain::pmCopyClick);
    connect(addItem(pmSynmemo, "pmCut", TextKey::Cut, none), &QAction::triggered, this, &TMain::pmCutClick);
    connect(addItem(pmSynmemo, "pmPaste", TextKey::Paste, QKeySequence(Qt::CTRL | Qt::Key_V)), &QAction::triggered,
        this, &TMain::pmPasteClick);
    pmSynmemo->addSeparator()->setObjectName(QStringLiteral("N1"));
    connect(addItem(pmSynmemo, "pmSelectALL", TextKey::SelectAll, QKeySequence(Qt::CTRL | Qt::Key_A)),
        &QAction::triggered, this, &TMain::pmSelectAllClick);
    // The context menu's shortcuts are shown only; the pane claims those keys (mmSyntaxKeyDown).
    for (QAction* a : pmSynmemo->actions())
        a->setShortcutContext(Qt::WidgetShortcut);
    // popup expects screen coordinates, and unlike exec it returns at once, so the timers keep
    // running as usual.
    connect(mmSyntax, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { pmSynmemo->popup(mmSyntax->mapToGlobal(at)); });
}

// Reads the catalogue once and passes it on to the help, the checker, the lexer, the command list
// and the add-command dialog. The help and the dialog are given the catalogue object itself, so it
// must not be replaced while they exist.
void TMain::loadCatalogue()
{
    m_catalogue
        = std::make_unique<TVSEData>(QDir(m_setup.dataFolder).filePath(QStringLiteral("Base")) + QLatin1Char('/'));
    m_catalogue->LoadCatalogue(); // a missing or damaged catalogue leaves it empty
    m_help = std::make_unique<CommandHelp>(*m_catalogue);

    QList<qorcheck::DeclaredCommand> declared;
    QSet<QString> names;
    for (const TQORCmdDescr& c : m_catalogue->commands()) {
        declared << qorcheck::DeclaredCommand { c.name, int(c.kind), c.declaration };
        // Lower case makes the set independent of how the catalogue spells a name, and names that
        // differ only in case become one entry.
        names.insert(c.name.toLower());
    }
    // Shared because the window checks with it directly and the quiet check uses the same object;
    // const, so that neither can alter it.
    m_checker = std::make_shared<const qorcheck::ScriptChecker>(declared);
    m_quiet = new QuietCheck(m_checker, this);
    connect(m_quiet, &QuietCheck::Finished, this, &TMain::quietCheckDone);
    m_lexer->setCommandNames(names);

    // Passes all indexes, because the command list does its own narrowing by prefix.
    QList<int> all;
    for (int i = 0; i < m_catalogue->commands().size(); ++i)
        all << i;
    lbCmdList->SetEntries(m_catalogue->SortedListEntries(all));

    m_addCmd = new TAddCmdDLG(*m_catalogue, EditorIniPath(), this);
}

void TMain::openStartupFile()
{
    // The first parameter, when it names an existing file, is loaded and
    // LastSaveName stays empty; the name is kept to preset the save dialog. A
    // file that cannot be read is passed over without a word; only a refusal
    // (too large, binary) is worth a status message, as the user may wonder
    // why the script is missing.
    if (m_setup.arguments.isEmpty() || !QFileInfo(m_setup.arguments.first()).isFile())
        return;
    QString error;
    if (LoadScript(m_setup.arguments.first(), &error))
        m_startupFile = QFileInfo(m_setup.arguments.first()).absoluteFilePath();
    else if (ScriptFile::IsRefusal(error))
        ShowStatus(TranslateText(error).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

// Settings go beside the program when that folder can be written to, and otherwise under the same
// file name in the user's configuration folder, which is created on demand. The test is made on
// each call and looks at the folder, as the file itself may not exist yet.
QString TMain::EditorIniPath() const
{
    const QString beside = Localisation::EditorIniFile(m_setup.programPath);
    const QFileInfo dir(QFileInfo(beside).absolutePath());
    if (dir.isWritable())
        return beside;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    return QDir(config).filePath(QFileInfo(beside).fileName());
}

// The single place that changes the save target, so that name and caption agree. An empty name
// means the text has no target yet, which makes mmSaveClick ask for one.
void TMain::SetLastSaveName(const QString& name)
{
    m_lastSaveName = name;
    const QString title = TranslateText(QLatin1String(TextKey::ProgramTitle));
    setWindowTitle(name.isEmpty() ? title : title + QLatin1String(" [") + name + QLatin1Char(']'));
}

QString TMain::scriptText() const
{
    return mmSyntax->ScriptText();
}

void TMain::setScriptText(const QString& text)
{
    mmSyntax->SetScriptText(text);
}

void TMain::CopyTextToClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

// The message needs no removal by the caller; Timer2Timer clears it.
void TMain::ShowStatus(const QString& text)
{
    m_panels[0]->setText(text);
}

QString TMain::StatusText() const
{
    return m_panels[0]->text();
}

// Uses the units of the syntax check, so the numbers can be compared with the "[line,column]" of
// an error message.
void TMain::showCaret()
{
    int line = 0, column = 0;
    mmSyntax->CaretLineColumn(&line, &column);
    m_panels[1]->setText(QStringLiteral("%1: %2").arg(line).arg(column));
}

void TMain::showEncoding()
{
    m_panels[2]->setText(encodingName(m_encoding));
}

// Help pane, every 200 ms.
void TMain::Timer1Timer()
{
    // Null until loadCatalogue has created it.
    if (!m_help)
        return;
    QString line;
    int index = 0;
    mmSyntax->CaretLine(&line, &index);
    const QString word = CommandHelp::WordAt(line, index);
    int command = -1;
    QString text = TranslateText(m_help->HelpText(word, &command));
    // toPlainText returns "\n" breaks. With "\r\n" left in, the comparison below would differ on
    // each tick and the pane would be rewritten five times a second.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The word is kept only if it names a command. WebHelpUrl takes an empty word as "no page", so
    // word and button state are set together.
    m_helpWord = command >= 0 ? word : QString();
    sbWebHelp->setEnabled(command >= 0);
    // Rewriting an unchanged text would only reset the reader's scrolling and selection.
    if (mmHelp->toPlainText() != text)
        mmHelp->setPlainText(text);
}

// Status messages live between two and four seconds.
void TMain::Timer2Timer()
{
    // A tick that finds a new message only remembers it, and the next tick that finds it unchanged
    // clears it. A message set 1.5 s after a tick is noted at 2 s and cleared at 4 s, having been
    // visible for 2.5 s.
    const QString text = m_panels[0]->text();
    if (text != m_lastStatusSeen)
        m_lastStatusSeen = text;
    else
        m_panels[0]->clear();
}

// Joins the base address, a folder for the language and the page of the command. RU uses the
// folder without a suffix; another language appends its code in lower case, so EN leads to
// "qor_doc_en".
QString TMain::WebHelpUrl() const
{
    if (m_helpWord.isEmpty())
        return QString();
    // Read anew on each request, so an edited WebHelpBase works without a restart; a missing entry
    // gives the default.
    const IniFile ini(EditorIniPath());
    QString base = ini.readString(QStringLiteral("Help"), QStringLiteral("WebHelpBase"), kDefaultWebHelpBase);
    // The path starts with a slash of its own, so trailing slashes of a configured base are cut to
    // avoid doubling them.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QString lang = Localisation::CurrentLanguage();
    const QString path = lang.toUpper() == QLatin1String("RU")
        ? QStringLiteral("/secur/qor_doc/index.html?")
        : QStringLiteral("/secur/qor_doc_") + lang.toLower() + QStringLiteral("/index.html?");
    return base + path + QStringLiteral("script_") + m_helpWord + QStringLiteral(".htm");
}

void TMain::sbWebHelpClick()
{
    const QString url = WebHelpUrl();
    if (!url.isEmpty())
        QDesktopServices::openUrl(QUrl(url));
}

// Receives each key before the pane does and reports whether it was used. Handled starts as true
// and only the final else resets it, so a new branch needs no statement of its own; its key must
// also go into SetWindowKeys if a menu shortcut has it.
void TMain::mmSyntaxKeyDown(QKeyEvent* e, bool* handled)
{
    // Keypad keys carry an extra modifier. Without removing it, the exact comparisons below would
    // miss Ctrl with the keypad's Enter, Insert or Delete.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const int key = e->key();
    *handled = true;
    if (mods == Qt::ControlModifier && key == Qt::Key_Space)
        OpenCmdList();
    else if (mods == Qt::ControlModifier && (key == Qt::Key_Return || key == Qt::Key_Enter))
        mbAddCmd->click();
    else if (mods == Qt::ControlModifier && key == Qt::Key_Delete)
        pmCutClick();
    else if ((mods == Qt::ControlModifier && key == Qt::Key_Insert)
        || (mods == Qt::ControlModifier && key == Qt::Key_C))
        pmCopyClick();
    else if ((mods == Qt::ShiftModifier && key == Qt::Key_Insert) || (mods == Qt::ControlModifier && key == Qt::Key_V))
        pmPasteClick();
    else if (mods == Qt::ControlModifier && key == Qt::Key_A)
        pmSelectAllClick();
    else
        *handled = false;
}

// Without a selection the clipboard keeps what it holds.
void TMain::pmCopyClick()
{
    if (mmSyntax->hasSelectedText())
        CopyTextToClipboard(mmSyntax->selectedText());
}

void TMain::pmCutClick()
{
    if (!mmSyntax->hasSelectedText())
        return;
    // The copy must come first, because removing the selection also removes what selectedText
    // returns.
    CopyTextToClipboard(mmSyntax->selectedText());
    mmSyntax->removeSelectedText();
}

void TMain::pmPasteClick()
{
    mmSyntax->paste();
}

void TMain::pmSelectAllClick()
{
    mmSyntax->selectAll(true);
}

// Command list (Ctrl+Space): narrowed to the word typed before the caret.
void TMain::OpenCmdList()
{
    QString line;
    int index = 0;
    mmSyntax->CaretLine(&line, &index);
    // Walks back over identifier characters to the start of the typed word. For "  ab_1" with the
    // caret at 6, from stops at 2 and the prefix is "ab_1"; after a space the prefix is empty.
    int from = index;
    while (from > 0 && isIdentChar(line.at(from - 1)))
        --from;
    // Kept as a member because cmdListAccept needs its length to replace exactly the typed part.
    m_cmdPrefix = line.mid(from, index - from);
    lbCmdList->SetPrefix(m_cmdPrefix);
    lbCmdList->show();
    mmSyntax->hide();
    // The focus is set after the pane is hidden, since hiding a focused widget makes Qt move the
    // focus on by itself.
    lbCmdList->setFocus();
    lbCmdList->repaint();
}

// Does nothing when the list is already hidden, so handlers can call it first without asking.
void TMain::hideCmdList()
{
    if (lbCmdList->isHidden())
        return;
    lbCmdList->hide();
    mmSyntax->show();
}

void TMain::cmdListAccept()
{
    // Read before the list is hidden, so the choice cannot be affected by the change of view.
    const int index = lbCmdList->SelectedCommand();
    hideCmdList();
    // With nothing to take (no entry matches) nothing is inserted, rather than whatever the clipboard holds.
    if (index >= 0) {
        // Built without a comment and trimmed, because the call goes into the middle of a line and
        // must not bring a line break at its end.
        const QString call = m_catalogue->BuildCallText(index, false).trimmed();
        m_lastInsertedText = call;
        CopyTextToClipboard(call);
        // Selecting the typed prefix lets the paste replace it. With "Get" typed, the three
        // characters before the caret give way to the full call; an empty prefix selects nothing
        // and the call is simply inserted. The call stays on the clipboard afterwards.
        mmSyntax->SelectBeforeCaret(int(m_cmdPrefix.size()));
        mmSyntax->paste();
    }
    mmSyntax->setFocus();
}

// The pane is brought back first so that the text goes into a visible editor. This way of
// inserting replaces the selection, or inserts at the caret when there is none, and leaves the
// clipboard alone, unlike cmdListAccept.
void TMain::mbAddCmdClick()
{
    hideCmdList();
    if (m_addCmd->Execute()) {
        m_lastInsertedText = m_addCmd->InsertText();
        // Execute also returns true when OK was pressed with nothing selected; replacing with an
        // empty text would then delete the user's selection.
        if (!m_lastInsertedText.isEmpty())
            mmSyntax->replaceSelectedText(m_lastInsertedText);
    }
    mmSyntax->setFocus();
}

QString TMain::checkMessage(const qorcheck::CheckResult& r) const
{
    return (QLatin1String(TextKey::ScriptError) + QStringLiteral(": \"%1\" [%2,%3]"))
        .arg(r.message)
        .arg(r.line)
        .arg(QString::number(r.column).left(255));
}

// The syntax check: box, error line, caret and focus.
void TMain::mbChkSynClick()
{
    hideCmdList();
    // The old mark goes before checking, so that it cannot outlive a successful check.
    mmSyntax->SetErrorLine(-1);
    const qorcheck::CheckResult r = m_checker->check(mmSyntax->ScriptText());
    // This check has just judged the current text, so a quiet check still under way must not
    // report after it.
    if (m_quiet)
        m_quiet->Invalidate();
    // Sets the same underline as the quiet check would; on success the message is empty, which
    // removes it.
    mmSyntax->SetErrorUnderline(r.line, r.column, r.ok ? QString() : TranslateText(checkMessage(r)));
    if (r.ok) {
        LocalizedMessageDlg(QLatin1String(TextKey::NoSyntaxErrors), MsgDlgType::Information, MsgDlgBtn::OK, this);
        mmSyntax->setFocus();
        return;
    }
    LocalizedMessageDlg(checkMessage(r), MsgDlgType::Error, MsgDlgBtn::OK, this);
    mmSyntax->SetErrorLine(r.line - 1);
    mmSyntax->SetCaretLineColumn(r.line, r.column);
    mmSyntax->setFocus();
}

// The quiet check's verdict on the text as it still is.
void TMain::quietCheckDone(const qorcheck::CheckResult& r)
{
    // A good result removes the underline only. The error-line mark belongs to the full check and
    // stays until that runs again or the text is loaded or cleared.
    if (r.ok) {
        mmSyntax->SetErrorUnderline(0, 0, QString());
        return;
    }
    const QString message = TranslateText(checkMessage(r));
    mmSyntax->SetErrorUnderline(r.line, r.column, message);
    // The quiet check opens no box and moves neither caret nor focus, so it does not interrupt
    // typing.
    ShowStatus(message);
}

// A failed read returns before anything is changed, so text, marks and encoding stay as they were.
// The save name is left to the caller, since a startup file and an opened file treat it
// differently.
bool TMain::LoadScript(const QString& path, QString* error)
{
    QString text;
    TextFile::Encoding encoding = TextFile::Encoding::Ansi;
    if (!ScriptFile::Read(path, &text, &encoding, error))
        return false;
    mmSyntax->setText(ScriptFile::WithCrLf(text));
    // Undo must stop at the loaded text and not lead back into the script that was there before.
    mmSyntax->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    // Mark and underline refer to positions in the old text and would point at unrelated lines in
    // the new one.
    mmSyntax->SetErrorLine(-1);
    mmSyntax->SetErrorUnderline(0, 0, QString());
    m_encoding = encoding;
    showEncoding();
    return true;
}

void TMain::mmOpenClick()
{
    if (OpenDialog->exec() != QDialog::Accepted || OpenDialog->selectedFiles().isEmpty())
        return;
    const QString path = OpenDialog->selectedFiles().first();
    if (path.isEmpty())
        return;
    QString error;
    if (!LoadScript(path, &error)) {
        LocalizedMessageDlg(error, MsgDlgType::Error, MsgDlgBtn::OK, this);
        return;
    }
    // Set only after a successful load, so that a failed one does not redirect the next save to a
    // file that was not read.
    SetLastSaveName(path);
}

// Writes the text in the encoding it was loaded with, and returns true only when the file was
// written. It leaves the save name to mmSaveClick.
bool TMain::saveTo(const QString& path)
{
    const QString text = mmSyntax->ScriptText();
    QString character;
    // A result of 0 means that every character fits. Otherwise the question names line, character
    // and code point, at least four hexadecimal digits wide; toUcs4 joins a surrogate pair, so one
    // outside the basic plane shows as a single value such as 1f600.
    const int line = ScriptFile::UnrepresentableLine(text, m_encoding, &character);
    TextFile::Encoding encoding = m_encoding;
    if (line > 0) {
        // Never replace a character silently: say where it is and offer UTF-8 with a byte-order mark.
        const QString question
            = (QLatin1String(TextKey::Line) + QStringLiteral(" %1 ") + QLatin1String(TextKey::CharacterNotInCodePage)
                + QStringLiteral(" \"%2\" (U+%3).\n") + QLatin1String(TextKey::SaveAsUtf8Question))
                  .arg(line)
                  .arg(character)
                  .arg(character.toUcs4().value(0), 4, 16, QLatin1Char('0'));
        // Any answer but Yes leaves the file on disk untouched and keeps the current encoding.
        if (LocalizedMessageDlg(question, MsgDlgType::Confirmation, MsgDlgBtn::Yes | MsgDlgBtn::No, this)
            != MsgDlgBtn::Yes) {
            ShowStatus(TranslateText(QLatin1String(TextKey::ScriptNotSaved)));
            return false;
        }
        encoding = TextFile::Encoding::Utf8Bom;
    }
    QString error;
    if (!ScriptFile::Write(path, text, encoding, &error)) {
        LocalizedMessageDlg(error, MsgDlgType::Error, MsgDlgBtn::OK, this);
        return false;
    }
    // Taken over only after a successful write, so a failed one keeps the old encoding. After a
    // switch to UTF-8, later saves use it without asking again.
    m_encoding = encoding;
    showEncoding();
    return true;
}

// With a known name the text is saved at once and confirmed in the status line; without one the
// dialog asks first.
void TMain::mmSaveClick()
{
    if (!m_lastSaveName.isEmpty()) {
        if (saveTo(m_lastSaveName))
            ShowStatus(TranslateText(QLatin1String(TextKey::Save)) + QLatin1String(": ") + m_lastSaveName
                + QLatin1String(" - ") + TranslateText(QLatin1String(TextKey::Saved)));
        return;
    }
    // A file loaded at startup has no save name, so it is only suggested here and the user
    // confirms overwriting it.
    if (!m_startupFile.isEmpty())
        SaveDialog->selectFile(m_startupFile);
    if (SaveDialog->exec() != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty())
        return;
    const QString path = SaveDialog->selectedFiles().first();
    if (path.isEmpty())
        return;
    // The name (and caption) is taken before writing, so it stays when writing fails.
    SetLastSaveName(path);
    saveTo(path);
}

void TMain::mmClearClick()
{
    mmSyntax->clear();
    mmSyntax->SetErrorLine(-1);
    mmSyntax->SetErrorUnderline(0, 0, QString());
    startNewScript();
}

void TMain::startNewScript()
{
    // Nothing of the file shown before may reach the next save: not its
    // name, its encoding, nor the start-up file the save dialog offers.
    m_encoding = TextFile::Encoding::Ansi;
    m_startupFile.clear();
    showEncoding();
    SetLastSaveName(QString());
}

void TMain::mmExitClick()
{
    // Only an explicit Yes closes the window; No or a dismissed box leaves everything as it is.
    if (LocalizedMessageDlg(
            QLatin1String(TextKey::CloseEditorQuestion), MsgDlgType::Confirmation, MsgDlgBtn::Yes | MsgDlgBtn::No, this)
        == MsgDlgBtn::Yes)
        close();
}
