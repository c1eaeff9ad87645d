#pragma once

#include "qor_se/wizards/ScriptWizardLines.h"

#include <QDialog>
#include <QStringList>

#include <array>

class QCheckBox;
class TVSEData;

// The script wizard: one check box per standard action in four groups, and
// "add comments". The boxes keep their state while the program runs (the
// window is created once and hidden after use); the lines come from
// ScriptWizardLines over the main window's catalogue.
class TScriptWizard : public QDialog {
    Q_OBJECT
public:
    explicit TScriptWizard(const TVSEData& catalogue, QWidget* parent = nullptr);

    // Shows the wizard modally; true when closed with OK.
    bool Execute();
    // Clears lines and fills them with the script of the ticked boxes.
    void GenerateScript(QStringList& lines) const;
    // The script as the main window takes it: lines joined with CR LF, trimmed.
    QString ScriptText() const;

    QCheckBox* actionBox(ScriptWizardLines::Action action) const { return m_boxes[size_t(action)]; }

private:
    void actionClicked(ScriptWizardLines::Action action, bool checked);

    const TVSEData& m_catalogue;
    std::array<QCheckBox*, ScriptWizardLines::ActionCount> m_boxes {};
    QCheckBox* m_addComment = nullptr;
};
