#pragma once

class TMain;
class TScriptWizard;
class TSelectTemplateDLG;
class TTextWizard;

// The main window's dialogs that live as long as it does: created once, as
// its children, hidden between uses so they reopen as they were left. The
// about dialog is not among them: it is made afresh for every showing.
namespace EditorDialogs {

// Creates the script wizard, the text wizard and the template choice, in
// that order; each translates itself. Call once, after the main window.
void Create(TMain& main);

// The main window's dialog, created on first use when Create was not called.
TScriptWizard& ScriptWizard(TMain& main);
TTextWizard& TextWizard(TMain& main);
TSelectTemplateDLG& SelectTemplate(TMain& main);

} // namespace EditorDialogs
