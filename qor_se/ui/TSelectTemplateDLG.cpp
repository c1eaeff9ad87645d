/*
 * Lists the titles of the templates in a folder and hands the chosen one's text to the caller.
 * Execute has Prepare read the folder again, then shows the list modally; Body is meant to be
 * asked once Execute has returned true. Rows hold indexes into m_templates, so the two must be
 * refilled together.
 */
#include "qor_se/ui/TSelectTemplateDLG.h"

#include "qor_se/i18n/TextKeys.h"
#include "qor_se/ui/FormTranslation.h"
#include "qor_se/ui/LocalizedMessageDlg.h"
#include "qor_se/wizards/TemplateFolder.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TSelectTemplateDLG::TSelectTemplateDLG(const QString& templateFolder, QWidget* parent)
    : QDialog(parent)
    , m_folder(templateFolder)
{
    setObjectName(QStringLiteral("SelectTemplateDLG"));
    setWindowTitle(QLatin1String(TextKey::NewFromTemplate));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbTemplates"));
    layout->addWidget(m_list, 1);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* ok = new QPushButton(QStringLiteral("OK"), panel);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QLatin1String(TextKey::Cancel), panel);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    panelLayout->addStretch();
    panelLayout->addWidget(ok);
    panelLayout->addWidget(cancel);
    layout->addWidget(panel);

    resize(416, 640);
    TranslateForm(this);
}

// On a read error both the list and m_templates end up empty, and the dialog is not shown. A
// successful read that finds no templates still returns true and opens an empty list.
bool TSelectTemplateDLG::Prepare()
{
    m_list->clear();
    QString error;
    const bool read = TemplateFolder::Read(m_folder, QStringLiteral("*.txt"), m_templates, &error);
    if (!read) {
        m_templates.clear();
        LocalizedMessageDlg(error, MsgDlgType::Error, MsgDlgBtn::OK, this);
        return false;
    }
    for (int i : TemplateFolder::SortedByTitle(m_templates)) {
        auto* item = new QListWidgetItem(m_templates[i].title, m_list);
        // m_templates keeps its own order. With titles "B", "A" the rows are A holding 1 and B
        // holding 0, so picking the top row gives m_templates[1].
        item->setData(Qt::UserRole, i);
    }
    // Lets OK work at once without a click in the list.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    return true;
}

bool TSelectTemplateDLG::Execute()
{
    if (!Prepare())
        return false;
    m_list->setFocus();
    return exec() == QDialog::Accepted;
}

QString TSelectTemplateDLG::Body() const
{
    const QListWidgetItem* item = m_list->currentItem();
    // A row can stay current after Ctrl+click deselects it, so both conditions are tested.
    if (!item || !item->isSelected())
        return QString();
    return m_templates[item->data(Qt::UserRole).toInt()].body;
}
