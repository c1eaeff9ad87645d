/*
 * Lets the user pick a catalogue command from one of two lists and turns the pick into call text.
 * Prepare loads the settings and fills both lists, the modal loop runs, and Finish stores the
 * choice; InsertText is asked afterwards, while the selection still stands. List items carry the
 * catalogue index as user data, which is what links a sorted and filtered row back to its command.
 * Changes of filter, group or page refill a list through signals, and the active page decides
 * which list counts.
 */
#include "qor_se/ui/TAddCmdDLG.h"

#include "qor_se/catalogue/TVSEData.h"
#include "qor_se/i18n/TTranslate.h"
#include "qor_se/i18n/TextKeys.h"
#include "qor_se/ui/FormTranslation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Sets the object name and hands the widget back, so that creation, naming and assignment fit in
// one expression.
template <typename W> W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QFont formFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(13);
    return f;
}

} // namespace

// Only builds and connects the form; the lists stay empty until Prepare. The catalogue is held by
// reference and must outlive the dialog.
TAddCmdDLG::TAddCmdDLG(const TVSEData& catalogue, const QString& iniPath, QWidget* parent)
    : QDialog(parent)
    , m_catalogue(catalogue)
    , m_iniPath(iniPath)
{
    setObjectName(QStringLiteral("AddCmdDLG"));
    setWindowTitle(QLatin1String(TextKey::AddCommand));
    setFont(formFont());
    resize(617, 640);

    PageControl = named(new QTabWidget(this), "PageControl");
    tsCmdList = named(new QWidget, "tsCmdList");
    tsTop20 = named(new QWidget, "tsTop20");
    PageControl->addTab(tsCmdList, QLatin1String(TextKey::Commands));
    PageControl->addTab(tsTop20, QStringLiteral("Top 20"));

    TextListBox = named(new QListWidget(tsCmdList), "TextListBox");
    auto* filterBox
        = named(new QGroupBox(QStringLiteral(" %1 ").arg(QLatin1String(TextKey::Filter)), tsCmdList), "GroupBox1");
    cbGroupFilter = named(new QComboBox(filterBox), "cbGroupFilter");
    ceFilter = named(new QLineEdit(filterBox), "ceFilter");
    ceFilter->setClearButtonEnabled(true);
    auto* grid = new QGridLayout(filterBox);
    grid->addWidget(named(new QLabel(QLatin1String(TextKey::Group), filterBox), "Label1"), 0, 0);
    grid->addWidget(cbGroupFilter, 0, 1);
    grid->addWidget(named(new QLabel(QLatin1String(TextKey::Text), filterBox), "Label2"), 1, 0);
    grid->addWidget(ceFilter, 1, 1);
    grid->setColumnStretch(1, 1);
    auto* cmdLayout = new QVBoxLayout(tsCmdList);
    cmdLayout->addWidget(TextListBox, 1);
    cmdLayout->addWidget(filterBox);

    Top20ListBox = named(new QListWidget(tsTop20), "Top20ListBox");
    auto* topLayout = new QVBoxLayout(tsTop20);
    topLayout->addWidget(Top20ListBox);

    auto* panel = named(new QWidget(this), "Panel1");
    auto* okButton = named(new QPushButton(QStringLiteral("&") + QLatin1String(TextKey::ButtonOk), panel), "OKBtn");
    auto* cancelButton
        = named(new QPushButton(QStringLiteral("&") + QLatin1String(TextKey::Cancel), panel), "CancelBtn");
    okButton->setDefault(true);
    cbComment = named(new QCheckBox(QLatin1String(TextKey::InsertComment), panel), "cbComment");
    cbComment->setChecked(true);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->addWidget(cbComment);
    panelLayout->addStretch(1);
    panelLayout->addWidget(okButton);
    panelLayout->addWidget(cancelButton);

    StatusBar = named(new QStatusBar(this), "StatusBar");
    StatusBar->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addWidget(panel);
    layout->addWidget(StatusBar);

    // Both lists behave alike: moving the current item shows its description, and a double click
    // counts as OK.
    for (QListWidget* list : { TextListBox, Top20ListBox }) {
        list->setUniformItemSizes(true);
        connect(list, &QListWidget::currentItemChanged, this, &TAddCmdDLG::showDescription);
        connect(list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    }
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbGroupFilter, &QComboBox::currentIndexChanged, this, &TAddCmdDLG::FillCmdList);
    connect(ceFilter, &QLineEdit::textChanged, this, &TAddCmdDLG::FillCmdList);
    // Page 0 is the command list, because it was added first. The page is refilled on each switch,
    // and the focus moves to its list so that the arrow keys work at once.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 0)
            FillCmdList();
        else
            FillTop20List();
        if (QListWidget* list = activeList())
            list->setFocus();
    });

    TranslateForm(this);
}

bool TAddCmdDLG::Execute()
{
    Prepare();
    // Centres the dialog in the area free of task bars. At 617 x 640 on an area of 1920 x 1040
    // from (0, 0) that is (959, 519) - (308, 319) = (651, 200).
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    return Finish(exec() == QDialog::Accepted);
}

