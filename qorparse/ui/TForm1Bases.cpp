#include "qorparse/ui/TForm1.h"

#include <QAction>

// The base manager and the base update: their windows, the two menu items of
// "Менеджер баз" and when the update item is offered.

void TForm1::CreateBaseWindows() { }

void TForm1::ApplyUpdateBaseVisibility()
{
    // The item exists but is not offered.
    UpdateBase->setVisible(false);
}

void TForm1::ManagerBaseClick() { }

void TForm1::UpdateBaseClick() { }
