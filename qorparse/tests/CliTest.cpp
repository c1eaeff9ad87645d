/*
 * Drives the command line entry point with in-memory streams and checks where each part of the
 * result goes and which exit code a run ends with. Tests take reports from the shipped samples,
 * from a fixture, or from small files written to a temporary application folder. The codes form a
 * contract: 0 for a finished run, 1 when the reports give nothing to analyse or are refused, 2 for
 * bad arguments, a missing input or an output that cannot be written.
 */
#include "TestSupport.h"

#include "common/CommandStreams.h"
#include "qorparse/cli/QorparseCli.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Runs the command line in-process with captured streams.
struct CliRun {
    int code = -1;
    // Kept as raw bytes, so the expected literals are compared in UTF-8 and a wrong output
    // encoding would show up.
    QByteArray out;
    QByteArray err;
};

CliRun runCli(const QStringList& args, const QString& appDir)
{
    QBuffer out, err;
    // QBuffer refuses writes until it is opened, so both buffers are opened before the run gets
    // them.
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    CommandStreams st(nullptr, &out, &err);
    CliRun r;
    r.code = runQorparseCli(args, appDir, st);
    r.out = out.data();
    r.err = err.data();
    return r;
}

// Has no trailing slash, unlike TestApp::path(), so callers add one before a file name. Passing it
// as the application folder also covers a folder given without the slash.
QString shippedData()
{
    return QStringLiteral(QOR_SHIPPED_DATA_DIR);
}

} // namespace

TEST(QorparseCli, WritesTheScriptToStdoutByDefault)
{
    // No output option is given, so the script alone goes to stdout. A clean report still yields a
    // one-line script, not an empty one.
    const auto r = runCli({ shippedData() + "/Samples/clean.xml" }, shippedData());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "По логу чисто.\n");
    EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
}

TEST(QorparseCli, JsonCarriesEveryPart)
{
    // The "-" after --json sends the document to stdout, which must then hold nothing else, or it
    // would not parse as JSON.
    const auto r = runCli({ "--json", "-", shippedData() + "/Samples/infected.xml" }, shippedData());
    ASSERT_EQ(r.code, 0) << r.err.constData();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    for (const char* key : { "script", "findings", "log", "status", "indicators", "messages", "loadErrors", "lists" })
        EXPECT_TRUE(o.contains(key)) << key;
    // The bases appear on request only; the next test asks for them with --json-bases.
    EXPECT_FALSE(o.contains("bases"));
    EXPECT_EQ(o["status"].toArray().size(), 9);
    EXPECT_TRUE(o["indicators"].toObject()["XML"].toBool());
    // Just an XML report was given, so the HTM indicator has to stay off.
    EXPECT_FALSE(o["indicators"].toObject()["HTM"].toBool());
    // The 39 depends on the shipped data, so a change to that data may need a new number here.
    EXPECT_EQ(o["status"].toArray()[6].toString(), "Malware: 39");
    // The run's lists, as the run filled them; the knowledge bases stay out.
    const QJsonObject lists = o["lists"].toObject();
    EXPECT_FALSE(lists["FlaggedFiles"].toArray().isEmpty());
    // The log is reachable under two keys, and both must have the same number of lines.
    EXPECT_EQ(lists["AnalysisLog"].toArray().size(), o["log"].toArray().size());
    EXPECT_FALSE(lists.contains("MalwareBase"));
    EXPECT_FALSE(lists.contains("HashBase"));
}

TEST(QorparseCli, JsonBasesAddsTheKnowledgeBases)
{
    TestApp app;
    app.writeBase("Malware.txt", "c:\\bad\\one.exe\r\n");
    app.writeFile("r.xml", reportXml(""));
    const auto r = runCli({ "--json", "-", "--json-bases", app.path() + "r.xml" }, app.path());
    ASSERT_EQ(r.code, 0) << r.err.constData();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(o["bases"].toObject()["MalwareBase"].toArray(), QJsonArray({ "c:\\bad\\one.exe" }));
    // Even when requested, a base goes into its own "bases" object and does not mix with the lists
    // of the run.
    EXPECT_FALSE(o["lists"].toObject().contains("MalwareBase"));
}

