#pragma once

#include "qor_se/wizards/TemplateInfo.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QPlainTextEdit;

// The text wizard: wraps the script in a text profile (Profile/*.prf, read
// afresh at every opening) and copies the result to the clipboard. The
// profile chosen last is kept in the editor's settings file.
class TTextWizard : public QDialog {
    Q_OBJECT
public:
    // profileFolder: the Profile folder beside the program; iniPath: the
    // editor's settings file (section TextWizard, key LastTemplate).
    TTextWizard(const QString& profileFolder, const QString& iniPath, QWidget* parent = nullptr);

    // Fills the wizard for the script and shows it modally; true when closed with OK.
    bool Execute(const QString& script);
    // Everything Execute does before showing the window; returns false when
    // a profile could not be read (the message is shown).
    bool Prepare(const QString& script);
    // Stores the selected profile's file name ("-" with none); after the window closes.
    void Finish();

    // Puts the text of mmRes on the clipboard as Unicode text.
    void CopyResult();

private:
    void applySelection();

    QString m_folder;
    QString m_iniPath;
    QString m_script;
    QList<TemplateInfo> m_profiles;
    QComboBox* m_template = nullptr;
    QPlainTextEdit* m_result = nullptr;
};
