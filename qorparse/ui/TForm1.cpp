#include "qorparse/ui/TForm1.h"

#include "qorparse/common/AnalyserTexts.h"
#include "qorparse/driver/RunDriver.h"
#include "qorparse/session/AnalysisSession.h"
#include "qorparse/session/ReportLoader.h"
#include "qorparse/ui/ConsultantCommands.h"
#include "qorparse/ui/FontFallback.h"
#include "qorparse/ui/PaneShortcutFilter.h"
#include "qorparse/ui/ScriptReasonsView.h"
#include "qorparse/ui/TForm2.h"
#include "qorparse/ui/TForm4.h"
#include "qorparse/ui/WindowPlacement.h"
#include "qorparse/ui/WindowUserInterface.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

const QColor kSilver(0xc0, 0xc0, 0xc0);

// Widths of the status panels; their first texts are the panes model's.
struct Panel {
    int width;
};
// Pixels at 96 dots per inch, in panel order. Index 5 is the one that stretches, so its 200 is not
// a fixed width: half of it becomes the minimum.
const std::array<Panel, 9> kStatusPanels
    = { { { 35 }, { 35 }, { 95 }, { 130 }, { 100 }, { 200 }, { 100 }, { 80 }, { 80 } } };

QString u(const char* text)
{
    // The captions hold Cyrillic letters in UTF-8; QLatin1String, used for the object names, would
    // garble them.
    return QString::fromUtf8(text);
}

// The HTM and XML indicators: bold, red once their kind of report is loaded.
QString indicatorText(AnalyserText name, bool loaded)
{
    return QStringLiteral("<b><font color=\"%1\">%2</font></b>")
        .arg(loaded ? QStringLiteral("#ff0000") : QStringLiteral("#000000"), analyserText(name));
}

} // namespace

TForm1::TForm1(const QString& appDir, const QStringList& files, QWidget* parent, const QString& indexCacheFile)
    : QMainWindow(parent)
    , m_appDir(appDir)
    , m_commandLineFiles(files)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(analyserText(AnalyserText::MainWindowCaption));
    setFont(FontFallback::WindowFont());
    setAcceptDrops(true);

    m_ui = new WindowUserInterface(this);
    connect(m_ui, &WindowUserInterface::progress, this, &TForm1::OnProgress);
    m_session = std::make_unique<AnalysisSession>(appDir, m_ui);
    m_session->IndexCacheFile = indexCacheFile;

    BuildPanes();
    BuildBottomPanel();
    BuildStatusBar();
    BuildMainMenu();
    BuildPopupMenus();
    ScriptReasons = new ScriptReasonsView(RichEdit1, statusBar(), PopupMenu1, this);
    BuildOpenDialog();

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Splitter1, 1);
    column->addWidget(ProgressBar1);
    column->addWidget(Panel1);
    setCentralWidget(central);

    m_session->FormCreate();
    RefreshListUserScript();
    ApplyUpdateBaseVisibility();
    RenderStatus();

    // The secondary windows, once each, for the life of the program.
    Form2 = new TForm2(m_session->AppDir + QStringLiteral("Template/"), RichEdit1);
    CreateBaseWindows();
    Form4 = new TForm4(this);

    resize(Px(902), Px(648) + menuBar()->sizeHint().height());
    WindowPlacement::CentreOnScreen(this);
}

TForm1::~TForm1()
{
    // The job uses the session and this window's members, so it has to end before they are
    // destroyed; Qt also aborts the program when a running QThread is deleted.
    if (m_runThread) {
        m_runThread->wait();
        delete m_runThread;
    }
    // Deleted here, while RichEdit1, whose pointer it was given, still exists; the pane goes
    // later, with the window's children.
    delete Form2;
}

// Scales a design size to the screen: at 144 dots per inch Px(902) is 902 * 1.5 = 1353.
int TForm1::Px(int pixels) const
{
    // The window's sizes are given for 96 dots per inch.
    return qRound(pixels * logicalDpiX() / 96.0);
}

// --- layout -----------------------------------------------------------------

QTextEdit* TForm1::MakePane(const char* name)
{
    auto* pane = new QTextEdit;
    pane->setObjectName(QLatin1String(name));
    pane->setFont(FontFallback::PaneFont());
    pane->setLineWrapMode(QTextEdit::NoWrap);
    pane->setAcceptRichText(false);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette pal = pane->palette();
    pal.setColor(QPalette::Base, kSilver);
    pal.setColor(QPalette::Text, Qt::black);
    pane->setPalette(pal);
    pane->setContextMenuPolicy(Qt::CustomContextMenu);
    // File drops on a pane load the files, as on the rest of the window.
    pane->viewport()->installEventFilter(this);
    pane->installEventFilter(this);
    PaneShortcutFilter::Install(pane);
    return pane;
}

