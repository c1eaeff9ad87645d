#include "TestHttpServer.h"
#include "TestSupport.h"

#include "common/StringList.h"
#include "qorparse/bases/BaseUpdater.h"
#include "qorparse/common/AnalyserTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Qt allows one application object per process. It is made only if there is none yet and is not
// deleted, so later calls find it.
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    // Static because QCoreApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "qorparse_tests";
    static char* argv[] = { name, nullptr };
    new QCoreApplication(argc, argv);
}

// Year first and padded with zeros, so text order is date order: "2014.12.08" sorts before
// "2014.12.09".
const QString kDay1 = QStringLiteral("2014.12.08");
const QString kDay2 = QStringLiteral("2014.12.09");

QByteArray versionList(const QStringList& stamps)
{
    QByteArray out = "QOR bases\r\n";
    for (const QString& s : stamps)
        out += s.toUtf8() + "\r\n";
    return out;
}

// One stamp for each base besides the list; a base added to baseFileNames() needs one more here.
QStringList sevenTimes(const QString& stamp)
{
    return QStringList(7, stamp);
}

// The marker tells a missing file from an empty one and equals neither the old nor the new body.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// outcome starts as Cancelled, so it is finished that tells a real end from a run that reported
// none.
struct UpdateRun {
    UpdateOutcome outcome = UpdateOutcome::Cancelled;
    QString message;
    QList<int> updated;
    bool finished = false;
};

