#include "qorparse/ui/TForm2.h"

#include "common/TextFile.h"
#include "qorparse/common/AnalyserTexts.h"
#include "qorparse/ui/FontFallback.h"
#include "qorparse/ui/PaneShortcutFilter.h"
#include "qorparse/ui/WindowPlacement.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString kPlaceholder = QStringLiteral("$Script$");

} // namespace

TForm2::TForm2(const QString& templateDir, QTextEdit* scriptPane, QWidget* parent)
    : QDialog(parent)
    , m_templateDir(templateDir)
    , m_scriptPane(scriptPane)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(analyserText(AnalyserText::TemplatesWindowCaption));
    setFont(FontFallback::WindowFont());
    // Closing the main window ends the program even while this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setModal(false);

    RichEdit1 = new QTextEdit;
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setFont(FontFallback::PaneFont());
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    QPalette pal = RichEdit1->palette();
    pal.setColor(QPalette::Base, QColor(0xc0, 0xc0, 0xc0));
    pal.setColor(QPalette::Text, Qt::black);
    RichEdit1->setPalette(pal);
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    PaneShortcutFilter::Install(RichEdit1);

    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMaxVisibleItems(10);
    ComboBox1->setMinimumWidth(200);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);

    auto button = [](QPushButton*& b, const char* name, AnalyserText caption) {
        b = new QPushButton(analyserText(caption));
        b->setObjectName(QLatin1String(name));
    };
    button(Button1, "Button1", AnalyserText::CopyCommand);
    button(Button5, "Button5", AnalyserText::RefreshAnswerButton);
    button(Button4, "Button4", AnalyserText::CreateTemplateButton);
    button(Button2, "Button2", AnalyserText::DeleteTemplateButton);
    button(Button3, "Button3", AnalyserText::ExitCommand);
    Button1->setDefault(true);

    auto* panel = new QHBoxLayout;
    for (QPushButton* b : { Button1, Button5, Button4, Button2, Button3 })
        panel->addWidget(b);
    panel->addStretch();
    panel->addWidget(ComboBox1);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 4);
    column->setMenuBar(MainMenu1);
    column->addWidget(RichEdit1, 1);
    column->addLayout(panel);

    QMenu* file = MainMenu1->addMenu(analyserText(AnalyserText::FileMenu));
    file->setObjectName(QStringLiteral("File1"));
    ModeEditTemplateEnabled = file->addAction(analyserText(AnalyserText::EditModeOnCommand));
    ModeEditTemplateEnabled->setObjectName(QStringLiteral("ModeEditTemplateEnabled"));
    ModeEditTemplateEnabled->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    ModeEditTemplateDisabled = file->addAction(analyserText(AnalyserText::EditModeOffCommand));
    ModeEditTemplateDisabled->setObjectName(QStringLiteral("ModeEditTemplateDisabled"));
    ModeEditTemplateDisabled->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    for (QAction* a : { ModeEditTemplateEnabled, ModeEditTemplateDisabled })
        a->setCheckable(true);
    file->addSeparator();
    QAction* exit = file->addAction(analyserText(AnalyserText::TemplatesExitCommand));
    exit->setObjectName(QStringLiteral("Exit1"));

    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this, popup](const char* name, AnalyserText caption, const char* shortcut, auto handler) {
        QAction* a = popup->addAction(analyserText(caption));
        a->setObjectName(QLatin1String(name));
        a->setShortcut(QKeySequence(QLatin1String(shortcut)));
        a->setShortcutContext(Qt::WidgetShortcut);
        RichEdit1->addAction(a);
        connect(a, &QAction::triggered, this, handler);
    };
    item("re1Undo", AnalyserText::UndoCommand, "Ctrl+Z", [this] { RichEdit1->undo(); });
    popup->addSeparator();
    item("re1Cut", AnalyserText::CutCommand, "Ctrl+X", [this] { RichEdit1->cut(); });
    item("re1Copy", AnalyserText::CopyCommand, "Ctrl+C", [this] { RichEdit1->copy(); });
    item("re1Paste", AnalyserText::PasteCommand, "Ctrl+V", [this] { RichEdit1->paste(); });
    item("re1Clear", AnalyserText::ClearCommand, "Shift+Del", [this] {
        QTextCursor c(RichEdit1->document());
        c.select(QTextCursor::Document);
        c.removeSelectedText();
    });
    popup->addSeparator();
    item("re1SelectAll", AnalyserText::SelectAllCommand, "Ctrl+A", [this] { RichEdit1->selectAll(); });
    connect(RichEdit1, &QWidget::customContextMenuRequested, this,
        [this, popup](const QPoint& pos) { popup->popup(RichEdit1->viewport()->mapToGlobal(pos)); });

    connect(ComboBox1, &QComboBox::activated, this, &TForm2::ComboBox1Select);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2::ExitClick);
    connect(Button4, &QPushButton::clicked, this, &TForm2::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm2::Button5Click);
    connect(exit, &QAction::triggered, this, &TForm2::ExitClick);
    connect(ModeEditTemplateEnabled, &QAction::triggered, this, &TForm2::ModeEditTemplateEnabledClick);
    connect(ModeEditTemplateDisabled, &QAction::triggered, this, &TForm2::ModeEditTemplateDisabledClick);

    SetEditMode(false);
    FillTemplateList();

    resize(631, 390 + MainMenu1->sizeHint().height());
    WindowPlacement::CentreOnScreen(this);
}

