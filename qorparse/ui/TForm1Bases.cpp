#include "qorparse/ui/TForm1.h"

#include "qorparse/bases/BaseUpdater.h"
#include "qorparse/session/AnalysisSession.h"
#include "qorparse/ui/TForm3.h"
#include "qorparse/ui/TForm5.h"

#include <QAction>

// The base manager and the base update: their windows, the two menu items of
// "Менеджер баз" and when the update item is offered. Saved or downloaded
// bases take effect at the next start; the running session keeps its own.

void TForm1::CreateBaseWindows()
{
    Form3 = new TForm3(m_session->AppDir, this);
    Form5 = new TForm5(m_session->AppDir, this);
}

void TForm1::ApplyUpdateBaseVisibility()
{
    // The item exists but is offered only where Base/Update.ini asks for it.
    UpdateBase->setVisible(BaseUpdater::updateMenuShown(m_session->AppDir));
}

void TForm1::ManagerBaseClick()
{
    Form3->exec();
}

void TForm1::UpdateBaseClick()
{
    Form5->ResetLabels();
    Form5->exec();
}