// Runs one update to its end on the event loop (5 s at most).
UpdateRun runUpdate(BaseUpdater& u, std::function<void(int)> onStarted = {})
{
    // The callbacks refer to r, loop and onStarted, which end with this function. An updater
    // started again needs new callbacks first, which another call of this function sets.
    UpdateRun r;
    QEventLoop loop;
    u.onFileStarted = [&](int i, const QString&) {
        if (onStarted)
            onStarted(i);
    };
    u.onFileUpdated = [&](int i, const QString&) { r.updated.append(i); };
    u.onFinished = [&](UpdateOutcome o, const QString& m) {
        r.outcome = o;
        r.message = m;
        r.finished = true;
        loop.quit();
    };
    u.start();
    // The run may end inside start(). Its quit() then came before the loop was running, and exec()
    // would sit out the full 5 seconds.
    if (!r.finished) {
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return r;
}

// An analyser folder with the old bases and a local version list, and a
// server holding the new bases and its own list.
class BaseUpdaterTest : public ::testing::Test {
protected:
    // Before the members: the server's socket needs the application.
    static void SetUpTestSuite() { ensureApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        // Starts at 1 because entry 0 is Update.txt, which a test sets up itself or leaves out on
        // purpose.
        for (int i = 1; i < BaseUpdater::baseFileNames().size(); ++i) {
            const QString name = BaseUpdater::baseFileNames().at(i);
            app.writeFile(QStringLiteral("Base/") + name, oldBody(name));
            server.setBody(QLatin1Char('/') + name, newBody(name));
        }
    }
    // The body carries the file's name, so a base saved under the wrong name is noticed.
    static QByteArray oldBody(const QString& name) { return "old " + name.toUtf8() + "\r\n"; }
    static QByteArray newBody(const QString& name) { return "new " + name.toUtf8() + "\r\n"; }
    QString base(const QString& name) const { return app.path() + QStringLiteral("Base/") + name; }

    void setStamps(const QStringList& local, const QStringList& remote)
    {
        app.writeFile(QStringLiteral("Base/Update.txt"), versionList(local));
        server.setBody(QStringLiteral("/Update.txt"), versionList(remote));
    }
    UpdateRun run(std::function<void(int)> onStarted = {})
    {
        BaseUpdater u(app.path());
        EXPECT_TRUE(u.setSource(QUrl(server.baseUrl())));
        // Short, so that a silent server is given up long before the 5 seconds of runUpdate.
        u.setTimeout(300);
        return runUpdate(u, onStarted);
    }
    // Which base files now hold the server's copy.
    QStringList replacedFiles() const
    {
        // Also a check: a base that holds neither the server's copy nor the old one, such as a
        // half-written file, fails here. Names come in the order of baseFileNames().
        QStringList out;
        for (int i = 1; i < BaseUpdater::baseFileNames().size(); ++i) {
            const QString name = BaseUpdater::baseFileNames().at(i);
            const QByteArray now = readBytes(base(name));
            if (now == newBody(name))
                out.append(name);
            else
                EXPECT_EQ(now, oldBody(name)) << name.toStdString();
        }
        return out;
    }
    QStringList leftovers() const
    {
        return QDir(app.path() + QStringLiteral("Base")).entryList({ QStringLiteral(".*") }, QDir::Files);
    }

    TestApp app;
    TestHttpServer server;
};

TEST_F(BaseUpdaterTest, StampsDecideWhatIsFetched)
{
    struct Case {
        const char* name;
        QStringList local, remote;
        UpdateOutcome outcome;
        QStringList requests;
    };
    QStringList hashNewer = sevenTimes(kDay1);
    hashNewer[1] = kDay2;
    QStringList nineTen = sevenTimes(kDay1), nineTenRemote = sevenTimes(kDay1);
    // As text "10" sorts before "9", so Malware.txt must not be fetched. A comparison by number
    // would ask for it and add a request.
    nineTen[0] = QStringLiteral("9");
    nineTenRemote[0] = QStringLiteral("10");
    nineTenRemote[2] = kDay2; // BlackService one day newer
    // In the last case all seven server stamps are newer, yet with two local stamps only the first
    // two bases are looked at.
    const Case cases[] = {
        { "equal stamps: only the version list", sevenTimes(kDay1), sevenTimes(kDay1), UpdateOutcome::NoUpdates,
            { QStringLiteral("/Update.txt") } },
        { "older on the server: nothing fetched", sevenTimes(kDay2), sevenTimes(kDay1), UpdateOutcome::NoUpdates,
            { QStringLiteral("/Update.txt") } },
        { "only the hash base newer", sevenTimes(kDay1), hashNewer, UpdateOutcome::Updated,
            { QStringLiteral("/Update.txt"), QStringLiteral("/HashBase.txt") } },
        { "9 against 10 is not newer as text; a day later is", nineTen, nineTenRemote, UpdateOutcome::Updated,
            { QStringLiteral("/Update.txt"), QStringLiteral("/BlackService.txt") } },
        { "the local list decides how far to look", { kDay1, kDay1 }, sevenTimes(kDay2), UpdateOutcome::Updated,
            { QStringLiteral("/Update.txt"), QStringLiteral("/Malware.txt"), QStringLiteral("/HashBase.txt") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setStamps(c.local, c.remote);
        // The server's record grows over all cases; what is already there is cut off below to
        // leave this run's requests.
        const QStringList before = server.requests();
        const UpdateRun r = run();
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.outcome, c.outcome) << r.message.toStdString();
        EXPECT_EQ(server.requests().mid(before.size()), c.requests);
        QStringList fetched;
        for (const QString& p : c.requests.mid(1))
            fetched.append(p.mid(1));
        EXPECT_EQ(replacedFiles(), fetched);
        QList<int> indexes;
        for (const QString& f : fetched)
            indexes.append(int(BaseUpdater::baseFileNames().indexOf(f)));
        EXPECT_EQ(r.updated, indexes);
        const QByteArray localList = readBytes(base(QStringLiteral("Update.txt")));
        if (c.outcome == UpdateOutcome::Updated) {
            EXPECT_EQ(r.message, QStringLiteral("Базы обновлены, перезапустите программу"));
            EXPECT_EQ(localList, versionList(c.remote));
        }
        else {
            EXPECT_EQ(r.message, QStringLiteral("Обновлений на данный момент нет"));
            EXPECT_EQ(localList, versionList(c.local));
        }
        EXPECT_TRUE(leftovers().isEmpty());
        // Put the old bases back for the next case.
        for (const QString& f : fetched)
            app.writeFile(QStringLiteral("Base/") + f, oldBody(f));
    }
}

TEST_F(BaseUpdaterTest, RequestCarriesAcceptAndUserAgent)
{
    // With equal stamps the version list is the only request, so the headers checked are its own.
    setStamps(sevenTimes(kDay1), sevenTimes(kDay1));
    run();
    EXPECT_EQ(server.lastHeaders().value("accept"), QByteArray("text/html, */*"));
    EXPECT_EQ(server.lastHeaders().value("user-agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
}

TEST_F(BaseUpdaterTest, NoLocalVersionListNothingCompared)
{
    // The server offers newer stamps for all seven bases, but without a local list there is
    // nothing to compare them with: no base is fetched and no list is created.
    server.setBody(QStringLiteral("/Update.txt"), versionList(sevenTimes(kDay2)));
    const UpdateRun r = run();
    EXPECT_EQ(r.outcome, UpdateOutcome::NoUpdates);
    EXPECT_EQ(server.requests(), QStringList { QStringLiteral("/Update.txt") });
    EXPECT_FALSE(QFile::exists(base(QStringLiteral("Update.txt"))));
}

// Malware, HashBase and BlackService are newer; the second request goes wrong.
TEST_F(BaseUpdaterTest, FailureMidWayKeepsEarlierFilesAndTheOldList)
{
    using Mode = TestHttpServer::Mode;
    using Route = TestHttpServer::Route;
    struct Case {
        const char* name;
        Route route;
        const char* messagePart;
    };
    const QByteArray full = newBody(QStringLiteral("HashBase.txt"));
    // Each case breaks the second download in another way, and the message must give the reason as
    // well as the file. The binary body states its length of 5 because its zero bytes would
    // otherwise end the string.
    const Case cases[] = {
        { "server error", Route { 500, "oops" }, "500" },
        { "not found", Route { 404, "gone" }, "404" },
        { "body cut off half-way", Route { 200, full + QByteArray(4000, 'x'), Mode::CutOff }, "оборвал" },
        { "no answer at all", Route { 200, full, Mode::Silent }, "не ответил" },
        { "binary body", Route { 200, QByteArray("MZ\0\0\x90", 5) }, "не текст" },
        { "not a text type", Route { 200, full, Mode::Body, {}, "image/png" }, "не текст" },
        { "redirect loop", Route { 302, {}, Mode::Redirect, "/base/HashBase.txt" }, "переадресаций" },
    };
    QStringList local = sevenTimes(kDay1), remote = sevenTimes(kDay1);
    remote[0] = remote[1] = remote[2] = kDay2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setStamps(local, remote);
        // The case before replaced this base and left the others alone, so only this one is put
        // back.
        app.writeFile(QStringLiteral("Base/Malware.txt"), oldBody(QStringLiteral("Malware.txt")));
        server.setRoute(QStringLiteral("/HashBase.txt"), c.route);
        const qsizetype before = server.requests().size();
        const UpdateRun r = run();
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.outcome, UpdateOutcome::Failed);
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.messagePart))) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("HashBase.txt"))) << r.message.toStdString();
        // Only the first three are compared, as the redirect case asks for HashBase.txt again and
        // so adds requests.
        EXPECT_EQ(server.requests().mid(before, 3),
            (QStringList {
                QStringLiteral("/Update.txt"), QStringLiteral("/Malware.txt"), QStringLiteral("/HashBase.txt") }));
        EXPECT_FALSE(server.requests().mid(before).contains(QStringLiteral("/BlackService.txt")));
        EXPECT_EQ(replacedFiles(), QStringList { QStringLiteral("Malware.txt") });
        // The old list stays although Malware.txt is already new. The next run then sees all three
        // bases as newer and fetches them; with the new list in place the two missing ones would
        // pass for current.
        EXPECT_EQ(readBytes(base(QStringLiteral("Update.txt"))), versionList(local));
        EXPECT_EQ(r.updated, QList<int> { 1 });
        EXPECT_TRUE(leftovers().isEmpty());
    }
}

