/*
 * Wraps Qt's event delivery so that an exception thrown while an event is handled ends in a modal
 * error box and not in the event loop.
 */
#include "qorparse/ui/QorparseApplication.h"

#include "qorparse/common/AnalyserTexts.h"
#include <QMessageBox>

#include <exception>

QorparseApplication::QorparseApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

void QorparseApplication::ShowException(const QString& what)
{
    QMessageBox::critical(activeWindow(), analyserText(AnalyserText::PlainErrorCaption), what);
}

bool QorparseApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    }
    catch (const std::exception& e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    }
    catch (...) {
        ShowException(analyserText(AnalyserText::UnknownError));
    }
    // Reported to Qt as not handled, since the handler did not finish.
    return false;
}
