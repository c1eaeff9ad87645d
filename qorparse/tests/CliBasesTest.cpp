/*
 * Runs the command line entry point in-process on temporary application folders, then checks the
 * exit code, the captured text and the base files left on disk. The sorting tests write one base,
 * run once and compare the result byte for byte. The update test serves files from a local HTTP
 * server and repeats the same arguments, so each run starts from the folder the previous one left
 * and the order of its steps matters.
 */
#include "TestHttpServer.h"
#include "TestSupport.h"

#include "common/CommandStreams.h"
#include "qorparse/cli/QorparseCli.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

struct CliRun {
    // Starts at a value that no test here expects, so a result that was not filled in cannot pass
    // for a real exit code.
    int code = -1;
    QString out;
    QString err;
};

// The update runs on an event loop; the test server needs the application first.
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps references to argc and argv for as long as it lives, so they are
    // static. The object is not deleted and stays until the process ends.
    static int argc = 1;
    static char name[] = "qorparse_tests";
    static char* argv[] = { name, nullptr };
    new QCoreApplication(argc, argv);
}

CliRun runCli(const QStringList& args, const QString& appDir)
{
    ensureApplication();
    QBuffer out, err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    CommandStreams st(nullptr, &out, &err);
    CliRun r;
    r.code = runQorparseCli(args, appDir, st);
    // The bytes are decoded as UTF-8 so that the Russian messages compare as QString.
    r.out = QString::fromUtf8(out.data());
    r.err = QString::fromUtf8(err.data());
    return r;
}

// A file that cannot be opened reads as empty, so comparing with non-empty expected bytes also
// catches a missing file.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(CliSortBase, EachBaseSortedWithCountsAndDuplicates)
{
    struct Case {
        const char* mode;
        const char* file;
        QByteArray before, after;
        QString out;
    };
    // The first section holds virus1 twice. The second holds svc1 twice and VIRUS1, which differs
    // from the first section's name in letter case alone.
    const QByteArray services = QStringLiteral("[Службы Файловых вирусов]\r\nvirus1\r\nvirus1\r\n\r\n"
                                               "[Обычные вредные службы]\r\nsvc1\r\nVIRUS1\r\nsvc1\r\n")
                                    .toUtf8();
    // In the malware case three lines go in; "c:\b.exe " with its trailing space matches
    // "C:\B.exe", so two remain and one duplicate is reported. Mode "service" keeps the virus1
    // pair of the first section but drops VIRUS1 from the second, because the first already has
    // that name. Mode "service:1" reduces the pair in the first section and leaves the second as
    // it was, VIRUS1 included.
    const Case cases[] = {
        { "malware", "Malware.txt", "C:\\B.exe\r\nc:\\a.exe\r\nc:\\b.exe \r\n", "c:\\a.exe\r\nc:\\b.exe\r\n",
            QStringLiteral("Имя базы: Malware.txt\nВсего: 2\nДобавлено: 0\nДубликатов: 1\nдубликат: c:\\b.exe\n") },
        { "hash", "HashBase.txt", "abc\r\nABC\r\n", "ABC\r\n",
            QStringLiteral("Имя базы: HashBase.txt\nВсего: 1\nДобавлено: 0\nДубликатов: 1\nдубликат: abc\n") },
        { "service", "BlackService.txt", services,
            QStringLiteral("[Службы Файловых вирусов]\r\nvirus1\r\nvirus1\r\n\r\n[Обычные вредные службы]\r\nsvc1\r\n")
                .toUtf8(),
            QStringLiteral("Имя базы: BlackService.txt\nВсего: 3\nДобавлено: 0\nДубликатов: 2\n"
                           "дубликат: VIRUS1\nдубликат: svc1\n") },
        { "service:1", "BlackService.txt", services,
            QStringLiteral("[Службы Файловых вирусов]\r\nvirus1\r\n\r\n[Обычные вредные службы]\r\nsvc1\r\nVIRUS1\r\n"
                           "svc1\r\n")
                .toUtf8(),
            QStringLiteral("Имя базы: BlackService.txt\nВсего: 2\nДобавлено: 0\nДубликатов: 1\n"
                           "дубликат: virus1\n") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case gets its own folder, so a base written for one mode cannot affect the next.
        TestApp app;
        app.writeFile(QStringLiteral("Base/") + QLatin1String(c.file), c.before);
        const CliRun r = runCli({ QStringLiteral("--sort-base"), QLatin1String(c.mode) }, app.path());
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(readFile(app.path() + QStringLiteral("Base/") + QLatin1String(c.file)), c.after);
    }
}

TEST(CliSortBase, BadModeAndMissingBase)
{
    TestApp app;
    CliRun r = runCli({ QStringLiteral("--sort-base"), QStringLiteral("legal") }, app.path());
    EXPECT_EQ(r.code, 2);
    // The folder from --app-dir has no base and the other folder does not exist, so Malware.txt is
    // missing whichever is used, and stderr has to name it.
    r = runCli({ QStringLiteral("--sort-base"), QStringLiteral("malware"), QStringLiteral("--app-dir"), app.path() },
        QStringLiteral("/nonexistent"));
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Malware.txt"))) << r.err.toStdString();
    // A folder in the base's place is no base.
    ASSERT_TRUE(QDir(app.path()).mkpath(QStringLiteral("Base/HashBase.txt")));
    r = runCli({ QStringLiteral("--sort-base"), QStringLiteral("hash") }, app.path());
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.isEmpty());
}

TEST(CliUpdateBases, PrintsFetchedFilesAndTheMessage)
{
    // runCli would create the application too late, since the server listens before the first run.
    ensureApplication();
    TestApp app;
    TestHttpServer server;
    ASSERT_TRUE(server.listen());
    app.writeFile(QStringLiteral("Base/Update.txt"), "v\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n");
    app.writeFile(QStringLiteral("Base/HashBase.txt"), "OLD\r\n");
    // Differs from the local copy in the second number alone, 1 against 2, which is why
    // HashBase.txt is the one file fetched and printed.
    server.setBody(QStringLiteral("/Update.txt"), "v\r\n1\r\n2\r\n1\r\n1\r\n1\r\n1\r\n1\r\n");
    server.setBody(QStringLiteral("/HashBase.txt"), "NEW\r\n");
    const QStringList args = { QStringLiteral("--update-bases"), QStringLiteral("--source"), server.baseUrl() };

    CliRun r = runCli(args, app.path());
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("HashBase.txt\nБазы обновлены, перезапустите программу\n"));
    EXPECT_EQ(readFile(app.path() + QStringLiteral("Base/HashBase.txt")), QByteArray("NEW\r\n"));

    // The server is unchanged, so finding nothing new shows that the first run also brought the
    // local Update.txt up to date.
    r = runCli(args, app.path());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, QStringLiteral("Обновлений на данный момент нет\n"));

    // A failed download gives code 1, with the HTTP status on stderr and nothing on stdout.
    server.setRoute(QStringLiteral("/Update.txt"), TestHttpServer::Route(404, "gone"));
    r = runCli(args, app.path());
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains(QStringLiteral("404"))) << r.err.toStdString();

    // An ftp source gives code 2, the same as a bad mode, not the 1 of a failed download.
    r = runCli(
        { QStringLiteral("--update-bases"), QStringLiteral("--source"), QStringLiteral("ftp://x/") }, app.path());
    EXPECT_EQ(r.code, 2);
}
