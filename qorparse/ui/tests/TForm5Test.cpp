/*
 * Runs base updates from the button click to the files on disk, using a local server that offers a
 * newer hash base than the one in the temporary Base folder. Update.ini carries the server's
 * address; a run fetches the version list, compares it with the local copy and then downloads what
 * is newer. The tests check the requests, message boxes, label colours and file contents after
 * success, after a server error and after closing midway. The last test leaves the server aside
 * and opens the windows from the main form.
 */
#include "qorparse/ui/TForm5.h"
#include "qorparse/tests/TestHttpServer.h"
#include "qorparse/ui/TForm1.h"
#include "qorparse/ui/TForm3.h"
#include "qorparse/ui/tests/MessageBoxWatcher.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QString u(const char* t)
{
    return QString::fromUtf8(t);
}

// This is the darker green; Qt::green has 255 in the middle and would compare unequal.
const QColor kGreen(0, 0x80, 0);

// Builds a heading and seven date stamps, one per base, of which only the second varies. With
// "2014.12.09" the hash base is a day ahead of the other six; with "2014.12.08" all seven are
// equal.
QByteArray versionList(const char* hashStamp)
{
    QByteArray out = "QOR bases\r\n";
    for (int i = 1; i <= 7; ++i)
        out += (i == 2 ? QByteArray(hashStamp) : QByteArray("2014.12.08")) + "\r\n";
    return out;
}

} // namespace

// The update window against a server on 127.0.0.1, and the two menu items of
// the main window that open the bases' windows.
class TForm5Test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captions();
    void newerHashBaseTurnsItsLabelsGreen();
    void failedRequestShowsAnErrorBox();
    void staysResponsiveAndClosingCancels();
    void mainWindowMenuItems();

private:
    template <typename T> T* child(const char* name) { return form->findChild<T*>(QLatin1String(name)); }
    void writeBase(const QString& name, const QByteArray& text);
    QByteArray readBase(const QString& name);
    QColor color(int label);

    // Reverse destruction order takes the form down before the server it talks to and the folder
    // it writes to.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<TForm5> form;
};

void TForm5Test::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("Base")));
    server = std::make_unique<TestHttpServer>();
    // The server is started before its address goes into Update.ini, and that file is in place
    // before the form is built.
    QVERIFY(server->listen());
    writeBase(QStringLiteral("Update.ini"), "[Update]\r\nSource=" + server->baseUrl().toUtf8() + "\r\n");
    writeBase(QStringLiteral("Update.txt"), versionList("2014.12.08"));
    writeBase(QStringLiteral("HashBase.txt"), "OLD\r\n");
    server->setBody(QStringLiteral("/HashBase.txt"), "NEW\r\n");
    // Only the second stamp differs from the local list, so a run has exactly one base to fetch:
    // HashBase.txt, going from OLD to NEW.
    server->setBody(QStringLiteral("/Update.txt"), versionList("2014.12.09"));
    form = std::make_unique<TForm5>(dir->path() + QLatin1Char('/'));
    form->SetTimeout(2000);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TForm5Test::cleanup()
{
    form.reset();
    server.reset();
    dir.reset();
}

