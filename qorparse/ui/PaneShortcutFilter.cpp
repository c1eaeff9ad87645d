#include "qorparse/ui/PaneShortcutFilter.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

void PaneShortcutFilter::Install(QWidget* pane)
{
    pane->installEventFilter(new PaneShortcutFilter(pane));
}

PaneShortcutFilter::PaneShortcutFilter(QWidget* pane)
    : QObject(pane)
{
}

bool PaneShortcutFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto* pane = qobject_cast<QWidget*>(watched);
    if (!pane)
        return false;
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (QAction* a : pane->actions()) {
        if (a->isEnabled() && a->shortcut() == pressed) {
            // Ignored, the override goes to the shortcut map and the action fires.
            event->ignore();
            return true;
        }
    }
    return false;
}
