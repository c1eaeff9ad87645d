// The main window's commands that open its dialogs: the script wizard, the
// text wizard, a script from a template, about, and the file type.
#include "qor_se/ui/EditorDialogs.h"
#include "qor_se/ui/TMain.h"

#include "qor_se/i18n/TTranslate.h"
#include "qor_se/i18n/TextKeys.h"
#include "qor_se/shell/FileTypeRegistry.h"
#include "qor_se/ui/ScriptEditor.h"
#include "qor_se/ui/TAboutDLG.h"
#include "qor_se/ui/TScriptWizard.h"
#include "qor_se/ui/TSelectTemplateDLG.h"
#include "qor_se/ui/TTextWizard.h"
#include "qor_se/wizards/TemplateFolder.h"

#include <QDir>

namespace EditorDialogs {

namespace {

    // Searches only the direct children of the main window, and calls make when none has type
    // Dialog. Whatever make builds must take &main as its parent: that is how the next call finds
    // it again, and how Qt deletes it with the window.
    template <typename Dialog, typename Make> Dialog& findOrMake(TMain& main, Make make)
    {
        if (auto* d = main.findChild<Dialog*>(QString(), Qt::FindDirectChildrenOnly))
            return *d;
        return *make();
    }

    QString dataSubfolder(TMain& main, const char* name)
    {
        return QDir(main.setup().dataFolder).filePath(QString::fromLatin1(name));
    }

} // namespace

TScriptWizard& ScriptWizard(TMain& main)
{
    return findOrMake<TScriptWizard>(main, [&] { return new TScriptWizard(main.catalogue(), &main); });
}

// The Profile folder and the settings path are worked out inside the lambda, so they are read
// once, when the wizard is first built, and stay fixed after that.
TTextWizard& TextWizard(TMain& main)
{
    return findOrMake<TTextWizard>(
        main, [&] { return new TTextWizard(dataSubfolder(main, "Profile"), main.EditorIniPath(), &main); });
}

TSelectTemplateDLG& SelectTemplate(TMain& main)
{
    return findOrMake<TSelectTemplateDLG>(
        main, [&] { return new TSelectTemplateDLG(dataSubfolder(main, "Template"), &main); });
}

// Calling this again builds nothing new, since each function returns the child it finds.
void Create(TMain& main)
{
    ScriptWizard(main);
    TextWizard(main);
    SelectTemplate(main);
}

} // namespace EditorDialogs

void TMain::mbScriptWizardClick()
{
    TScriptWizard& wizard = EditorDialogs::ScriptWizard(*this);
    if (!wizard.Execute())
        return;
    startNewScript();
    setScriptText(wizard.ScriptText());
}

void TMain::mbGenerateTxtClick()
{
    EditorDialogs::TextWizard(*this).Execute(scriptText());
}

void TMain::mmFromTemplateClick()
{
    TSelectTemplateDLG& choice = EditorDialogs::SelectTemplate(*this);
    if (choice.Execute()) {
        startNewScript();
        setScriptText(TemplateFolder::UseTemplate(choice.Body()));
    }
    scriptPane()->setFocus();
}

void TMain::mmAboutClick()
{
    // Lives on the stack, so it is destroyed before its parent and built afresh each time.
    TAboutDLG about(this);
    about.exec();
}

void TMain::mmAddRegClick()
{
    FileTypeRegistry::ForThisSystem(TranslateText(QLatin1String(TextKey::ProgramTitle)))->Register(setup().programPath);
}

void TMain::mmDelRegClick()
{
    FileTypeRegistry::ForThisSystem(TranslateText(QLatin1String(TextKey::ProgramTitle)))->Remove();
}
