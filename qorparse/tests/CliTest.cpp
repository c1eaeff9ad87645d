#include "TestSupport.h"

#include "qorparse/cli/CliApp.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

#include <gtest/gtest.h>

namespace {

// Runs the command line in-process with captured streams.
struct CliRun {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

QByteArray slurp(FILE* f)
{
    fflush(f);
    rewind(f);
    QByteArray data;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, qsizetype(n));
    fclose(f);
    return data;
}

CliRun runCli(const QStringList& args, const QString& appDir)
{
    CliStreams st;
    st.out = tmpfile();
    st.err = tmpfile();
    CliRun r;
    r.code = runQorparseCli(args, appDir, st);
    r.out = slurp(st.out);
    r.err = slurp(st.err);
    return r;
}

QString shippedData() { return QStringLiteral(QOR_SHIPPED_DATA_DIR); }

} // namespace

TEST(QorparseCli, WritesTheScriptToStdoutByDefault)
{
    const auto r = runCli({shippedData() + "/Samples/clean.xml"}, shippedData());
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.endsWith('\n'));
    EXPECT_FALSE(r.out.isEmpty());
    EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
}

TEST(QorparseCli, JsonCarriesEveryPart)
{
    const auto r = runCli({"--json", "-", shippedData() + "/Samples/infected.xml"}, shippedData());
    ASSERT_EQ(r.code, 0) << r.err.constData();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    for (const char* key : {"script", "findings", "log", "status", "indicators", "messages", "loadErrors", "lists"})
        EXPECT_TRUE(o.contains(key)) << key;
    EXPECT_EQ(o["status"].toArray().size(), 9);
    EXPECT_EQ(o["lists"].toObject().size(), 48);
    EXPECT_TRUE(o["indicators"].toObject()["XML"].toBool());
    EXPECT_FALSE(o["indicators"].toObject()["HTM"].toBool());
    EXPECT_EQ(o["status"].toArray()[6].toString(), "Malware: 39");
}

TEST(QorparseCli, ExitCodesAndMessages)
{
    TestApp app;
    app.writeFile("old.xml", reportXml("", "Version=\"4.20\""));
    app.writeFile("notes.txt", "x");

    auto refused = runCli({app.path() + "old.xml"}, app.path());
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "Внимание. Ошибка!: Логи сделаны версией 4.20. Парсер поддерживает версию 4.29 и выше.\n");

    auto noXml = runCli({app.path() + "notes.txt"}, app.path());
    EXPECT_EQ(noXml.code, 1);
    EXPECT_EQ(noXml.err, "Внимание. Ошибка!: Сначала загрузите логи\n");

    EXPECT_EQ(runCli({app.path() + "missing.xml"}, app.path()).code, 2);
    EXPECT_EQ(runCli({}, app.path()).code, 2);
    EXPECT_EQ(runCli({"--days", "45", app.path() + "old.xml"}, app.path()).code, 2);
    EXPECT_EQ(runCli({"--pid-count", "21", app.path() + "old.xml"}, app.path()).code, 2);
    EXPECT_EQ(runCli({"--bogus", app.path() + "old.xml"}, app.path()).code, 2);
}

TEST(QorparseCli, WritesEachPaneToItsFile)
{
    TestApp app;
    app.writeFile("r.xml", reportXml("", "IsAdmin=\"False\""));
    const auto r = runCli({"--script", app.path() + "s.txt", "--findings", app.path() + "f.txt", "--log",
                           app.path() + "l.txt", app.path() + "r.xml"},
                          app.path());
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.isEmpty());
    QFile s(app.path() + "s.txt");
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(s.readAll()), "Переделайте логи под учётной записью с правами администратора.\n");
    EXPECT_TRUE(QFile::exists(app.path() + "f.txt"));
    EXPECT_TRUE(QFile::exists(app.path() + "l.txt"));
}