// Settings come first, since FillTop20List reads the top20 names from them. The group goes back to
// "all" on each call, while the text in ceFilter is kept and still narrows the list.
void TAddCmdDLG::Prepare()
{
    m_settings = AddCmdSettings::Load(m_iniPath);

    // Without the block, clearing and refilling the box would emit index changes and run
    // FillCmdList on a half-filled box.
    cbGroupFilter->blockSignals(true);
    cbGroupFilter->clear();
    cbGroupFilter->addItem(TranslateText(QLatin1String(TextKey::All)), QVariant::fromValue(TVSEData::kAllGroups));
    for (const TQORCmdGroup& g : m_catalogue.groups())
        cbGroupFilter->addItem(TranslateText(g.name), QVariant::fromValue(qint64(g.groupId)));
    cbGroupFilter->setCurrentIndex(0);
    cbGroupFilter->blockSignals(false);

    FillCmdList();
    FillTop20List();

    cbComment->setChecked(m_settings.comment);
    const QString lastCmd = m_settings.lastCmd.toLower();
    // The last command is selected again only when the command page is in front; a name that the
    // current filter hides gives row -1 and leaves the selection alone.
    if (!lastCmd.isEmpty() && PageControl->currentWidget() == tsCmdList) {
        QList<QPair<QString, int>> entries;
        for (int row = 0; row < TextListBox->count(); ++row)
            entries << qMakePair(TextListBox->item(row)->text(), TextListBox->item(row)->data(Qt::UserRole).toInt());
        const int row = TVSEData::FindLastCmdEntry(entries, lastCmd);
        if (row >= 0)
            TextListBox->setCurrentRow(row);
    }
}

// A cancelled dialog changes no settings. Accepting with nothing selected still saves the comment
// tick and returns true, with an empty name passed to Accept, so the caller has to test InsertText
// for empty.
bool TAddCmdDLG::Finish(bool accepted)
{
    if (!accepted)
        return false;
    const int index = SelectedCommand();
    const QString name = index >= 0 ? m_catalogue.commands().at(index).name : QString();
    m_settings.Accept(name, cbComment->isChecked());
    m_settings.Save(m_iniPath);
    return true;
}

QListWidget* TAddCmdDLG::activeList() const
{
    return PageControl->currentWidget() == tsTop20 ? Top20ListBox : TextListBox;
}

// An item can be current without being selected, so both are required; otherwise a command that is
// not highlighted could be inserted.
int TAddCmdDLG::SelectedCommand() const
{
    const QListWidgetItem* item = activeList()->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : -1;
}

QString TAddCmdDLG::InsertText() const
{
    const int index = SelectedCommand();
    return index >= 0 ? m_catalogue.BuildCallText(index, cbComment->isChecked()) : QString();
}

// Updates are off while the list is rebuilt to avoid repainting per item. The old description is
// cleared because its item is about to go.
void TAddCmdDLG::fillList(QListWidget* list, const QList<int>& indexes)
{
    StatusBar->clearMessage();
    list->setUpdatesEnabled(false);
    list->clear();
    for (const auto& [text, index] : m_catalogue.SortedListEntries(indexes)) {
        auto* item = new QListWidgetItem(text, list);
        // The row differs from the catalogue index after sorting and filtering, so the index
        // travels with the item.
        item->setData(Qt::UserRole, index);
        item->setSizeHint(QSize(0, 16));
    }
    list->setUpdatesEnabled(true);
}

void TAddCmdDLG::FillCmdList()
{
    const QVariant tag = cbGroupFilter->currentData();
    // With no current entry the box yields an invalid QVariant, which counts as all groups and not
    // as group 0.
    const qint64 group = tag.isValid() ? tag.toLongLong() : TVSEData::kAllGroups;
    fillList(TextListBox, m_catalogue.FilterCommands(group, ceFilter->text()));
}

void TAddCmdDLG::FillTop20List()
{
    QList<int> indexes;
    const QList<TQORCmdDescr>& commands = m_catalogue.commands();
    // Walks the catalogue and not the stored names, so a remembered command that the catalogue
    // lacks gives no entry.
    for (int i = 0; i < commands.size(); ++i)
        if (m_settings.top20.Contains(commands.at(i).name))
            indexes << i;
    fillList(Top20ListBox, indexes);
}

void TAddCmdDLG::showDescription(QListWidgetItem* item)
{
    // The signal passes null when the list has no current item any more, for example after it was
    // emptied.
    if (!item)
        return;
    const int index = item->data(Qt::UserRole).toInt();
    if (index >= 0 && index < m_catalogue.commands().size())
        StatusBar->showMessage(TranslateText(m_catalogue.commands().at(index).description));
}

void TAddCmdDLG::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The dialog is reused, so the focus would otherwise stay where the last showing left it.
    activeList()->setFocus();
}
