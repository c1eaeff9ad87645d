#include "qorparse/ui/TForm3.h"

#include "qorparse/common/AnalyserTexts.h"
#include "qorparse/ui/FontFallback.h"
#include "qorparse/ui/PaneShortcutFilter.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

const QColor kSilver(0xc0, 0xc0, 0xc0);
// Widths of the five status panels at 96 dpi; the loops over the panels count to the same five.
const int kPanelWidths[5] = { 150, 75, 100, 100, 50 };

// Combo box rows, in the order of its items.
const ManagedBase kBases[] = { ManagedBase::None, ManagedBase::Malware, ManagedBase::Hash, ManagedBase::BlackService };

} // namespace

TForm3::TForm3(const QString& appDir, QWidget* parent)
    : QDialog(parent)
    , m_manager(appDir)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(analyserText(AnalyserText::BaseManagerCaption));
    setFont(FontFallback::WindowFont());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({ QString(), analyserText(AnalyserText::MalwareListItem),
        analyserText(AnalyserText::HashListItem), analyserText(AnalyserText::BlackServiceListItem) });
    ComboBox1->setFixedWidth(Px(180));
    connect(ComboBox1, &QComboBox::activated, this, &TForm3::ComboBox1Select);

    RadioButton1 = new QRadioButton(analyserText(AnalyserText::FileVirusServicesRadio));
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(analyserText(AnalyserText::OrdinaryServicesRadio));
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setChecked(true);
    RadioButton1->setEnabled(false);
    RadioButton2->setEnabled(false);
    connect(RadioButton1, &QRadioButton::clicked, this, &TForm3::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TForm3::RadioButton2Click);

    auto* top = new QHBoxLayout;
    top->addWidget(ComboBox1);
    top->addSpacing(Px(12));
    top->addWidget(RadioButton1);
    top->addWidget(RadioButton2);
    top->addStretch();

    RichEdit1 = MakePane("RichEdit1");
    RichEdit1->setFixedWidth(Px(351));
    RichEdit2 = MakePane("RichEdit2");
    dbre1 = MakePaneMenu(RichEdit1, "dbre1", false);
    dbre2 = MakePaneMenu(RichEdit2, "dbre2", true);
    auto* panes = new QHBoxLayout;
    panes->setSpacing(0);
    panes->addWidget(RichEdit1);
    panes->addWidget(RichEdit2, 1);

    // Three save buttons in one place; only the chosen base's is shown.
    auto makeSave = [this](const char* name) {
        auto* b = new QPushButton(analyserText(AnalyserText::SortAndSaveButton));
        b->setObjectName(QLatin1String(name));
        b->setEnabled(false);
        return b;
    };
    mbMalware = makeSave("mbMalware");
    mbHash = makeSave("mbHash");
    mbBlackService = makeSave("mbBlackService");
    mbHash->hide();
    mbBlackService->hide();
    connect(mbMalware, &QPushButton::clicked, this, &TForm3::mbMalwareClick);
    connect(mbHash, &QPushButton::clicked, this, &TForm3::mbHashClick);
    connect(mbBlackService, &QPushButton::clicked, this, &TForm3::mbBlackServiceClick);
    Button2 = new QPushButton(analyserText(AnalyserText::CloseButton));
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mbMalware);
    buttons->addWidget(mbHash);
    buttons->addWidget(mbBlackService);
    buttons->addStretch();
    buttons->addWidget(Button2);

    StatusBar1 = new QStatusBar;
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QLabel(m_manager.statusPanels().at(i));
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setFixedWidth(Px(kPanelWidths[i]));
        StatusBar1->addWidget(panel);
        StatusPanels[size_t(i)] = panel;
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Px(6), Px(6), Px(6), 0);
    layout->addLayout(top);
    layout->addLayout(panes, 1);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    setFixedSize(Px(702), Px(582));
}

int TForm3::Px(int pixels) const
{
    // Scales a size given for 96 dpi to the screen's density: at 120 dpi, 702 becomes 877.5 and
    // rounds to 878, while at 96 dpi it is unchanged.
    return qRound(pixels * logicalDpiX() / 96.0);
}

QPlainTextEdit* TForm3::MakePane(const char* name)
{
    auto* pane = new QPlainTextEdit;
    pane->setObjectName(QLatin1String(name));
    pane->setFont(FontFallback::PaneFont());
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = pane->palette();
    pal.setColor(QPalette::Base, kSilver);
    pal.setColor(QPalette::Text, Qt::black);
    pane->setPalette(pal);
    pane->setContextMenuPolicy(Qt::CustomContextMenu);
    PaneShortcutFilter::Install(pane);
    return pane;
}

