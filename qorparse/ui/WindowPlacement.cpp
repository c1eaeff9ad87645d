#include "qorparse/ui/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

void WindowPlacement::CentreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    // Before the first showing the frame is not known yet and counts as none.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}
