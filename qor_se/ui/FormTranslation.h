#pragma once

class QFont;
class QString;
class QWidget;

// Translation of whole windows. Every text a window shows is written as one
// or more "$QORnnnn" keys and expanded once, when the window is created,
// with the translator of the calling thread (TTranslate::current(), set by
// the main window before any other window exists). Translating a text that
// holds no key changes nothing, so a window may be translated twice.

// Translates form and everything under it: the form's title and hint; every
// widget's hint (tool tip and status tip); the text of line edits and memos;
// the caption of labels, buttons (check boxes, tool buttons included), group
// boxes and tab pages; the items of combo boxes (the current index kept); the
// title and name filters of file dialogs; the title of menus and the text and
// hint of every action (menu items of the menu bar and of context menus).
// Labels, buttons, group boxes, memos and combo boxes, and the form itself,
// get the language font. Ends with TranslateGlobals().
void TranslateForm(QWidget* form);

// The application title: set once at start-up, translated by TranslateGlobals,
// the caption of custom message boxes. Kept apart from the display name,
// which the Linux window systems would append to every window title.
QString& ApplicationTitle();

// Translates the application title and, in place, the button and
// dialog-type captions of LocalizedMessageDlg.
void TranslateGlobals();

// Sets the font's family to the language's font name when one is configured.
// The language's charset has no counterpart in Qt (every font is Unicode) and
// is not applied. Returns whether the font changed.
bool ApplyLanguageFont(QFont& font);
