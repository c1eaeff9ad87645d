#include "qorparse/ui/WindowUserInterface.h"

#include <QMessageBox>
#include <QThread>
#include <QWidget>

namespace {

// Finer steps than this are invisible on a bar a few hundred pixels long and
// would only flood the window's event queue.
constexpr int kProgressSteps = 1000;

} // namespace

WindowUserInterface::WindowUserInterface(QWidget* window)
    : m_window(window)
{
}

void WindowUserInterface::ShowBox(QWidget* parent, const QString& caption, const QString& text, MessageIcon icon)
{
    const QMessageBox::Icon boxIcon = icon == MessageIcon::Information ? QMessageBox::Information
        : icon == MessageIcon::Error                                   ? QMessageBox::Critical
                                                                       : QMessageBox::Warning;
    QMessageBox box(boxIcon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void WindowUserInterface::messageBox(const QString& caption, const QString& text, MessageIcon icon)
{
    if (QThread::currentThread() == thread()) {
        ShowBox(m_window, caption, text, icon);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, caption, text, icon] { ShowBox(m_window, caption, text, icon); }, Qt::BlockingQueuedConnection);
}

void WindowUserInterface::progressChanged(int position, int maximum)
{
    const int step = maximum > 0 ? int(qint64(qBound(0, position, maximum)) * kProgressSteps / maximum) : 0;
    if (maximum == m_lastMaximum && step == m_lastStep)
        return;
    m_lastMaximum = maximum;
    m_lastStep = step;
    emit progress(position, maximum);
}