TEST(QorparseCli, ExitCodesAndMessages)
{
    TestApp app;
    // The second argument supplies the header attributes. 4.20 is below the lowest supported
    // version, 4.29, so the report is read and then refused.
    app.writeFile("old.xml", reportXml("", "Version=\"4.20\""));
    app.writeFile("notes.txt", "x");

    auto refused = runCli({ app.path() + "old.xml" }, app.path());
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "Внимание. Ошибка!: Логи сделаны версией 4.20. Парсер поддерживает версию 4.29 и выше.\n");

    auto noXml = runCli({ app.path() + "notes.txt" }, app.path());
    EXPECT_EQ(noXml.code, 1);
    // Two messages are expected: the file is skipped by name, and then the run is refused because
    // no report is left.
    EXPECT_EQ(noXml.err,
        "qorparse-cli: " + app.path().toUtf8()
            + "notes.txt: not a report (.xml, .htm or .zip), skipped\n"
              "Внимание. Ошибка!: Сначала загрузите логи\n");

    EXPECT_EQ(runCli({ app.path() + "missing.xml" }, app.path()).code, 2);
    EXPECT_EQ(runCli({}, app.path()).code, 2);
    // old.xml on its own ends with 1, as shown above, so a 2 here proves that the option value was
    // rejected and not the report. The same holds for --pid-count and --bogus below.
    EXPECT_EQ(runCli({ "--days", "45", app.path() + "old.xml" }, app.path()).code, 2);
    EXPECT_EQ(runCli({ "--pid-count", "21", app.path() + "old.xml" }, app.path()).code, 2);
    EXPECT_EQ(runCli({ "--bogus", app.path() + "old.xml" }, app.path()).code, 2);
}

TEST(QorparseCli, WritesEachPaneToItsFile)
{
    TestApp app;
    // Without administrator rights the script is one fixed sentence, which makes the file's
    // content easy to predict.
    app.writeFile("r.xml", reportXml("", "IsAdmin=\"False\""));
    const auto r = runCli({ "--script", app.path() + "s.txt", "--findings", app.path() + "f.txt", "--log",
                              app.path() + "l.txt", app.path() + "r.xml" },
        app.path());
    EXPECT_EQ(r.code, 0);
    // Once --script names a file, the script is no longer copied to stdout.
    EXPECT_TRUE(r.out.isEmpty());
    QFile s(app.path() + "s.txt");
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(s.readAll()), "Переделайте логи под учётной записью с правами администратора.\n");
    EXPECT_TRUE(QFile::exists(app.path() + "f.txt"));
    EXPECT_TRUE(QFile::exists(app.path() + "l.txt"));
}

TEST(QorparseCli, HelpAndVersionGoToStdout)
{
    TestApp app;
    const auto help = runCli({ "--help" }, app.path());
    EXPECT_EQ(help.code, 0);
    for (const char* option : { "--app-dir", "--days", "--pid-count", "--no-temp-services", "--no-md5", "--no-recent",
             "--script", "--findings", "--log", "--json", "--json-bases", "--version" })
        EXPECT_TRUE(help.out.contains(option)) << option;
    EXPECT_TRUE(help.err.isEmpty());

    const auto version = runCli({ "--version" }, app.path());
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.startsWith("qorparse-cli ")) << version.out.constData();

    const auto bad = runCli({ "--bogus" }, app.path());
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.startsWith("qorparse-cli: ")) << bad.err.constData();
    // The usage error must stay off stdout, where a caller expects the script.
    EXPECT_TRUE(bad.out.isEmpty());
}