void TForm1::BuildPanes()
{
    RichEdit1 = MakePane("RichEdit1");
    RichEdit3 = MakePane("RichEdit3");
    RichEdit2 = MakePane("RichEdit2");
    // The findings and the log share the right half, one visible at a time; Button4Click swaps
    // them.
    RichEdit2->setVisible(false);

    auto* right = new QWidget;
    auto* stack = new QVBoxLayout(right);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(RichEdit3);
    stack->addWidget(RichEdit2);

    Splitter1 = new QSplitter(Qt::Horizontal);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(2);
    Splitter1->setOpaqueResize(true);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setStyleSheet(QStringLiteral("QSplitter::handle { background: #808080; }"));
    Splitter1->addWidget(RichEdit1);
    Splitter1->addWidget(right);
    Splitter1->setStretchFactor(1, 1);
    // 421 for the script and 902 - 421 - 2 = 479 for the right half, the 2 being the handle.
    // FormResize sets a new split at each resize.
    Splitter1->setSizes({ Px(421), Px(902 - 421 - 2) });
}

void TForm1::BuildBottomPanel()
{
    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(Px(54));

    auto button = [this](QPushButton*& b, const char* name, AnalyserText caption) {
        b = new QPushButton(analyserText(caption), Panel1);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
    };
    button(Button1, "Button1", AnalyserText::AnalyseButton);
    button(Button2, "Button2", AnalyserText::CopyScriptButton);
    button(Button4, "Button4", AnalyserText::ShowAnalysisLogButton);
    button(Button3, "Button3", AnalyserText::ExitCommand);
    Button4->setEnabled(false);

    auto check = [this](QCheckBox*& c, const char* name, AnalyserText caption, bool ticked) {
        c = new QCheckBox(analyserText(caption), Panel1);
        c->setObjectName(QLatin1String(name));
        c->setChecked(ticked);
    };
    check(CheckBox1, "CheckBox1", AnalyserText::TempServicesCheck, true);
    check(CheckBox2, "CheckBox2", AnalyserText::Md5SearchCheck, true);
    check(CheckBox3, "CheckBox3", AnalyserText::RecentFilesCheck, true);
    check(CheckBox4, "CheckBox4", AnalyserText::VirusTotalCheck, false);

    auto combo = [this](QComboBox*& c, const char* name, QStringList items, const char* current) {
        c = new QComboBox(Panel1);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        c->setCurrentText(QLatin1String(current));
        c->setEditable(false);
    };
    QStringList upTo20;
    for (int i = 1; i <= 20; ++i)
        upTo20.append(QString::number(i));
    combo(ComboBox1, "ComboBox1", { QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("90") }, "30");
    combo(ComboBox2, "ComboBox2", upTo20 + QStringList { QStringLiteral("1000") }, "3");
    combo(ComboBox3, "ComboBox3", upTo20, "10");
    ComboBox2->setMaxVisibleItems(40);

    Label1 = new QLabel(analyserText(AnalyserText::PidCountLabel), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(analyserText(AnalyserText::DaysLabel), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));

    // A check that leads nowhere: kept, but neither shown nor usable.
    CheckBox4->setVisible(false);
    CheckBox4->setEnabled(false);
    ComboBox3->setVisible(false);
    ComboBox3->setEnabled(false);

    auto* grid = new QGridLayout(Panel1);
    grid->setContentsMargins(Px(6), Px(3), Px(6), Px(3));
    grid->setHorizontalSpacing(Px(10));
    grid->setVerticalSpacing(Px(2));
    grid->addWidget(Button1, 0, 0);
    grid->addWidget(Button2, 1, 0);
    grid->addWidget(CheckBox1, 0, 1);
    grid->addWidget(CheckBox2, 1, 1);
    auto* recent = new QHBoxLayout;
    recent->setSpacing(Px(4));
    recent->addWidget(CheckBox3);
    recent->addWidget(ComboBox1);
    recent->addWidget(Label2);
    recent->addStretch();
    grid->addLayout(recent, 0, 2);
    auto* pid = new QHBoxLayout;
    pid->setSpacing(Px(4));
    pid->addWidget(Label1);
    pid->addWidget(ComboBox2);
    pid->addWidget(CheckBox4);
    pid->addWidget(ComboBox3);
    pid->addStretch();
    grid->addLayout(pid, 1, 2);
    grid->setColumnStretch(3, 1);
    // Anchored to the right edge.
    grid->addWidget(Button4, 0, 4);
    grid->addWidget(Button3, 1, 4);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &TForm1::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &TForm1::CheckBox2Click);
    connect(CheckBox3, &QCheckBox::clicked, this, &TForm1::CheckBox3Click);
    connect(CheckBox4, &QCheckBox::clicked, this, &TForm1::CheckBox4Click);
    connect(
        ComboBox1, &QComboBox::currentTextChanged, this, [this](const QString& t) { m_session->DayCount = t.toInt(); });
    connect(ComboBox2, &QComboBox::currentTextChanged, this,
        [this](const QString& t) { m_session->PidControlCount = t.toInt(); });

    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setFixedHeight(Px(3));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setMaximum(1);
    ProgressBar1->setValue(0);
    // A bar three pixels high: styles that draw frames and grooves would
    // leave nothing of the chunk.
    ProgressBar1->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 0; background: #d4d0c8; } QProgressBar::chunk { background: #0a246a; }"));
}

