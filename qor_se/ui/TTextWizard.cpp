/*
 * Wraps a script in a text profile and shows the result in an editable memo. The constructor
 * builds the window once; Prepare then reloads the profiles, selects the remembered one and
 * applies it, and Finish stores the selection. Each combo item carries its index in m_profiles as
 * item data, and applySelection and Finish use it to get back to the profile. Finish belongs after
 * Prepare, because with an empty combo it overwrites the remembered choice with none.
 */
#include "qor_se/ui/TTextWizard.h"

#include "qor_se/i18n/TextKeys.h"
#include "qor_se/ui/FormTranslation.h"
#include "qor_se/ui/LocalizedMessageDlg.h"
#include "qor_se/wizards/TemplateFolder.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTextWizard::TTextWizard(const QString& profileFolder, const QString& iniPath, QWidget* parent)
    : QDialog(parent)
    , m_folder(profileFolder)
    , m_iniPath(iniPath)
{
    setObjectName(QStringLiteral("TextWizard"));
    // Captions are set as text keys here and replaced by TranslateForm on the last line, so a
    // widget added later must be created before that call.
    setWindowTitle(QLatin1String(TextKey::ForumText));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel1"));
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QLatin1String(TextKey::Profile), top);
    label->setObjectName(QStringLiteral("Label1"));
    m_template = new QComboBox(top);
    m_template->setObjectName(QStringLiteral("cbTemplate"));
    // Keeps the combo's width independent of the longest profile title.
    m_template->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    label->setBuddy(m_template);
    topLayout->addWidget(label);
    topLayout->addWidget(m_template, 1);
    layout->addWidget(top);

    // This text stays visible until a profile is applied, and remains when the folder holds no
    // profiles.
    m_result = new QPlainTextEdit(QStringLiteral("Memo1"), this);
    m_result->setObjectName(QStringLiteral("mmRes"));
    m_result->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_result->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_result->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_result, 1);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("Panel2"));
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    auto* copy = new QPushButton(QLatin1String(TextKey::CopyToClipboard), bottom);
    copy->setObjectName(QStringLiteral("BitBtn1"));
    // Push buttons in a QDialog are auto-default otherwise, and Enter would press one.
    copy->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this, &TTextWizard::CopyResult);
    auto* close = new QPushButton(QLatin1String(TextKey::Close), bottom);
    close->setObjectName(QStringLiteral("BitBtn2"));
    close->setAutoDefault(false);
    // Closing with this button accepts, so Execute returns true; Escape rejects and returns false.
    // Finish runs in both cases.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    bottomLayout->addWidget(copy);
    bottomLayout->addStretch();
    bottomLayout->addWidget(close);
    layout->addWidget(bottom);

    connect(m_template, &QComboBox::currentIndexChanged, this, &TTextWizard::applySelection);
    resize(611, 482);
    TranslateForm(this);
}

bool TTextWizard::Prepare(const QString& script)
{
    m_script = script.trimmed();
    const QString last = TemplateFolder::ReadLastTemplate(m_iniPath);
    QString error;
    // A failed read is reported only after the list has been refilled.
    const bool read = TemplateFolder::Read(m_folder, QStringLiteral("*.prf"), m_profiles, &error);
    {
        // Filling the list must not apply each entry on the way.
        const QSignalBlocker block(m_template);
        m_template->clear();
        for (int i = 0; i < m_profiles.size(); ++i)
            m_template->addItem(m_profiles[i].title, i);
        m_template->setCurrentIndex(TemplateFolder::SelectProfile(m_profiles, last));
    }
    // The signal was blocked above, so the profile is applied by hand. This is also needed when
    // the index stays the same but the script is new.
    applySelection();
    if (!read)
        LocalizedMessageDlg(error, MsgDlgType::Error, MsgDlgBtn::OK, this);
    return read;
}

bool TTextWizard::Execute(const QString& script)
{
    // An unreadable profile ends the opening, as any failed read does.
    if (!Prepare(script))
        return false;
    const bool ok = exec() == QDialog::Accepted;
    Finish();
    return ok;
}

void TTextWizard::Finish()
{
    // An empty combo has no valid item data; -1 then leads to an empty name instead of an index
    // into m_profiles.
    const int i = m_template->currentData().isValid() ? m_template->currentData().toInt() : -1;
    TemplateFolder::WriteLastTemplate(m_iniPath, i >= 0 ? QFileInfo(m_profiles[i].path).fileName() : QString());
}

void TTextWizard::applySelection()
{
    const QVariant data = m_template->currentData();
    if (!data.isValid())
        return; // no profile: the memo keeps what it shows
    QString text = TemplateFolder::ApplyProfile(m_profiles[data.toInt()].body, m_script);
    // The memo gets bare LF line ends: "a\r\nb" becomes "a\nb".
    m_result->setPlainText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void TTextWizard::CopyResult()
{
    QGuiApplication::clipboard()->setText(m_result->toPlainText());
}
