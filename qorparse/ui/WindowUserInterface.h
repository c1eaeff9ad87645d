#pragma once

#include "qorparse/session/PanesModel.h"

#include <QObject>

class QWidget;

// The engine's message boxes and progress, for a window whose run may be on
// another thread. A box is always shown on the window's thread; the engine
// waits until it is closed, as it would for a modal box. Progress arrives
// as a queued signal, thinned to what the bar can show.
class WindowUserInterface : public QObject, public UserInterface {
    Q_OBJECT
public:
    explicit WindowUserInterface(QWidget* window);

    void messageBox(const QString& caption, const QString& text, MessageIcon icon) override;
    void progressChanged(int position, int maximum) override;

    // Shows one box now, on the calling (window) thread.
    static void ShowBox(QWidget* parent, const QString& caption, const QString& text, MessageIcon icon);

signals:
    void progress(int position, int maximum);

private:
    QWidget* m_window;
    int m_lastMaximum = -1;
    int m_lastStep = -1;
};
