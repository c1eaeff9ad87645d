#pragma once

#include "qorparse/session/Reason.h"

#include <QObject>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTextEdit;
class QWidget;
struct PanesModel;

// The reasons of the script line under the caret, for a consultant who asks
// why a line is there: a tooltip on the script pane, a label at the end of
// the status bar, and the context-menu item "Почему эта строка?" that shows
// them in a box with the report record's fields.
//
// A line is matched to the run's script by its text: a line the consultant
// typed or changed has no reasons; one moved by inserting lines above keeps
// its own. The view keeps its own copy of the run's script, given when the
// window renders a finished run, so it never reads a run in progress.
class ScriptReasonsView : public QObject {
    Q_OBJECT
public:
    ScriptReasonsView(QTextEdit* pane, QStatusBar* bar, QMenu* menu, QWidget* boxParent);

    // The script of a finished run and the reasons of its lines.
    void SetScript(const PanesModel& panes);

    // The reasons of the caret's line; empty for a line the run did not write.
    ReasonList ReasonsAtCaret() const;
    // The box's text for the caret's line.
    QString WhyText() const;

    QAction* WhyAction = nullptr; // "Почему эта строка?"
    QLabel* ReasonLabel = nullptr;

public slots:
    void CaretMoved();
    void WhyClick();

private:
    QTextEdit* m_pane;
    QWidget* m_boxParent;
    QStringList m_script;
    QList<ReasonList> m_reasons;
};