void TForm1::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    const PanesModel initial;
    for (size_t i = 0; i < kStatusPanels.size(); ++i) {
        auto* panel = new QLabel(initial.status[i]);
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Fixed widths, as the panels were laid out; a longer text is cut and
        // shown whole in the tooltip. The Windows panel takes what is left.
        if (i == 5) {
            // Gives way first when the window is narrow, so no panel lies
            // over another.
            panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            panel->setMinimumWidth(Px(kStatusPanels[i].width / 2));
        }
        else {
            panel->setFixedWidth(Px(kStatusPanels[i].width));
        }
        // Only the first two panels get markup, from indicatorText. The others show report data,
        // where a "<" must stay a character and not begin a tag.
        panel->setTextFormat(i < 2 ? Qt::RichText : Qt::PlainText);
        bar->addWidget(panel, i == 5 ? 1 : 0);
        StatusPanels[i] = panel;
    }
}

// Makes an action owned by the window, so a menu only displays it. With a null menu the caller
// places the action itself, as BuildMainMenu does for items that sit directly on the bar. The
// shortcut is read as portable text, so "Ctrl+Z" means the same in every interface language.
QAction* TForm1::AddAction(QMenu* menu, const char* name, const QString& caption, const QString& shortcut)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut, QKeySequence::PortableText));
    if (menu)
        menu->addAction(action);
    return action;
}

void TForm1::AddInsertItems(QMenu* menu, bool popup)
{
    QMenu* registry = new QMenu(analyserText(AnalyserText::RegistryMenu), menu);
    QMenu* files = new QMenu(analyserText(AnalyserText::FilesAndFoldersMenu), menu);
    registry->setObjectName(QLatin1String(popup ? "pmRegistry" : "Registry1"));
    files->setObjectName(QLatin1String(popup ? "pmFilesAndFolders" : "FilesAndFolders1"));
    bool subMenusAdded = false;
    for (const ConsultantCommands::Insert& insert : ConsultantCommands::Inserts()) {
        if (insert.group != ConsultantCommands::TopLevel && !subMenusAdded) {
            menu->addMenu(registry);
            menu->addMenu(files);
            subMenusAdded = true;
        }
        QMenu* target = insert.group == ConsultantCommands::Registry ? registry
            : insert.group == ConsultantCommands::FilesAndFolders    ? files
                                                                     : menu;
        const QByteArray name = popup ? QByteArray("pm") + insert.handler : QByteArray(insert.handler);
        QAction* action
            = AddAction(target, name.constData(), analyserText(popup ? insert.popupCaption : insert.menuCaption),
                popup ? QLatin1String(insert.shortcut) : QString());
        if (popup) {
            // The shortcut works where the script is typed, not in the other panes.
            action->setShortcutContext(Qt::WidgetShortcut);
            RichEdit1->addAction(action);
        }
        const QString text = u(insert.text);
        connect(action, &QAction::triggered, this, [this, text] { InsertIntoScript(text); });
    }
}