QMenu* TForm3::MakePaneMenu(QPlainTextEdit* pane, const char* prefix, bool rightPane)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QLatin1String(prefix));
    auto item = [&](const char* name, AnalyserText caption, const char* shortcut, auto handler) {
        auto* a = new QAction(analyserText(caption), this);
        a->setObjectName(QLatin1String(prefix) + QLatin1String(name));
        a->setShortcut(QKeySequence(QLatin1String(shortcut)));
        a->setShortcutContext(Qt::WidgetShortcut);
        pane->addAction(a);
        menu->addAction(a);
        connect(a, &QAction::triggered, pane, handler);
    };
    item("Undo", AnalyserText::BaseUndoCommand, "Ctrl+Z", [pane] { pane->undo(); });
    item("Cut", AnalyserText::BaseCutCommand, "Ctrl+X", [pane] { pane->cut(); });
    item("Copy", AnalyserText::BaseCopyCommand, "Ctrl+C", [pane] { pane->copy(); });
    item("Paste", AnalyserText::BasePasteCommand, "Ctrl+V", [pane] { pane->paste(); });
    item("Clear", AnalyserText::BaseClearCommand, "Shift+Del", [pane] {
        // Emptied as one undoable edit.
        QTextCursor c(pane->document());
        c.select(QTextCursor::Document);
        c.removeSelectedText();
    });
    item("SelectAll", rightPane ? AnalyserText::DuplicatesSelectAllCommand : AnalyserText::BaseListSelectAllCommand,
        "Ctrl+A", [pane] { pane->selectAll(); });
    connect(pane, &QWidget::customContextMenuRequested, menu,
        [menu, pane](const QPoint& at) { menu->popup(pane->viewport()->mapToGlobal(at)); });
    return menu;
}

void TForm3::ShowPane()
{
    // Replaces everything in the pane, including typing not yet saved, and starts a new undo
    // history.
    RichEdit1->setPlainText(BaseManager::paneTextFromLines(m_manager.pane()));
}

void TForm3::ShowPanels()
{
    for (int i = 0; i < 5; ++i)
        StatusPanels[size_t(i)]->setText(m_manager.statusPanels().at(i));
}

// Shows the one save button that belongs to the current base. It must run after each change of
// base, because the visible button is the user's sign of where a save goes.
void TForm3::ShowButtons()
{
    const ManagedBase base = m_manager.base();
    mbMalware->setVisible(base == ManagedBase::Malware || base == ManagedBase::None);
    mbHash->setVisible(base == ManagedBase::Hash);
    mbBlackService->setVisible(base == ManagedBase::BlackService);
    for (QPushButton* b : { mbMalware, mbHash, mbBlackService })
        b->setEnabled(base != ManagedBase::None);
    RadioButton1->setEnabled(m_manager.sectionsEnabled());
    RadioButton2->setEnabled(m_manager.sectionsEnabled());
}

void TForm3::ComboBox1Select()
{
    const int row = ComboBox1->currentIndex();
    if (row < 0 || row >= int(std::size(kBases)))
        return;
    // A base whose file is missing: nothing happens, and the box goes back to
    // the base the pane still holds, so a save never lands in another file
    // than the one shown.
    if (!m_manager.chooseBase(kBases[row])) {
        // Finds the row of the base still held: with Hash loaded, a failed choice of BlackService
        // returns the box to row 2. Setting the index in code does not emit activated, so this
        // slot is not entered again.
        ComboBox1->setCurrentIndex(int(std::find(std::begin(kBases), std::end(kBases), m_manager.base()) - kBases));
        return;
    }
    ShowPane();
    ShowPanels();
    ShowButtons();
}

// Changes the section within the same base, so the save buttons need no update.
void TForm3::RadioButton1Click()
{
    m_manager.chooseSection(ServiceSection::FileViruses);
    ShowPane();
    ShowPanels();
}

void TForm3::RadioButton2Click()
{
    m_manager.chooseSection(ServiceSection::Ordinary);
    ShowPane();
    ShowPanels();
}

// The three buttons share Save, which takes the target from the manager and not from the button
// pressed.
void TForm3::mbMalwareClick()
{
    Save();
}
void TForm3::mbHashClick()
{
    Save();
}
void TForm3::mbBlackServiceClick()
{
    Save();
}

// Writes the left pane to the current base and shows what the manager made of it. On failure both
// panes and the status panels stay as they were.
void TForm3::Save()
{
    const BaseSaveResult r = m_manager.save(BaseManager::linesFromPaneText(RichEdit1->toPlainText()));
    if (!r.written) {
        // The pane keeps what the consultant typed.
        QMessageBox::critical(this, analyserText(AnalyserText::ErrorCaption),
            analyserText(AnalyserText::SaveBaseFailed, m_manager.basePath(m_manager.base()), r.error));
        return;
    }
    const QString text = BaseManager::paneTextFromLines(r.pane);
    // Setting the text resets the caret, the scroll position and the undo history, so it is
    // skipped when saving changed nothing in the pane.
    if (RichEdit1->toPlainText() != text)
        RichEdit1->setPlainText(text);
    // Replaced after every successful save, so duplicates found by an earlier one do not linger.
    RichEdit2->setPlainText(BaseManager::paneTextFromLines(r.duplicates));
    ShowPanels();
}

void TForm3::Button2Click()
{
    // Closing only hides the dialog: the main window creates it once and runs exec() on the same
    // object again, so the chosen base and pane texts are still there next time.
    close();
}
