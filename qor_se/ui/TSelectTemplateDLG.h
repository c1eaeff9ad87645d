#pragma once

#include "qor_se/wizards/TemplateInfo.h"

#include <QDialog>
#include <QList>

class QListWidget;

// The choice of a script template (Template/*.txt, read afresh at every
// opening), listed by title in sorted order.
class TSelectTemplateDLG : public QDialog {
    Q_OBJECT
public:
    explicit TSelectTemplateDLG(const QString& templateFolder, QWidget* parent = nullptr);

    // Shows the choice modally; true when closed with OK. Body() then holds
    // the chosen template's body (empty when the list was empty).
    bool Execute();
    // Everything Execute does before showing the window; false when a
    // template could not be read (the message is shown).
    bool Prepare();
    // The body of the selected template; empty with no selection.
    QString Body() const;

private:
    QString m_folder;
    QList<TemplateInfo> m_templates;
    QListWidget* m_list = nullptr;
};
