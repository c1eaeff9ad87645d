#include "qorparse/ui/QorparseApplication.h"
#include "qorparse/ui/tests/MessageBoxWatcher.h"

#include <QTest>

#include <stdexcept>

namespace {

// A handler that fails the way an engine call can.
class Failing : public QObject {
public:
    int handled = 0;
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++handled;
        throw std::runtime_error("report.xml: отказано в доступе");
    }
};

} // namespace

class QorparseApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void escapedExceptionIsShownAndTheProgramGoesOn()
    {
        MessageBoxWatcher watcher;
        Failing failing;
        QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
        QTRY_COMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(watcher.boxes[0].text, QString::fromUtf8("report.xml: отказано в доступе"));
        // Still delivering events afterwards.
        QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
        QTRY_COMPARE(watcher.boxes.size(), 2);
        QCOMPARE(failing.handled, 2);
    }
};

int main(int argc, char** argv)
{
    QorparseApplication app(argc, argv);
    QorparseApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "QorparseApplicationTest.moc"
