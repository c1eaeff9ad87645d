#pragma once

#include "qor_se/catalogue/AddCmdSettings.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QStatusBar;
class QTabWidget;
class QWidget;
class TVSEData;

// The add-command dialog: commands by group and text filter, or
// from the Top 20 list of recently taken commands; OK hands the call text to
// the main window. Created once and reused: filter text and page persist
// while the program runs; Comment, LastCmd and the Top 20 list persist in the
// editor's settings file.
class TAddCmdDLG : public QDialog {
    Q_OBJECT
public:
    TAddCmdDLG(const TVSEData& catalogue, const QString& iniPath, QWidget* parent = nullptr);

    // Prepares, shows modally, and on OK records the choice; true on OK.
    bool Execute();
    // The two halves of Execute around the modal loop (tests drive them).
    void Prepare();
    bool Finish(bool accepted);

    // Catalogue index of the selected entry of the active page's list; -1 when none.
    int SelectedCommand() const;
    // The text the main window inserts: the call of the selected command,
    // with its comment when cbComment is ticked; empty when nothing is selected.
    QString InsertText() const;

    void FillCmdList();
    void FillTop20List();
    const AddCmdSettings& settings() const { return m_settings; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void fillList(QListWidget* list, const QList<int>& indexes);
    void showDescription(QListWidgetItem* item);
    QListWidget* activeList() const;

    const TVSEData& m_catalogue;
    QString m_iniPath;
    AddCmdSettings m_settings;

    QTabWidget* PageControl;
    QWidget* tsCmdList;
    QWidget* tsTop20;
    QListWidget* TextListBox;
    QListWidget* Top20ListBox;
    QComboBox* cbGroupFilter;
    QLineEdit* ceFilter;
    QCheckBox* cbComment;
    QStatusBar* StatusBar;
};