void TForm2::FillTemplateList()
{
    ComboBox1->clear();
    // In name order without regard to case, as the user scripts menu lists its files.
    ComboBox1->addItems(
        QDir(m_templateDir).entryList({ QStringLiteral("*.txt") }, QDir::Files, QDir::Name | QDir::IgnoreCase));
    ComboBox1->setCurrentIndex(-1);
}

QString TForm2::GetTemplateScript() const
{
    return m_scriptPane ? m_scriptPane->toPlainText() : QString();
}

// Replaces the whole pane with the named template. On a read failure the pane keeps its former
// text.
void TForm2::ShowTemplate(const QString& name)
{
    const QString script = GetTemplateScript();
    TextFile file;
    if (!file.read(m_templateDir + name)) {
        // Opened a second time only to get the system's error text for the message.
        QFile probe(m_templateDir + name);
        probe.open(QIODevice::ReadOnly);
        QMessageBox::critical(this, analyserText(AnalyserText::PlainErrorCaption),
            analyserText(AnalyserText::PathError, QDir::toNativeSeparators(m_templateDir + name), probe.errorString()));
        return;
    }
    QString text = file.text;
    // A clean log has no script to give: the template is shown as it is.
    if (!script.contains(analyserText(AnalyserText::CleanVerdict)))
        text.replace(kPlaceholder, script, Qt::CaseSensitive);
    RichEdit1->setPlainText(text);
}

void TForm2::ComboBox1Select()
{
    ShowTemplate(ComboBox1->currentText());
}

void TForm2::Button5Click()
{
    ShowTemplate(ComboBox1->currentText());
}

void TForm2::Button1Click()
{
    RichEdit1->selectAll();
    RichEdit1->copy();
}

void TForm2::SetEditMode(bool on)
{
    // An editable box lets the user type a name for a new template; a plain one offers only the
    // listed files.
    m_editMode = on;
    ComboBox1->setEditable(on);
    // The edit field exists only while the box is editable and is made anew on each switch, so it
    // is named each time.
    if (on)
        ComboBox1->lineEdit()->setObjectName(QStringLiteral("ComboBox1Edit"));
    Button5->setVisible(!on);
    Button4->setVisible(on);
    Button2->setVisible(on);
    // Clicking a checkable action has already flipped its mark when the handler runs. Setting both
    // marks here makes the two items act as one choice: clicking the checked one leaves it
    // checked.
    ModeEditTemplateEnabled->setChecked(on);
    ModeEditTemplateDisabled->setChecked(!on);
}

void TForm2::ModeEditTemplateEnabledClick()
{
    SetEditMode(true);
}

void TForm2::ModeEditTemplateDisabledClick()
{
    SetEditMode(false);
}

void TForm2::Button4Click()
{
    const QString name = ComboBox1->currentText();
    if (name.isEmpty())
        return;
    // Any row that contains the typed text counts as taken, with case respected: while hello.txt
    // is listed, "hell" is refused as well.
    for (int i = 0; i < ComboBox1->count(); ++i) {
        if (ComboBox1->itemText(i).contains(name)) {
            QMessageBox::warning(
                this, analyserText(AnalyserText::TemplateErrorCaption), analyserText(AnalyserText::TemplateExists));
            return;
        }
    }
    const QString path = m_templateDir + name + QStringLiteral(".txt");
    QDir().mkpath(m_templateDir);
    // QSaveFile writes to a temporary file and puts it under the final name only in commit(), so a
    // failed write leaves no half-written template. The checks run left to right, and commit() is
    // reached only after all the bytes were accepted.
    QSaveFile file(path);
    // The pane is saved as it stands, so $Script$ reaches the file only where the pane still shows
    // it.
    const QByteArray data = RichEdit1->toPlainText().toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        QMessageBox::critical(this, analyserText(AnalyserText::PlainErrorCaption),
            analyserText(AnalyserText::PathError, QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    FillTemplateList();
    // Refilling the list cleared the selection, so the new file's name is put back in the box.
    ComboBox1->setCurrentText(name + QStringLiteral(".txt"));
}

void TForm2::Button2Click()
{
    // No is the default button, so a stray Enter does not delete the file.
    const int answer = QMessageBox::warning(this, analyserText(AnalyserText::MessageCaption),
        analyserText(AnalyserText::ConfirmDeleteTemplate), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        RichEdit1->setFocus();
        return;
    }
    // Only a template of the list is deleted; typed text naming none is left alone.
    const int index = ComboBox1->findText(ComboBox1->currentText(), Qt::MatchExactly);
    // The lookup goes by text because in an editable box the current index may still point to an
    // earlier row while the user types.
    if (index < 0)
        return;
    QFile file(m_templateDir + ComboBox1->itemText(index));
    if (!file.remove()) {
        QMessageBox::critical(this, analyserText(AnalyserText::PlainErrorCaption),
            analyserText(AnalyserText::PathError, QDir::toNativeSeparators(file.fileName()), file.errorString()));
        return;
    }
    // The row goes only after the file is gone, keeping list and folder in step. Removing it may
    // make a neighbour current, so the selection is cleared.
    ComboBox1->removeItem(index);
    ComboBox1->setCurrentIndex(-1);
}

void TForm2::ExitClick()
{
    // The window object lives on with its text and mode, ready to be shown again.
    hide();
}
