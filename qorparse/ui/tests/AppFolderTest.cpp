#include "qorparse/ui/AppFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class AppFolderTest : public QObject {
    Q_OBJECT

private slots:
    void layouts();
    void explicitFolderMustExist();
    void readOnlyDataSeedsTheUserFolderOnce();
};

void AppFolderTest::layouts()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // Installed: bin/qorparse and share/qorparse/data.
    writeFile(root + QStringLiteral("/inst/share/qorparse/data/Base/Malware.txt"), "x\n");
    QDir().mkpath(root + QStringLiteral("/inst/bin"));
    AppFolder::Choice c
        = AppFolder::Resolve(QString(), root + QStringLiteral("/inst/bin"), root + QStringLiteral("/user"));
    QCOMPARE(c.dir, root + QStringLiteral("/inst/share/qorparse/data"));
    QVERIFY(!c.perUser);

    // The build tree: qorparse/ui/qorparse and qorparse/data.
    writeFile(root + QStringLiteral("/build/qorparse/data/Base/Malware.txt"), "x\n");
    QDir().mkpath(root + QStringLiteral("/build/qorparse/ui"));
    c = AppFolder::Resolve(QString(), root + QStringLiteral("/build/qorparse/ui"), root + QStringLiteral("/user"));
    QCOMPARE(c.dir, root + QStringLiteral("/build/qorparse/data"));

    // --app-dir wins over both.
    c = AppFolder::Resolve(root + QStringLiteral("/inst/share/qorparse/data"),
        root + QStringLiteral("/build/qorparse/ui"), root + QStringLiteral("/user"));
    QCOMPARE(c.dir, root + QStringLiteral("/inst/share/qorparse/data"));
}

void AppFolderTest::explicitFolderMustExist()
{
    QTemporaryDir dir;
    const AppFolder::Choice c
        = AppFolder::Resolve(dir.path() + QStringLiteral("/nowhere"), dir.path(), dir.path() + QStringLiteral("/user"));
    QVERIFY(!c.error.isEmpty());
    QVERIFY(c.dir.isEmpty());
}

void AppFolderTest::readOnlyDataSeedsTheUserFolderOnce()
{
    if (geteuid() == 0)
        QSKIP("file permissions do not bind the super-user");
    QTemporaryDir dir;
    const QString shipped = dir.path() + QStringLiteral("/share/qorparse/data");
    const QString user = dir.path() + QStringLiteral("/user");
    writeFile(shipped + QStringLiteral("/Base/Malware.txt"), "shipped\n");
    writeFile(shipped + QStringLiteral("/Template/answer.txt"), "hello\n");
    QDir().mkpath(dir.path() + QStringLiteral("/bin"));
    QFile::setPermissions(shipped, QFile::ReadOwner | QFile::ExeOwner);

    AppFolder::Choice c = AppFolder::Resolve(QString(), dir.path() + QStringLiteral("/bin"), user);
    QVERIFY(c.perUser);
    QCOMPARE(c.dir, user);
    QCOMPARE(readFile(user + QStringLiteral("/Base/Malware.txt")), QByteArray("shipped\n"));

    // The consultant's edits survive the next start.
    writeFile(user + QStringLiteral("/Base/Malware.txt"), "edited\n");
    QVERIFY(QFile::remove(user + QStringLiteral("/Template/answer.txt")));
    c = AppFolder::Resolve(QString(), dir.path() + QStringLiteral("/bin"), user);
    QCOMPARE(readFile(user + QStringLiteral("/Base/Malware.txt")), QByteArray("edited\n"));
    QVERIFY(!QFile::exists(user + QStringLiteral("/Template/answer.txt")));
    QFile::setPermissions(shipped, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_MAIN(AppFolderTest)
#include "AppFolderTest.moc"
