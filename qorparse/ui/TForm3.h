#pragma once

#include "qorparse/bases/BaseManager.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

// The base manager: the consultant picks Malware, HashBase or BlackService,
// edits the lines in the left pane and saves; the right pane lists the
// duplicates the save removed. Created once, shown modally; what it shows is
// kept between openings. The work is BaseManager's.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(const QString& appDir, QWidget* parent = nullptr);

    const BaseManager& Manager() const { return m_manager; }

public slots:
    void ComboBox1Select();
    void RadioButton1Click();
    void RadioButton2Click();
    void mbMalwareClick();
    void mbHashClick();
    void mbBlackServiceClick();
    void Button2Click();

private:
    QPlainTextEdit* MakePane(const char* name);
    QMenu* MakePaneMenu(QPlainTextEdit* pane, const char* prefix, bool rightPane);
    void ShowPane();
    void ShowPanels();
    void ShowButtons();
    void Save();
    int Px(int pixels) const;

    BaseManager m_manager;

    QComboBox* ComboBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QPlainTextEdit* RichEdit1 = nullptr;
    QPlainTextEdit* RichEdit2 = nullptr;
    QPushButton* mbMalware = nullptr;
    QPushButton* mbHash = nullptr;
    QPushButton* mbBlackService = nullptr;
    QPushButton* Button2 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 5> StatusPanels {};
    QMenu* dbre1 = nullptr;
    QMenu* dbre2 = nullptr;
};
