/*
 * Builds and runs the editor's message boxes from one table of button captions and roles and
 * another of dialog-type captions. Both tables start out holding text keys and are rewritten in
 * place by a translation pass, so a box built before that pass shows keys on its buttons. A call
 * goes first to an installed hook; without one, a box is built from the tables, run modally, and
 * its answer read back from a property set on the button.
 */
#include "qor_se/ui/LocalizedMessageDlg.h"

#include "qor_se/i18n/TTranslate.h"
#include "qor_se/i18n/TextKeys.h"
#include "qor_se/ui/FormTranslation.h"

#include <QMessageBox>
#include <QPushButton>

#include <array>

namespace {

struct ButtonInfo {
    MsgDlgBtn button;
    QMessageBox::ButtonRole role;
    QString caption;
};

// Captions start as keys with the accelerator mark before them; translated in place.
std::array<ButtonInfo, 9>& Buttons()
{
    // The first row whose flag is requested becomes the default button: for OK and Cancel that is
    // OK, for Cancel and Help it is Cancel. Reordering the rows therefore changes what Enter
    // answers.
    static std::array<ButtonInfo, 9> buttons = { {
        { MsgDlgBtn::Yes, QMessageBox::YesRole, QStringLiteral("&") + QLatin1String(TextKey::ButtonYes) },
        { MsgDlgBtn::No, QMessageBox::NoRole, QStringLiteral("&") + QLatin1String(TextKey::ButtonNo) },
        { MsgDlgBtn::OK, QMessageBox::AcceptRole, QStringLiteral("&") + QLatin1String(TextKey::ButtonOk) },
        { MsgDlgBtn::Cancel, QMessageBox::RejectRole, QStringLiteral("&") + QLatin1String(TextKey::Cancel) },
        { MsgDlgBtn::Abort, QMessageBox::RejectRole, QStringLiteral("&") + QLatin1String(TextKey::ButtonAbort) },
        { MsgDlgBtn::Retry, QMessageBox::AcceptRole, QStringLiteral("&") + QLatin1String(TextKey::ButtonRetry) },
        { MsgDlgBtn::Ignore, QMessageBox::AcceptRole, QStringLiteral("&") + QLatin1String(TextKey::ButtonIgnore) },
        { MsgDlgBtn::All, QMessageBox::YesRole, QStringLiteral("&") + QLatin1String(TextKey::All) },
        { MsgDlgBtn::Help, QMessageBox::HelpRole, QStringLiteral("&") + QLatin1String(TextKey::ButtonHelp) },
    } };
    return buttons;
}

// Warning, error, information, confirmation.
std::array<QString, 4>& TypeCaptions()
{
    // Indexed by the numeric value of MsgDlgType, so the order must follow that enum: Error is 1
    // and finds ErrorCaption.
    static std::array<QString, 4> captions
        = { QLatin1String(TextKey::WarningCaption), QLatin1String(TextKey::ErrorCaption),
              QLatin1String(TextKey::InformationCaption), QLatin1String(TextKey::ConfirmationCaption) };
    return captions;
}

MessageDlgHook& Hook()
{
    static MessageDlgHook hook;
    return hook;
}

} // namespace

QString MessageDlgButtonCaption(MsgDlgBtn button)
{
    for (const ButtonInfo& b : Buttons())
        if (b.button == button)
            return b.caption;
    return QString();
}

QString MessageDlgTypeCaption(MsgDlgType type)
{
    // Custom is 4 and the table ends at index 3, so it falls through to the application title, as
    // does a value outside the enum.
    const int i = int(type);
    if (i >= 0 && i < int(TypeCaptions().size()))
        return TypeCaptions()[size_t(i)];
    return ApplicationTitle();
}

void TranslateMessageDlgCaptions()
{
    for (ButtonInfo& b : Buttons())
        b.caption = TranslateText(b.caption);
    for (QString& c : TypeCaptions())
        c = TranslateText(c);
}

void SetMessageDlgHook(MessageDlgHook hook)
{
    Hook() = std::move(hook);
}

QMessageBox* BuildLocalizedMessageDlg(const QString& text, MsgDlgType type, MsgDlgButtons buttons, QWidget* parent)
{
    auto* box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("EditorMessageDlg"));
    box->setText(TranslateText(text));
    // Plain text keeps Qt from guessing at rich text, so angle brackets in a message appear as
    // typed.
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(MessageDlgTypeCaption(type));
    switch (type) {
    case MsgDlgType::Warning:
        box->setIcon(QMessageBox::Warning);
        break;
    case MsgDlgType::Error:
        box->setIcon(QMessageBox::Critical);
        break;
    case MsgDlgType::Information:
        box->setIcon(QMessageBox::Information);
        break;
    case MsgDlgType::Confirmation:
        box->setIcon(QMessageBox::Question);
        break;
    case MsgDlgType::Custom:
        box->setIcon(QMessageBox::NoIcon);
        break;
    }
    QPushButton* first = nullptr;
    for (const ButtonInfo& b : Buttons()) {
        if (!buttons.testFlag(b.button))
            continue;
        QPushButton* pb = box->addButton(b.caption, b.role);
        // Ties the widget to its enum value. LocalizedMessageDlg reads this number back, so the
        // answer doesn't depend on the translated caption.
        pb->setProperty("msgDlgBtn", int(b.button));
        if (!first)
            first = pb;
    }
    if (first)
        box->setDefaultButton(first);
    return box;
}

MsgDlgBtn LocalizedMessageDlg(const QString& text, MsgDlgType type, MsgDlgButtons buttons, QWidget* parent)
{
    // The hook answers before any widget exists, and it isn't given the parent.
    if (Hook())
        return Hook()(text, type, buttons);
    QMessageBox* box = BuildLocalizedMessageDlg(text, type, buttons, parent);
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    if (!clicked)
        clicked = box->escapeButton();
    MsgDlgBtn result = MsgDlgBtn::Cancel;
    if (clicked)
        result = MsgDlgBtn(clicked->property("msgDlgBtn").toInt());
    // The buttons are children of the box, so the property has to be read before this.
    delete box;
    return result;
}