void TForm1::BuildMainMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* file = bar->addMenu(analyserText(AnalyserText::FileMenu));
    file->setObjectName(QStringLiteral("File1"));
    connect(AddAction(file, "LoadLogs", analyserText(AnalyserText::LoadLogsCommand)), &QAction::triggered, this,
        &TForm1::LoadLogsClick);
    file->addSeparator();
    connect(AddAction(file, "Exit1", analyserText(AnalyserText::ExitCommand)), &QAction::triggered, this,
        &TForm1::Button3Click);

    QMenu* consultant = bar->addMenu(analyserText(AnalyserText::ConsultantMenu));
    consultant->setObjectName(QStringLiteral("ConsultantMenu1"));
    AddInsertItems(consultant, false);

    QAction* templates = AddAction(nullptr, "TemplateAnswer", analyserText(AnalyserText::TemplateAnswersMenu));
    bar->addAction(templates);
    connect(templates, &QAction::triggered, this, &TForm1::TemplateAnswerClick);

    ManagerBaseMenu = bar->addMenu(analyserText(AnalyserText::BaseManagerMenu));
    ManagerBaseMenu->setObjectName(QStringLiteral("ManagerBase1"));
    connect(AddAction(ManagerBaseMenu, "ManagerBase", analyserText(AnalyserText::SortBasesCommand)),
        &QAction::triggered, this, &TForm1::ManagerBaseClick);
    UpdateBase = AddAction(ManagerBaseMenu, "UpdateBase", analyserText(AnalyserText::UpdateBasesCommand));
    connect(UpdateBase, &QAction::triggered, this, &TForm1::UpdateBaseClick);

    AboutAction = AddAction(nullptr, "About", analyserText(AnalyserText::AboutMenu));
    bar->addAction(AboutAction);
    connect(AboutAction, &QAction::triggered, this, &TForm1::AboutClick);

    QAction* help = AddAction(nullptr, "Help", analyserText(AnalyserText::HelpMenu));
    bar->addAction(help);
    connect(help, &QAction::triggered, this, &TForm1::HelpClick);
}

void TForm1::AddEditingItems(QMenu* menu, QTextEdit* pane, const char* prefix, bool withDeleteString)
{
    const QString p = QLatin1String(prefix);
    auto item = [&](const char* name, AnalyserText caption, const char* shortcut, auto handler) {
        QAction* a = AddAction(
            menu, (p + QLatin1String(name)).toLatin1().constData(), analyserText(caption), QLatin1String(shortcut));
        a->setShortcutContext(Qt::WidgetShortcut);
        pane->addAction(a);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    item("Undo", AnalyserText::UndoCommand, "Ctrl+Z", [pane] { pane->undo(); });
    menu->addSeparator();
    if (withDeleteString)
        item("DeleteString", AnalyserText::DeleteLineCommand, "Ctrl+Y", [this] { DeleteStringClick(); });
    item("Cut", AnalyserText::CutCommand, "Ctrl+X", [pane] { pane->cut(); });
    item("Copy", AnalyserText::CopyCommand, "Ctrl+C", [pane] { pane->copy(); });
    item("Paste", AnalyserText::PasteCommand, "Ctrl+V", [pane] { pane->paste(); });
    item("Clear", AnalyserText::ClearCommand, "Shift+Del", [pane] {
        // Emptied as one undoable edit.
        QTextCursor c(pane->document());
        c.select(QTextCursor::Document);
        c.removeSelectedText();
    });
    menu->addSeparator();
    item("SelectAll", AnalyserText::SelectAllCommand, "Ctrl+A", [pane] { pane->selectAll(); });
}

void TForm1::BuildPopupMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    AddEditingItems(PopupMenu1, RichEdit1, "re1", true);
    PopupMenu1->addSeparator();
    QMenu* inserts = PopupMenu1->addMenu(analyserText(AnalyserText::ConsultantMenu));
    inserts->setObjectName(QStringLiteral("pmConsultantMenu"));
    AddInsertItems(inserts, true);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    QAction* formatted
        = AddAction(PopupMenu2, "FormatedFileCommand", analyserText(AnalyserText::FormatFileCommand), "Ctrl+F");
    formatted->setShortcutContext(Qt::WidgetShortcut);
    RichEdit3->addAction(formatted);
    connect(formatted, &QAction::triggered, this, &TForm1::FormatedFileCommandClick);
    PopupMenu2->addSeparator();
    AddEditingItems(PopupMenu2, RichEdit3, "re3", false);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    connect(AddAction(PopupMenu3, "re2Copy", analyserText(AnalyserText::CopyCommand)), &QAction::triggered, this,
        &TForm1::re2CopyClick);
    connect(AddAction(PopupMenu3, "re2SaveLog", analyserText(AnalyserText::SaveLogCommand)), &QAction::triggered, this,
        &TForm1::re2SaveLogClick);

    const std::array<std::pair<QTextEdit*, QMenu*>, 3> menus
        = { { { RichEdit1, PopupMenu1 }, { RichEdit3, PopupMenu2 }, { RichEdit2, PopupMenu3 } } };
    for (const auto& [pane, menu] : menus) {
        QMenu* m = menu;
        QTextEdit* p = pane;
        connect(p, &QWidget::customContextMenuRequested, this,
            [m, p](const QPoint& pos) { m->popup(p->viewport()->mapToGlobal(pos)); });
    }
}

