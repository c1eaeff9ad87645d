#pragma once

#include <QFlags>
#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

// The editor's message box: the text is a key (or holds keys) and is
// translated; the window title is the translated caption of the dialog type
// (ApplicationTitle() for Custom) and every button carries its translated
// caption. The captions are keys too, translated in place by TranslateGlobals.

enum class MsgDlgType { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

// Buttons in the order the dialog shows them.
enum class MsgDlgBtn {
    Yes = 0x1,
    No = 0x2,
    OK = 0x4,
    Cancel = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    All = 0x80,
    Help = 0x100,
};
Q_DECLARE_FLAGS(MsgDlgButtons, MsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(MsgDlgButtons)

// Shows the box modally and returns the button pressed. Escape and the close
// box answer Cancel, else No, else the only button; a box that none of these
// fits has no close box.
MsgDlgBtn LocalizedMessageDlg(const QString& text, MsgDlgType type, MsgDlgButtons buttons, QWidget* parent = nullptr);

// The box LocalizedMessageDlg shows, built but not shown (the caller owns it).
QMessageBox* BuildLocalizedMessageDlg(
    const QString& text, MsgDlgType type, MsgDlgButtons buttons, QWidget* parent = nullptr);

// The current caption of a button or dialog type ("&" + key until
// TranslateGlobals has run, the translation after).
QString MessageDlgButtonCaption(MsgDlgBtn button);
QString MessageDlgTypeCaption(MsgDlgType type);
// Translates the captions above in place; called by TranslateGlobals.
void TranslateMessageDlgCaptions();

// Replaces the box with an answer for tests and unattended runs; an empty
// function restores the box. The hook receives the untranslated text.
using MessageDlgHook = std::function<MsgDlgBtn(const QString& text, MsgDlgType type, MsgDlgButtons buttons)>;
void SetMessageDlgHook(MessageDlgHook hook);
