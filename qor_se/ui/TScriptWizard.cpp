/*
 * Builds a modal form of check boxes from a static table of groups and turns the ticks into script
 * text. The constructor makes a box for each table entry and stores it in m_boxes under its
 * action's number, which is how the click handler and GenerateScript reach it later. A caller runs
 * Execute and, after OK, asks for ScriptText, which copies the ticks into a fresh
 * ScriptWizardLines object and joins the lines that come back.
 */
#include "qor_se/ui/TScriptWizard.h"

#include "qor_se/i18n/TextKeys.h"
#include "qor_se/ui/FormTranslation.h"
#include "qor_se/ui/LocalizedMessageDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using W = ScriptWizardLines;

namespace {

// The initializer_list does not own its actions. The array behind it lasts as long as kGroups
// because the table is brace-initialised in place; a Group filled from a temporary list elsewhere
// would be left dangling.
struct Group {
    const char* name;
    QString caption;
    std::initializer_list<W::Action> boxes; // top to bottom
};

// The groups from the top; the boxes' names and captions are the engine's.
const Group kGroups[] = {
    { "GroupBox2", QStringLiteral(" %1 ").arg(QLatin1String(TextKey::GeneralActions)),
        { W::Rootkit, W::QORGuard, W::AVUpdate, W::ExecuteSysClean, W::LSPFix, W::ClearHosts, W::SaveLog, W::Reboot } },
    { "GroupBox4", QStringLiteral(" %1 ").arg(QLatin1String(TextKey::Quarantine)),
        { W::ClearQuarantine, W::Autoquarantine, W::QuarantineFile, W::CreateQuarantineArchive } },
    { "GroupBox3", QStringLiteral(" %1 ").arg(QLatin1String(TextKey::Removal)),
        { W::DeleteFile, W::DelByCLSID, W::DelDriver, W::DelWinlogon, W::TerminateProcess } },
    { "GroupBox1", QStringLiteral("%1  ").arg(QLatin1String(TextKey::BootCleaner)),
        { W::BCActivate, W::BCLog, W::BCImportDeletedList, W::BCImportQuarantineList, W::QrFile, W::BCDeleteFile,
            W::BCQrSvc, W::BCDeleteSvc } },
};

} // namespace

TScriptWizard::TScriptWizard(const TVSEData& catalogue, QWidget* parent)
    : QDialog(parent)
    , m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("ScriptWizard"));
    setWindowTitle(QLatin1String(TextKey::ScriptWizard));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    for (const Group& g : kGroups) {
        auto* box = new QGroupBox(g.caption, this);
        box->setObjectName(QString::fromLatin1(g.name));
        // Tight rows: the whole wizard fits a 768-pixel screen.
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setSpacing(0);
        boxLayout->setContentsMargins(8, 2, 8, 2);
        for (W::Action a : g.boxes) {
            // Lines() is indexed by the action's number, so its order must follow the enum.
            const W::Line& line = W::Lines()[size_t(a)];
            auto* cb = new QCheckBox(QString::fromLatin1(line.captionKey), box);
            cb->setObjectName(QString::fromLatin1(line.checkBox));
            // clicked fires for the user's clicks but not for setChecked, so ticking Reboot from
            // actionClicked does not call the handler again.
            connect(cb, &QCheckBox::clicked, this, [this, a](bool checked) { actionClicked(a, checked); });
            boxLayout->addWidget(cb);
            // Each action has to appear in kGroups once: GenerateScript dereferences every slot,
            // and a second box for the same action would replace the first here, leaving its tick
            // unread.
            m_boxes[size_t(a)] = cb;
        }
        layout->addWidget(box);
    }
    layout->addStretch();

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_addComment = new QCheckBox(QLatin1String(TextKey::AddComments), panel);
    m_addComment->setObjectName(QStringLiteral("cbAddCmt"));
    m_addComment->setChecked(true);
    panelLayout->addWidget(m_addComment);
    panelLayout->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), panel);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QLatin1String(TextKey::Cancel), panel);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    panelLayout->addWidget(ok);
    panelLayout->addWidget(cancel);
    layout->addWidget(panel);

    resize(569, 593);
    // Runs last, when all the child controls exist with their text keys as captions.
    TranslateForm(this);
}

// Cancel does not put back the ticks changed during the run; they show again next time.
bool TScriptWizard::Execute()
{
    return exec() == QDialog::Accepted;
}

// Qt changes the box before it emits clicked, so when Reboot itself is clicked, isChecked already
// gives its new state. Answering No leaves the clicked action ticked and Reboot as it was.
void TScriptWizard::actionClicked(W::Action action, bool checked)
{
    QCheckBox* reboot = actionBox(W::Reboot);
    if (!W::AsksForReboot(action, checked, reboot->isChecked()))
        return;
    if (LocalizedMessageDlg(
            QLatin1String(TextKey::RestartNeededQuestion), MsgDlgType::Warning, MsgDlgBtn::Yes | MsgDlgBtn::No, this)
        == MsgDlgBtn::Yes)
        reboot->setChecked(true);
}

void TScriptWizard::GenerateScript(QStringList& lines) const
{
    W wizard;
    // The cast relies on the actions being numbered from 0 without gaps.
    for (size_t i = 0; i < m_boxes.size(); ++i)
        wizard.setTicked(W::Action(i), m_boxes[i]->isChecked());
    wizard.setAddComment(m_addComment->isChecked());
    wizard.GenerateScript(lines, m_catalogue);
}

QString TScriptWizard::ScriptText() const
{
    QStringList lines;
    GenerateScript(lines);
    // The separator goes between lines only, and trimming then removes blank lines at either end:
    // "begin", "X;", "end.", "" becomes "begin\r\nX;\r\nend.".
    return lines.join(QStringLiteral("\r\n")).trimmed();
}