void TForm1::BuildOpenDialog()
{
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setFileMode(QFileDialog::ExistingFiles);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setNameFilters(analyserText(AnalyserText::OpenLogsFilter).split(QStringLiteral(";;")));
    OpenDialog1->setOption(QFileDialog::ReadOnly, false);
    OpenDialog1->setSizeGripEnabled(true);
}

// --- loading ----------------------------------------------------------------

void TForm1::ReadFiles(const QStringList& paths)
{
    // The dialog, drops and the command line all end here. A request that comes during a job is
    // dropped, not queued.
    if (IsRunning() || paths.isEmpty())
        return;
    // Taken before the thread starts, so that LoadFinished can add just the new lines: with 12
    // findings now and 14 afterwards, it renders indexes 12 and 13.
    const int before = int(m_session->Panes.findings.size());
    RunInBackground(
        [this, paths] {
            // Each file on its own: one that fails does not keep the next from loading.
            for (const QString& path : paths) {
                try {
                    ReadFile(*m_session, path, 0);
                }
                catch (const std::exception& e) {
                    // Written on the job's thread; the window reads the list only after
                    // JobFinished has waited for that thread.
                    m_jobErrors.append(path + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
                }
            }
        },
        [this, before] { LoadFinished(before); });
}

// Runs in the window's thread, called by JobFinished. The script pane is left alone, so a text
// typed there survives a load.
void TForm1::LoadFinished(int findingsBefore)
{
    // A load adds its error lines under what the pane shows and empties the log.
    RenderFindings(findingsBefore);
    RichEdit2->setPlainText(m_session->Panes.log.join(QLatin1Char('\n')));
    Button4->setEnabled(m_session->Panes.logButtonEnabled);
    RenderStatus();
}

void TForm1::LoadLogsClick()
{
    if (OpenDialog1->exec() == QDialog::Accepted)
        ReadFiles(OpenDialog1->selectedFiles());
}

void TForm1::ReadDroppedUrls(const QList<QUrl>& urls)
{
    // The paths are copied out at once, because the drag's data does not outlast the drop event.
    // Addresses that are not local files are skipped.
    QStringList paths;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    // Loading may show boxes; the drop itself ends first.
    QTimer::singleShot(0, this, [this, paths] { ReadFiles(paths); });
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    // Without this acceptance Qt would not deliver the drop that follows.
    if (event->mimeData()->hasUrls() && !IsRunning())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls() || IsRunning())
        return;
    event->acceptProposedAction();
    ReadDroppedUrls(event->mimeData()->urls());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (e->mimeData()->hasUrls()) {
            if (!IsRunning())
                e->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        if (e->mimeData()->hasUrls()) {
            dropEvent(e);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    // A window is shown again after being hidden; the flag keeps the command line's files from
    // loading twice.
    m_shownOnce = true;
    // Posted, so that loading starts from the event loop once this show event is done.
    if (!m_commandLineFiles.isEmpty())
        QTimer::singleShot(0, this, [this] { ReadFiles(m_commandLineFiles); });
}

// --- the run ----------------------------------------------------------------

void TForm1::Button1Click()
{
    if (IsRunning())
        return;
    // The options are copied while still in the window's thread, because the job must not read
    // widgets.
    m_session->SearchTempServices = CheckBox1->isChecked();
    m_session->SearchMd5 = CheckBox2->isChecked();
    m_session->SearchRecentFiles = CheckBox3->isChecked();
    m_session->DayCount = ComboBox1->currentText().toInt();
    m_session->PidControlCount = ComboBox2->currentText().toInt();
    // The leading :: selects the free function. Inside the class the plain name means this slot,
    // which takes no arguments.
    RunInBackground([this] { ::Button1Click(*m_session); }, [this] { RenderPanes(); });
}

// Runs job on a new thread and done afterwards in the window's thread. The caller must have made
// sure that no job is running, because m_runThread, m_jobDone and m_jobErrors are overwritten
// here.
void TForm1::RunInBackground(std::function<void()> job, std::function<void()> done)
{
    m_jobErrors.clear();
    m_jobDone = std::move(done);
    SetRunning(true);
    // The window stays painted and its bar moves while the engine works; the
    // window leaves the session alone until the thread ends.
    m_runThread = QThread::create([this, job] {
        // An exception that left the thread's function would end the program; the application's
        // notify cannot catch it, as it guards only event delivery. Here it becomes a text for
        // JobFinished to show.
        try {
            job();
        }
        catch (const std::exception& e) {
            m_jobErrors.append(QString::fromLocal8Bit(e.what()));
        }
        catch (...) {
            m_jobErrors.append(analyserText(AnalyserText::UnknownError));
        }
    });
    // Connected before the start, so that even a very short job is noticed. The signal comes from
    // the other thread and is queued to the window's.
    connect(m_runThread, &QThread::finished, this, &TForm1::JobFinished);
    m_runThread->start();
}

void TForm1::JobFinished()
{
    // finished is emitted shortly before the thread has really ended; wait covers the rest, so
    // that the delete does not meet a running thread.
    m_runThread->wait();
    delete m_runThread;
    // Cleared before the callback and the boxes, so that nothing they lead to can touch the
    // deleted thread.
    m_runThread = nullptr;
    if (m_jobDone)
        m_jobDone();
    m_jobDone = nullptr;
    // Comes after the callback and before the boxes, so the errors appear over a window that
    // already shows the result and is unlocked.
    SetRunning(false);
    for (const QString& error : std::as_const(m_jobErrors))
        WindowUserInterface::ShowBox(this, analyserText(AnalyserText::ErrorCaption), error, MessageIcon::Error);
    m_jobErrors.clear();
    // Repeats the close that closeEvent put off during the job, once the errors have been shown.
    if (m_closeAfterRun)
        close();
}

// Locks the window for the length of a job and unlocks it afterwards. RunInBackground and
// JobFinished call it in pairs.
void TForm1::SetRunning(bool running)
{
    menuBar()->setEnabled(!running);
    // Button3 is not in the list: exit can be asked for during a job, and closeEvent then
    // postpones it.
    for (QWidget* w : { static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2),
             static_cast<QWidget*>(CheckBox1), static_cast<QWidget*>(CheckBox2), static_cast<QWidget*>(CheckBox3),
             static_cast<QWidget*>(Label1), static_cast<QWidget*>(ComboBox2) })
        w->setEnabled(!running);
    // The number of days counts only while CheckBox3 is ticked, so unlocking must not enable it
    // otherwise; CheckBox3Click applies the same rule between jobs.
    ComboBox1->setEnabled(!running && CheckBox3->isChecked());
    Label2->setEnabled(!running && CheckBox3->isChecked());
    // Only switched off here. By the time of the unlocking call the job's callback has already set
    // it from the model, and enabling it here would override that.
    if (running)
        Button4->setEnabled(false);
    for (QTextEdit* pane : { RichEdit1, RichEdit2, RichEdit3 }) {
        pane->setReadOnly(running);
        // The actions are disabled one by one because their shortcuts work without the menu.
        for (QAction* a : pane->actions())
            a->setEnabled(!running);
    }
    for (QMenu* m : { PopupMenu1, PopupMenu2, PopupMenu3 })
        m->setEnabled(!running);
    if (running)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void TForm1::OnProgress(int position, int maximum)
{
    // The maximum is kept at 1 or more, as 0 would start the busy display, and the position is
    // held inside the range: (7, 5) shows 5 of 5, (3, 0) shows 1 of 1.
    ProgressBar1->setMaximum(qMax(1, maximum));
    ProgressBar1->setValue(qBound(0, position, qMax(1, maximum)));
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (IsRunning()) {
        // The run owns the session; the window goes when it ends.
        m_closeAfterRun = true;
        event->ignore();
        return;
    }
    // Hidden along with the main window, so that it does not stay on the screen alone.
    if (Form2)
        Form2->hide();
    QMainWindow::closeEvent(event);
}

// --- rendering the panes model ----------------------------------------------

void TForm1::RenderFindings(int from)
{
    const QList<FindingLine>& findings = m_session->Panes.findings;
    // Nothing new to add; going on would leave an empty line at the end of the pane.
    if (from >= findings.size())
        return;
    // A cursor separate from the pane's own. The edit block makes the whole addition one undo step
    // and one layout pass.
    QTextCursor c(RichEdit3->document());
    c.movePosition(QTextCursor::End);
    c.beginEditBlock();
    // The separating line break is left out in an empty pane, which would otherwise begin with a
    // blank line.
    if (!RichEdit3->document()->isEmpty())
        c.insertBlock();
    AppendFindings(c, from);
    c.endEditBlock();
}

// Inserts the findings from the given index at the cursor, with line breaks between them but none
// before or after. The callers place the cursor and add a separator where one is needed.
void TForm1::AppendFindings(QTextCursor& c, int from)
{
    const QList<FindingLine>& findings = m_session->Panes.findings;
    // Lines of one colour go in together: one insert per run, not per line.
    for (int i = from; i < findings.size();) {
        const QString& color = findings[i].color;
        QStringList run;
        // Advances the outer loop's index as well. With colours A, A, B it moves i from 0 to 2, so
        // two lines go in as one insert, and the next pass takes the third.
        for (; i < findings.size() && findings[i].color == color; ++i)
            run.append(findings[i].text);
        QTextCharFormat format;
        // A finding without a colour is written in black, set explicitly so that it does not take
        // over the colour of the text before it.
        format.setForeground(color.isEmpty() ? QColor(Qt::black) : QColor(color));
        c.insertText(run.join(QLatin1Char('\n')), format);
        if (i < findings.size())
            c.insertBlock();
    }
}

void TForm1::RenderPanes()
{
    const PanesModel& panes = m_session->Panes;
    RichEdit1->setPlainText(panes.script.join(QLatin1Char('\n')));
    ScriptReasons->SetScript(panes);
    // A whole run's findings are laid out once, in a document of their own,
    // not line by line in the pane.
    auto* doc = new QTextDocument(RichEdit3);
    // A new document starts with the application's font, so the pane's monospaced one has to be
    // passed on.
    doc->setDefaultFont(RichEdit3->font());
    {
        QTextCursor c(doc);
        AppendFindings(c, 0);
    }
    // The pane's first document belongs to the pane and goes with setDocument;
    // later ones are ours.
    QTextDocument* old = RichEdit3->document();
    const bool ours = old->parent() == RichEdit3;
    RichEdit3->setDocument(doc);
    if (ours)
        old->deleteLater();
    // Puts the caret at the top, so the findings are read from their first line.
    RichEdit3->moveCursor(QTextCursor::Start);
    RichEdit2->setPlainText(panes.log.join(QLatin1Char('\n')));
    Button4->setEnabled(panes.logButtonEnabled);
    OnProgress(panes.progressPosition, panes.progressMaximum);
    RenderStatus();
}

void TForm1::RenderStatus()
{
    const PanesModel& panes = m_session->Panes;
    StatusPanels[0]->setText(indicatorText(AnalyserText::HtmIndicator, panes.htmIndicator));
    StatusPanels[1]->setText(indicatorText(AnalyserText::XmlIndicator, panes.xmlIndicator));
    for (int i = 2; i < PanesModel::kPanelCount; ++i) {
        QLabel* panel = StatusPanels[size_t(i)];
        const QString& text = panes.status[size_t(i)];
        panel->setText(text);
        panel->setToolTip(text);
        // Where the font runs wider than the one the widths were made for,
        // a panel grows rather than cut a version number or a count.
        if (i != 5)
            panel->setFixedWidth(qMax(Px(kStatusPanels[size_t(i)].width),
                panel->fontMetrics().horizontalAdvance(text) + 2 * panel->frameWidth() + Px(6)));
    }
}

// --- consultant commands ----------------------------------------------------

void TForm1::InsertIntoScript(const QString& text)
{
    // textCursor returns a copy, so it has to be set back for the caret to end up behind the
    // insert. A selection, if there is one, is replaced by the text.
    QTextCursor c = RichEdit1->textCursor();
    c.insertText(text);
    RichEdit1->setTextCursor(c);
}

void TForm1::FormatedFileCommandClick()
{
    QTextCursor c = RichEdit3->textCursor();
    QString selection = c.selectedText();
    // The document's own paragraph marks stand for line feeds.
    selection.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    selection.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // Overwrites the selection in the findings pane itself; the session's list of findings is not
    // changed.
    c.insertText(ConsultantCommands::FormattedFileBlock(selection));
    RichEdit3->setTextCursor(c);
}

void TForm1::DeleteStringClick()
{
    QTextCursor c = RichEdit1->textCursor();
    const QTextBlock block = c.block();
    if (block.next().isValid()) {
        // From the start of this line to the start of the next, so its line break goes too and the
        // lines below move up.
        c.setPosition(block.position());
        c.setPosition(block.next().position(), QTextCursor::KeepAnchor);
    }
    else if (block.previous().isValid()) {
        // The last line has no break after it, so the one before it is taken instead. In "ab",
        // "cd" the second block starts at 3 with length 3, end mark included; positions 2 to 5 are
        // removed and "ab" remains.
        c.setPosition(block.position() - 1);
        c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    }
    else {
        // The only line: there is no break to take, so just its text goes.
        c.select(QTextCursor::BlockUnderCursor);
    }
    c.removeSelectedText();
    RichEdit1->setTextCursor(c);
}

void TForm1::Button2Click()
{
    // copy works on the selection, so the whole text stays selected afterwards. An empty pane has
    // nothing to select and leaves the clipboard as it was.
    RichEdit1->selectAll();
    RichEdit1->copy();
}

void TForm1::Button3Click()
{
    // Takes the same path as the window's close button, so closeEvent can delay it while a job
    // runs.
    close();
}

void TForm1::Button4Click()
{
    // isHidden asks about the pane's own state; isVisible would also be false while the window
    // around it is not shown.
    const bool showLog = RichEdit2->isHidden();
    RichEdit2->setVisible(showLog);
    RichEdit3->setVisible(!showLog);
}

void TForm1::CheckBox1Click()
{
    m_session->SearchTempServices = CheckBox1->isChecked();
}

void TForm1::CheckBox2Click()
{
    m_session->SearchMd5 = CheckBox2->isChecked();
}

void TForm1::CheckBox3Click()
{
    // Stored at once, and the day count with its label follows the tick, since it has no meaning
    // without this search.
    m_session->SearchRecentFiles = CheckBox3->isChecked();
    ComboBox1->setEnabled(CheckBox3->isChecked());
    Label2->setEnabled(CheckBox3->isChecked());
}

void TForm1::CheckBox4Click() { }

void TForm1::re2CopyClick()
{
    RichEdit2->copy();
}

void TForm1::re2SaveLogClick()
{
    const QString path = m_session->AppDir + QStringLiteral("Log.txt");
    // QSaveFile writes to a temporary file and replaces Log.txt only in commit, so a failure
    // leaves an earlier log in place. A short write counts as a failure as well.
    QSaveFile file(path);
    const QByteArray data = RichEdit2->toPlainText().toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        WindowUserInterface::ShowBox(this, analyserText(AnalyserText::PlainErrorCaption),
            analyserText(AnalyserText::PathError, QDir::toNativeSeparators(path), file.errorString()),
            MessageIcon::Error);
}

void TForm1::FormResize()
{
    // At a width of 902 the script gets 902 / 2 - 5 = 446 and the right half 902 - 446 - 2 = 454.
    // The lower bound of 0 covers very narrow windows. A split the user dragged is replaced at the
    // next resize.
    const int scriptWidth = qMax(0, width() / 2 - 5);
    Splitter1->setSizes({ scriptWidth, qMax(0, width() - scriptWidth - Splitter1->handleWidth()) });
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

// --- answer templates, user scripts, help, about ----------------------------

void TForm1::TemplateAnswerClick()
{
    // The one instance is reused; raising and activating bring it to the front when it is already
    // open behind another window.
    Form2->show();
    Form2->raise();
    Form2->activateWindow();
}

void TForm1::AboutClick()
{
    Form4->exec();
}

void TForm1::HelpClick()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_session->HelpDir + QStringLiteral("readme.html")));
}

