#pragma once

#include <QMainWindow>
#include <QString>

// The editor's main window (Part 7.1).
class TMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMain(QWidget* parent = nullptr);
  ~TMain() override;

  void SetLastSaveName(const QString& name);
  QString LastSaveName() const { return lastSaveName_; }

 public slots:
  // Bodies in TMainDialogs.cpp (issue 13's dialogs).
  void mbScriptWizardClick();
  void mbGenerateTxtClick();
  void mmFromTemplateClick();
  void mmAboutClick();
  void mmAddRegClick();
  void mmDelRegClick();

 private:
  QString lastSaveName_;
};
