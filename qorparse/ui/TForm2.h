#pragma once

#include <QDialog>

class QAction;
class QComboBox;
class QMenuBar;
class QPushButton;
class QTextEdit;

// Answer templates: texts kept as .txt files in the Template folder, shown
// with the current script in place of "$Script$", ready to paste into a forum
// answer. An edit mode creates and deletes templates. A window of its own,
// not modal; closing it only hides it.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    // templateDir: the Template folder, with a trailing '/'. scriptPane: the
    // main window's script pane.
    TForm2(const QString& templateDir, QTextEdit* scriptPane, QWidget* parent = nullptr);

    bool InEditMode() const { return m_editMode; }
    // Fills the template list from the folder.
    void FillTemplateList();

public slots:
    void ComboBox1Select();
    void Button1Click();
    void Button2Click();
    void Button4Click();
    void Button5Click();
    void ExitClick();
    void ModeEditTemplateEnabledClick();
    void ModeEditTemplateDisabledClick();

private:
    QString GetTemplateScript() const;
    void ShowTemplate(const QString& name);
    void SetEditMode(bool on);

    QString m_templateDir;
    QTextEdit* m_scriptPane;
    bool m_editMode = false;

    QMenuBar* MainMenu1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QAction* ModeEditTemplateEnabled = nullptr;
    QAction* ModeEditTemplateDisabled = nullptr;
};
