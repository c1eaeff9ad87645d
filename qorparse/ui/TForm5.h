#pragma once

#include "qorparse/bases/BaseUpdater.h"

#include <QDialog>

#include <array>

class QLabel;
class QProgressBar;
class QPushButton;

// The base update window: seven status labels with their check marks, which
// turn green as each newer base arrives, "Обновить базы" and "Выход". The
// download runs in the background (BaseUpdater); the window stays usable,
// shows which file it is fetching, and closing it cancels the update.
class TForm5 : public QDialog {
    Q_OBJECT
public:
    explicit TForm5(const QString& appDir, QWidget* parent = nullptr);

    // All fourteen labels black, as each opening shows them.
    void ResetLabels();
    bool IsUpdating() const { return m_updater.isRunning(); }
    // Milliseconds without data before a request fails.
    void SetTimeout(int ms) { m_updater.setTimeout(ms); }

public slots:
    void Button1Click();
    void Button2Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void SetLabelColor(int index, const QColor& color);
    void Finished(UpdateOutcome outcome, const QString& message);

    QString m_appDir;
    BaseUpdater m_updater;

    // Label1..Label7: the files; Label8..Label14: their check marks.
    std::array<QLabel*, 14> Labels {};
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QProgressBar* Progress = nullptr;
};