void TForm1::RefreshListUserScript()
{
    auto* menu = new QMenu(analyserText(AnalyserText::UserScriptsMenu), menuBar());
    menu->setObjectName(QStringLiteral("UserScripts"));
    menuBar()->insertMenu(AboutAction, menu);
    // Sorted by name, so the keys stay with the same files from start to start.
    const QFileInfoList files = QDir(m_session->ScriptDir).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    const QString keys = QStringLiteral("0123456789");
    for (int i = 0; i < files.size(); ++i) {
        QString caption = files[i].fileName();
        caption.replace(QLatin1Char('&'), QStringLiteral("&&")); // the name shown as it is
        auto* action = new QAction(caption, menu);
        action->setObjectName(QStringLiteral("UserScript%1").arg(i));
        action->setData(files[i].absoluteFilePath());
        if (i < keys.size())
            action->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + keys.at(i)));
        connect(action, &QAction::triggered, this, &TForm1::MenuClickUS);
        menu->addAction(action);
    }
}

void TForm1::MenuClickUS()
{
    // One slot serves all the script items, and sender tells which was chosen. Called directly,
    // without a signal, it finds no action and does nothing.
    if (auto* action = qobject_cast<QAction*>(sender()))
        QDesktopServices::openUrl(QUrl::fromLocalFile(action->data().toString()));
}
