// TMain's handlers that open the dialogs of issue 13 (script wizard, text
// wizard, templates, about, file type). Stubs until those dialogs land.
#include "qor_se/ui/TMain.h"

void TMain::mbScriptWizardClick() {}
void TMain::mbGenerateTxtClick() {}
void TMain::mmFromTemplateClick() {}
void TMain::mmAboutClick() {}
void TMain::mmAddRegClick() {}
void TMain::mmDelRegClick() {}