TEST_F(BaseUpdaterTest, BadVersionListChangesNothing)
{
    using Route = TestHttpServer::Route;
    struct Case {
        const char* name;
        Route route;
    };
    const Case cases[] = {
        { "not found", Route { 404, "gone" } },
        { "cut off", Route { 200, versionList(sevenTimes(kDay2)), TestHttpServer::Mode::CutOff } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.writeFile(QStringLiteral("Base/Update.txt"), versionList(sevenTimes(kDay1)));
        server.setRoute(QStringLiteral("/Update.txt"), c.route);
        const qsizetype before = server.requests().size();
        const UpdateRun r = run();
        EXPECT_EQ(r.outcome, UpdateOutcome::Failed);
        EXPECT_FALSE(r.message.isEmpty());
        EXPECT_EQ(server.requests().mid(before), QStringList { QStringLiteral("/Update.txt") });
        EXPECT_TRUE(replacedFiles().isEmpty());
        EXPECT_EQ(readBytes(base(QStringLiteral("Update.txt"))), versionList(sevenTimes(kDay1)));
    }
}

TEST_F(BaseUpdaterTest, AServerListEndingEarlyStopsWhereItEnds)
{
    // Stamps for the first three bases only, all newer: those three are
    // fetched and kept, the update then fails, and the local list is kept so
    // that the next update asks for the rest again.
    app.writeFile(QStringLiteral("Base/Update.txt"), versionList(sevenTimes(kDay1)));
    server.setBody(QStringLiteral("/Update.txt"), versionList({ kDay2, kDay2, kDay2 }));
    const qsizetype before = server.requests().size();
    const UpdateRun r = run();
    EXPECT_EQ(r.outcome, UpdateOutcome::Failed);
    EXPECT_EQ(r.message, analyserText(AnalyserText::VersionListShorter, QStringLiteral("4"), QStringLiteral("8")));
    const QStringList fetched { QStringLiteral("Malware.txt"), QStringLiteral("HashBase.txt"),
        QStringLiteral("BlackService.txt") };
    EXPECT_EQ(
        server.requests().mid(before), QStringList { QStringLiteral("/Update.txt") } + [&] {
            QStringList paths;
            for (const QString& name : fetched)
                paths.append(QLatin1Char('/') + name);
            return paths;
        }());
    EXPECT_EQ(replacedFiles(), fetched);
    EXPECT_EQ(readBytes(base(QStringLiteral("Update.txt"))), versionList(sevenTimes(kDay1)));
}

TEST_F(BaseUpdaterTest, RedirectToAnotherFileIsFollowed)
{
    QStringList remote = sevenTimes(kDay1);
    remote[1] = kDay2;
    setStamps(sevenTimes(kDay1), remote);
    // The redirect target carries the server's /base prefix, which the route names leave out.
    server.setRoute(QStringLiteral("/HashBase.txt"),
        TestHttpServer::Route { 301, {}, TestHttpServer::Mode::Redirect, "/base/moved/HashBase.txt" });
    server.setBody(QStringLiteral("/moved/HashBase.txt"), newBody(QStringLiteral("HashBase.txt")));
    const UpdateRun r = run();
    EXPECT_EQ(r.outcome, UpdateOutcome::Updated) << r.message.toStdString();
    EXPECT_EQ(replacedFiles(), QStringList { QStringLiteral("HashBase.txt") });
}

TEST_F(BaseUpdaterTest, CompressedAnswerIsTakenWhole)
{
    QStringList remote = sevenTimes(kDay1);
    remote[1] = kDay2;
    setStamps(sevenTimes(kDay1), remote);
    // Content-Length counts the compressed bytes, not the text.
    TestHttpServer::Route route(200, qCompress(newBody(QStringLiteral("HashBase.txt")).repeated(50)).mid(4));
    // qCompress puts a four-byte length before its zlib stream; cutting it off leaves what HTTP
    // calls deflate.
    route.encoding = "deflate";
    server.setRoute(QStringLiteral("/HashBase.txt"), route);
    const UpdateRun r = run();
    EXPECT_EQ(r.outcome, UpdateOutcome::Updated) << r.message.toStdString();
    // Fifty repeats make the text far longer than its compressed form, so taking Content-Length
    // for the length of the text would show here.
    EXPECT_EQ(readBytes(base(QStringLiteral("HashBase.txt"))), newBody(QStringLiteral("HashBase.txt")).repeated(50));
}

TEST_F(BaseUpdaterTest, CancelStopsWithoutWriting)
{
    QStringList remote = sevenTimes(kDay2);
    setStamps(sevenTimes(kDay1), remote);
    server.setRoute(QStringLiteral("/HashBase.txt"), TestHttpServer::Route { 200, "x", TestHttpServer::Mode::Silent });
    BaseUpdater u(app.path());
    ASSERT_TRUE(u.setSource(QUrl(server.baseUrl())));
    // Much longer than the 50 ms before the cancel, so the run does not end by timeout first.
    u.setTimeout(3000);
    // Index 2 is HashBase.txt, which gets no answer. The cancel comes from a timer and not from
    // inside the callback, so it meets a request that is already waiting.
    const UpdateRun r = runUpdate(u, [&](int index) {
        if (index == 2)
            QTimer::singleShot(50, [&u] { u.cancel(); });
    });
    EXPECT_EQ(r.outcome, UpdateOutcome::Cancelled);
    EXPECT_FALSE(u.isRunning());
    EXPECT_EQ(replacedFiles(), QStringList { QStringLiteral("Malware.txt") });
    EXPECT_EQ(readBytes(base(QStringLiteral("Update.txt"))), versionList(sevenTimes(kDay1)));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST(BaseUpdaterSource, HttpsByDefaultOtherSchemesRefused)
{
    TestApp app;
    EXPECT_EQ(BaseUpdater::defaultSource().scheme(), QStringLiteral("https"));
    EXPECT_EQ(BaseUpdater::configuredSource(app.path()), BaseUpdater::defaultSource());
    EXPECT_FALSE(BaseUpdater::updateMenuShown(app.path()));
    // Plain http is accepted when set; the refusals below are for ftp and file.
    app.writeFile(QStringLiteral("Base/Update.ini"), "[Update]\r\nSource=http://bases.local/q\r\nShowMenuItem=1\r\n");
    EXPECT_EQ(BaseUpdater::configuredSource(app.path()), QUrl(QStringLiteral("http://bases.local/q")));
    EXPECT_TRUE(BaseUpdater::updateMenuShown(app.path()));
    BaseUpdater u(app.path());
    // The constructor takes the address from the settings as written, while setSource() adds the
    // final slash. Without the slash, resolving a relative file name against the address would
    // replace q instead of going below it.
    EXPECT_EQ(u.source(), QUrl(QStringLiteral("http://bases.local/q")));
    EXPECT_TRUE(u.setSource(QUrl(QStringLiteral("http://bases.local/q"))));
    EXPECT_EQ(u.source(), QUrl(QStringLiteral("http://bases.local/q/")));
    QString error;
    EXPECT_FALSE(u.setSource(QUrl(QStringLiteral("ftp://bases.local/q/")), &error));
    EXPECT_FALSE(u.setSource(QUrl(QStringLiteral("file:///tmp/")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(BaseUpdaterSource, ShippedSettingsAndVersionList)
{
    const QString shipped = QStringLiteral(QOR_SHIPPED_DATA_DIR "/");
    EXPECT_EQ(BaseUpdater::configuredSource(shipped), BaseUpdater::defaultSource());
    EXPECT_FALSE(BaseUpdater::updateMenuShown(shipped));
    StringList versions;
    ASSERT_TRUE(versions.loadFromFile(shipped + QStringLiteral("Base/Update.txt")));
    // The title line stands for entry 0, so lines and names must be equal in number. A base added
    // without its stamp is caught here.
    EXPECT_EQ(versions.count(), BaseUpdater::baseFileNames().size());
}

} // namespace
