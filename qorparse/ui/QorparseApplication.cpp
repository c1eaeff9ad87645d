#include "qorparse/ui/QorparseApplication.h"

#include <QMessageBox>

#include <exception>

QorparseApplication::QorparseApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

void QorparseApplication::ShowException(const QString& what)
{
    QMessageBox::critical(activeWindow(), QStringLiteral("Ошибка"), what);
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
        ShowException(QStringLiteral("Неизвестная ошибка"));
    }
    return false;
}