// A lost script is a failure: a full device, an output that cannot be
// created, or a standard output that refuses the bytes.
TEST(QorparseCli, AnOutputThatCannotBeWrittenExitsTwoNamingIt)
{
    TestApp app;
    app.writeFile("r.xml", reportXml("", "IsAdmin=\"False\""));
    const QString report = app.path() + "r.xml";

    // /dev/full can be opened, but writes to it fail for lack of space, so the error appears only
    // if the result of writing is checked.
    const auto full = runCli({ "--script", "/dev/full", report }, app.path());
    EXPECT_EQ(full.code, 2);
    EXPECT_TRUE(full.err.contains("qorparse-cli: cannot write /dev/full")) << full.err.constData();

    // The parent folder does not exist and is not created for the user, so opening the file fails.
    const QString noFolder = app.path() + "missing/s.txt";
    const auto missing = runCli({ "--log", noFolder, report }, app.path());
    EXPECT_EQ(missing.code, 2);
    EXPECT_TRUE(missing.err.contains(("qorparse-cli: cannot write " + noFolder).toUtf8())) << missing.err.constData();

    QFile devFull("/dev/full");
    // Unbuffered, so that the refusal reaches the writer at once instead of waiting in Qt's
    // buffer. The run is called directly because runCli captures stdout in memory, where this
    // failure cannot occur.
    ASSERT_TRUE(devFull.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QBuffer err;
    err.open(QIODevice::WriteOnly);
    CommandStreams st(nullptr, &devFull, &err);
    EXPECT_EQ(runQorparseCli({ report }, app.path(), st), 2);
    EXPECT_TRUE(err.data().contains("qorparse-cli: cannot write standard output")) << err.data().constData();
}

// With no report parsed the run is refused as with no report at all, and the
// reasons reach stderr rather than only the JSON document.
TEST(QorparseCli, AReportThatFailedToParseRefusesTheRun)
{
    TestApp app;
    app.writeFile("empty.xml", "");
    // The first 60 characters break off before the document is complete, so the XML parser has to
    // fail on it.
    app.writeFile("cut.xml", reportXml("").left(60));
    // Starts with the zip signature but has no archive behind it. The space after \x04 also ends
    // the hex escape.
    app.writeFile("broken.zip", "PK\x03\x04 not really a zip");
    for (const char* name : { "empty.xml", "cut.xml", "broken.zip" }) {
        const auto r = runCli({ app.path() + name }, app.path());
        EXPECT_EQ(r.code, 1) << name;
        EXPECT_TRUE(r.err.contains("Внимание. Ошибка!: Сначала загрузите логи\n")) << name << r.err.constData();
        // A run with nothing parsed must not go on to write script advice about a terminal
        // session.
        EXPECT_FALSE(r.out.contains("терминальной сессии")) << name;
    }
    // Run again to check that the reason is reported with the full path of the file, ahead of the
    // general refusal.
    const auto cut = runCli({ app.path() + "cut.xml" }, app.path());
    EXPECT_TRUE(cut.err.contains(("qorparse-cli: " + app.path() + "cut.xml: ID Error: ").toUtf8()))
        << cut.err.constData();
}

TEST(QorparseCli, AFileWithAnUnknownExtensionIsNamedOnStderr)
{
    TestApp app;
    // The content is a valid report, so the upper-case extension is the one reason to skip it.
    app.writeFile("REPORT.XML", reportXml(""));
    const auto r = runCli({ app.path() + "REPORT.XML" }, app.path());
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith(("qorparse-cli: " + app.path() + "REPORT.XML: not a report").toUtf8()))
        << r.err.constData();
}

// A line break in a report's path or service name must stay inside the
// script's string, or the script does not compile.
TEST(QorparseCli, LineBreaksInReportTextStayInsideTheScriptStrings)
{
    const auto r
        = runCli({ QStringLiteral(QOR_TEST_DATA_DIR "/line-breaks-in-service-name-and-path.xml") }, shippedData());
    ASSERT_EQ(r.code, 0) << r.err.constData();
    // CR LF becomes Chr(13) and Chr(10), with an empty string literal between them.
    EXPECT_TRUE(r.out.contains("StopService('two' + Chr(13) + '' + Chr(10) + 'lines');")) << r.out.constData();
    EXPECT_TRUE(r.out.contains("'C:\\WINDOWS\\Temp\\feed' + Chr(10) + 'only.exe'")) << r.out.constData();
    // A break inside a literal would leave an odd number of quotes on the line before it and on
    // the line after, so an even count on each line shows that the strings are closed.
    for (const QByteArray& line : r.out.split('\n'))
        EXPECT_EQ(line.count('\'') % 2, 0) << line.constData();
}
