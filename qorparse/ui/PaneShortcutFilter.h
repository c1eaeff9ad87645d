#pragma once

#include <QObject>

class QWidget;

// A text pane binds keys of its own (Shift+Del cuts, Ctrl+Del deletes a word,
// Ctrl+Y redoes) and claims them before any shortcut is looked up; a key that
// an enabled action of the pane's context menu owns is left to that action.
class PaneShortcutFilter : public QObject {
public:
    // Watches pane for as long as pane lives.
    static void Install(QWidget* pane);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PaneShortcutFilter(QWidget* pane);
};
