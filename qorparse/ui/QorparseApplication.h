#pragma once

#include <QApplication>

// An exception that escapes an event handler is shown in an error box and the
// program goes on.
class QorparseApplication : public QApplication {
public:
    QorparseApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    static void ShowException(const QString& what);
};