void TForm5Test::writeBase(const QString& name, const QByteArray& text)
{
    QFile f(dir->path() + QStringLiteral("/Base/") + name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QByteArray TForm5Test::readBase(const QString& name)
{
    QFile f(dir->path() + QStringLiteral("/Base/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QColor TForm5Test::color(int label)
{
    // The text colour is read from the label's palette, so a colour set in another way, such as by
    // a style sheet, may not show up here.
    return form->findChild<QLabel*>(QStringLiteral("Label%1").arg(label))->palette().color(QPalette::WindowText);
}

void TForm5Test::captions()
{
    QCOMPARE(form->windowTitle(), u("Обновление баз..."));
    QCOMPARE(child<QLabel>("Label1")->text(), u("1. Malware - Список файлов"));
    QCOMPARE(child<QLabel>("Label7")->text(), u("7. Recommendations - Файл рекомендаций"));
    QVERIFY(child<QLabel>("Label14"));
    QCOMPARE(child<QPushButton>("Button1")->text(), u("Обновить базы"));
    QCOMPARE(child<QPushButton>("Button2")->text(), u("Выход"));
    for (int i = 1; i <= 14; ++i)
        QCOMPARE(color(i), QColor(Qt::black));
}

void TForm5Test::newerHashBaseTurnsItsLabelsGreen()
{
    MessageBoxWatcher watcher;
    QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton);
    // The click only starts the update. This macro keeps the event loop running until the box has
    // appeared, or fails after 5000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(watcher.boxes.size(), 1, 5000);
    QCOMPARE(watcher.boxes.at(0).caption, u("Сообщение"));
    QCOMPARE(watcher.boxes.at(0).text, u("Базы обновлены, перезапустите программу"));
    QCOMPARE(watcher.boxes.at(0).icon, QMessageBox::Information);
    // The version list comes first, and the six bases with equal stamps are not requested at all.
    QCOMPARE(server->requests(), (QStringList { QStringLiteral("/Update.txt"), QStringLiteral("/HashBase.txt") }));
    QCOMPARE(readBase(QStringLiteral("HashBase.txt")), QByteArray("NEW\r\n"));
    // The local list now matches the server's, which is why the second run below finds nothing to
    // do.
    QCOMPARE(readBase(QStringLiteral("Update.txt")), versionList("2014.12.09"));
    for (int i = 1; i <= 14; ++i)
        QCOMPARE(color(i), (i == 2 || i == 9) ? kGreen : QColor(Qt::black));
    QVERIFY(child<QPushButton>("Button1")->isEnabled());
    // Each opening starts black again.
    form->ResetLabels();
    QCOMPARE(color(9), QColor(Qt::black));

    // A second run finds nothing newer.
    QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(watcher.boxes.size(), 2, 5000);
    QCOMPARE(watcher.boxes.at(1).text, u("Обновлений на данный момент нет"));
}

void TForm5Test::failedRequestShowsAnErrorBox()
{
    // Replaces the reply set in init() for this path only; the version list still arrives and
    // still announces a newer hash base.
    server->setRoute(QStringLiteral("/HashBase.txt"), TestHttpServer::Route { 500, "oops" });
    MessageBoxWatcher watcher;
    QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(watcher.boxes.size(), 1, 5000);
    QCOMPARE(watcher.boxes.at(0).caption, u("Внимание. Ошибка!"));
    QVERIFY(watcher.boxes.at(0).text.contains(QStringLiteral("500")));
    QCOMPARE(readBase(QStringLiteral("HashBase.txt")), QByteArray("OLD\r\n"));
    // The new version list was received but must not be stored: with the old stamp kept, the next
    // run still sees the hash base as outdated and tries again.
    QCOMPARE(readBase(QStringLiteral("Update.txt")), versionList("2014.12.08"));
    QCOMPARE(color(2), QColor(Qt::black));
}

void TForm5Test::staysResponsiveAndClosingCancels()
{
    server->setRoute(
        QStringLiteral("/HashBase.txt"), TestHttpServer::Route { 200, "NEW", TestHttpServer::Mode::Silent });
    MessageBoxWatcher watcher;
    QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton);
    // Waiting for the second request makes sure the download is under way; the button, progress
    // bar and caption checks below depend on that.
    QTRY_VERIFY_WITH_TIMEOUT(server->requests().contains(QStringLiteral("/HashBase.txt")), 5000);
    QVERIFY(form->IsUpdating());
    QVERIFY(!child<QPushButton>("Button1")->isEnabled());
    QVERIFY(child<QProgressBar>("UpdateProgress")->isVisible());
    QCOMPARE(child<QProgressBar>("UpdateProgress")->format(), u("Загрузка HashBase.txt"));
    // The window still answers while the request hangs.
    QTest::qWait(50);
    QVERIFY(form->isVisible());
    QTest::mouseClick(child<QPushButton>("Button2"), Qt::LeftButton);
    QVERIFY(!form->isVisible());
    // No events are processed between the click and these checks, so closing has to end the update
    // and enable the button within the click itself.
    QVERIFY(!form->IsUpdating());
    QVERIFY(child<QPushButton>("Button1")->isEnabled());
    // Leaves time for a late reply or error to surface; a cancelled update must show no box and
    // leave both files as they were.
    QTest::qWait(100);
    QVERIFY(watcher.boxes.isEmpty());
    QCOMPARE(readBase(QStringLiteral("HashBase.txt")), QByteArray("OLD\r\n"));
    QCOMPARE(readBase(QStringLiteral("Update.txt")), versionList("2014.12.08"));
}

void TForm5Test::mainWindowMenuItems()
{
    // This test uses the main window's own forms. The reset() in cleanup() does nothing on an
    // empty pointer.
    form.reset();
    const QString appDir = dir->path() + QLatin1Char('/');
    {
        TForm1 main(appDir);
        QVERIFY(!main.findChild<QAction*>(QStringLiteral("UpdateBase"))->isVisible());
    }
    writeBase(QStringLiteral("Update.ini"), "[Update]\r\nShowMenuItem=1\r\n");
    TForm1 main(appDir);
    QAction* update = main.findChild<QAction*>(QStringLiteral("UpdateBase"));
    QVERIFY(update->isVisible());

    // Both items open their window modally; the labels are black at opening.
    auto* form5 = main.findChild<TForm5*>(QStringLiteral("Form5"));
    auto* form3 = main.findChild<TForm3*>(QStringLiteral("Form3"));
    QVERIFY(form5 && form3);
    bool form5Modal = false, form3Modal = false;
    // The timer must be set before trigger(), which does not return until the modal window closes.
    // It fires inside that window's event loop, notes the state and clicks the close button;
    // without that click the test would hang. The captured flags outlive the call, so references
    // are enough.
    QTimer::singleShot(50, form5, [&] {
        form5Modal = form5->isModal() && form5->isVisible();
        form5->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    });
    update->trigger();
    QVERIFY(form5Modal);
    QTimer::singleShot(50, form3, [&] {
        form3Modal = form3->isModal() && form3->isVisible();
        form3->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    });
    main.findChild<QAction*>(QStringLiteral("ManagerBase"))->trigger();
    QVERIFY(form3Modal);
}

QTEST_MAIN(TForm5Test)
#include "TForm5Test.moc"
