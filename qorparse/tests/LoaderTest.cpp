#include "TestSupport.h"

#include "qorparse/session/ReportLoader.h"
#include "qorparse/session/ZipReader.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <zip.h>

namespace {

QString writeTemp(const TestApp& app, const QString& name, const QByteArray& bytes)
{
    const QString path = app.path() + "in/" + name;
    QDir().mkpath(app.path() + "in");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

struct ZipMember {
    QByteArray name;
    QByteArray data;
    bool utf8Flag = false;
};

// Builds an archive with raw stored names, as other tools write them.
QString writeZip(const TestApp& app, const QString& name, const QList<ZipMember>& members)
{
    QDir().mkpath(app.path() + "in");
    const QString path = app.path() + "in/" + name;
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const ZipMember& m : members) {
        zip_source_t* src = zip_source_buffer(za, m.data.constData(), zip_uint64_t(m.data.size()), 0);
        const zip_int64_t idx = zip_file_add(za, m.name.constData(), src, m.utf8Flag ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_RAW);
        zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_STORE, 0);
    }
    zip_close(za);
    return path;
}

const QByteArray kSmallReport = reportXml("<PROCESS><ITEM File=\"c:\\a.exe\" CheckResult=\"0\"/></PROCESS>");

} // namespace

TEST(ReportLoader, RootNodeWithAndWithoutTheLeadingComment)
{
    TestApp app;
    auto s = app.session();
    ReadFile(*s, writeTemp(app, "a.xml", kSmallReport));
    EXPECT_EQ(s->RootNode.name(), "QOR");
    EXPECT_TRUE(s->XmlLoaded);
    EXPECT_TRUE(s->Panes.xmlIndicator);

    QByteArray noComment = kSmallReport;
    noComment.replace("<!-- QOR XML Report -->\n", "");
    ReadFile(*s, writeTemp(app, "b.xml", noComment));
    EXPECT_EQ(s->RootNode.name(), "QOR");
    EXPECT_EQ(s->RootNode.findChild("PROCESS").childCount(), 1);
}

TEST(ReportLoader, ExtensionsAreMatchedExactly)
{
    TestApp app;
    auto s = app.session();
    s->Panes.log.append("old log");
    s->Panes.logButtonEnabled = true;
    for (const char* name : {"r.XML", "r.html", "r", "r.Zip"})
        ReadFile(*s, writeTemp(app, name, kSmallReport));
    EXPECT_FALSE(s->XmlLoaded);
    EXPECT_FALSE(s->HtmLoaded);
    EXPECT_TRUE(s->RootNode.isNull());
    EXPECT_TRUE(s->Panes.log.isEmpty());
    EXPECT_FALSE(s->Panes.logButtonEnabled);
}

TEST(ReportLoader, HtmReportFillsLinesAndIndicator)
{
    TestApp app;
    auto s = app.session();
    ReadFile(*s, writeTemp(app, "r.htm", "<html>\r\n<body>строка</body>\r\n</html>\r\n"));
    EXPECT_TRUE(s->HtmLoaded);
    EXPECT_TRUE(s->Panes.htmIndicator);
    EXPECT_EQ(s->HtmLogLines.count(), 3);
    EXPECT_EQ(s->HtmLogLines[1], "<body>строка</body>");
}

TEST(ReportLoader, InvalidCharactersAreRepairedIntoFixXml)
{
    TestApp app;
    auto s = app.session();
    QByteArray damaged = reportXml("<PROCESS><ITEM File=\"c:\\a\x08\x0b.exe\" Descr=\"x\"/></PROCESS>");
    const QString path = writeTemp(app, "damaged.xml", damaged);
    ReadFile(*s, path);
    ASSERT_EQ(s->LoadErrors, QStringList({"ID Error: -1072896760"}));
    EXPECT_EQ(s->Panes.findings.size(), 1);
    EXPECT_EQ(s->RootNode.findChild("PROCESS").child(0).text("File"), "c:\\a.exe");
    EXPECT_EQ(readAll(path), damaged); // the file as received is untouched
    EXPECT_TRUE(QFile::exists(app.path() + "in/fix.xml"));
}

TEST(ReportLoader, ZeroBytesBecomeBlanksAndBlankAQuoteBeforeThem)
{
    // A zero byte right after a quote overwrites that quote.
    EXPECT_EQ(removeInvalidCharacters(QByteArray("a\0b", 3)), QByteArray("a b"));
    EXPECT_EQ(removeInvalidCharacters(QByteArray("x=\"\0", 4)), QByteArray("x= "));
    EXPECT_EQ(removeInvalidCharacters(QByteArray("\0\0a\x01", 4)), QByteArray("  a"));
    EXPECT_EQ(removeInvalidCharacters(QByteArray("\"\0\0", 3)), QByteArray(" "));
}

TEST(ReportLoader, MissingBlankBeforeCheckResultIsRewrittenInPlace)
{
    TestApp app;
    auto s = app.session();
    QByteArray damaged = reportXml("<PROCESS><ITEM File=\"c:\\a.exe\"CheckResult=\"-1\"/></PROCESS>");
    const QString path = writeTemp(app, "ws.xml", damaged);
    ReadFile(*s, path);
    EXPECT_EQ(s->LoadErrors, QStringList({"ID Error: -1072896759"}));
    EXPECT_TRUE(readAll(path).contains("File=\"c:\\a.exe\" CheckResult=\"-1\""));
    EXPECT_EQ(s->RootNode.findChild("PROCESS").child(0).text("CheckResult"), "-1");
}

TEST(ReportLoader, BothDamagesChainThroughThreeReadings)
{
    TestApp app;
    auto s = app.session();
    const QString path = writeTemp(app, "both.xml",
                                   reportXml("<PROCESS><ITEM File=\"c:\\\x08z.exe\"CheckResult=\"-1\"/></PROCESS>"));
    ReadFile(*s, path);
    EXPECT_EQ(s->LoadErrors, QStringList({"ID Error: -1072896760", "ID Error: -1072896759"}));
    EXPECT_EQ(s->RootNode.findChild("PROCESS").child(0).text("File"), "c:\\z.exe");
}

TEST(ReportLoader, UnrepairableDamageStopsAtTheDepthLimit)
{
    TestApp app;
    RecordingUi ui;
    auto s = app.session(&ui);
    // The blank repair cannot help a second missing blank of another kind.
    const QString path = writeTemp(app, "deep.xml", reportXml("<A b=\"1\"CheckResult=\"\"c=\"2\"/>"));
    ReadFile(*s, path);
    EXPECT_EQ(ui.messages, QStringList({"Внимание. Ошибка!: Авторы парсера отказываются исправлять косяки автора QOR!!!"}));
    EXPECT_EQ(s->LoadErrors.size(), 5);
    EXPECT_TRUE(s->XmlLoaded);
}

TEST(ReportLoader, OtherParseErrorsAreShownButNotRepaired)
{
    TestApp app;
    auto s = app.session();
    ReadFile(*s, writeTemp(app, "bad.xml", "this is not xml"));
    ReadFile(*s, writeTemp(app, "empty.xml", ""));
    ASSERT_EQ(s->LoadErrors.size(), 2);
    EXPECT_TRUE(s->LoadErrors[0].startsWith("ID Error: "));
    EXPECT_NE(s->LoadErrors[0], "ID Error: -1072896760");
    EXPECT_TRUE(s->XmlLoaded);
    EXPECT_TRUE(s->RootNode.isNull());
    // A later good file in the same selection is still read.
    ReadFile(*s, writeTemp(app, "good.xml", kSmallReport));
    EXPECT_EQ(s->RootNode.name(), "QOR");
}

TEST(ReportLoader, ZipWithXmlAndHtmLightsBothIndicators)
{
    TestApp app;
    auto s = app.session();
    const QByteArray cyrName = QByteArray("\x8e\xe2\xe7\xeb\xee\xa3/QOR.htm"); // "Отчёт" in CP866... as a folder
    const QString zip = writeZip(app, "logs.zip",
                                 {{"QOR.xml", kSmallReport}, {cyrName, "<html></html>\r\n"}});
    ReadFile(*s, zip);
    EXPECT_TRUE(s->XmlLoaded);
    EXPECT_TRUE(s->HtmLoaded);
    EXPECT_EQ(s->RootNode.name(), "QOR");
    EXPECT_TRUE(QFile::exists(app.path() + "LogQOR/QOR.xml"));
    EXPECT_TRUE(QDir(app.path() + "LogQOR").entryList(QDir::Dirs | QDir::NoDotAndDotDot).first().startsWith("Отч"));
}

TEST(ReportLoader, ZipMembersThatWouldLeaveTheFolderAreRefused)
{
    TestApp app;
    auto s = app.session();
    const QString zip = writeZip(app, "evil.zip",
                                 {{"../escape.xml", kSmallReport}, {"/abs.xml", kSmallReport},
                                  {"..\\win.xml", kSmallReport}, {"ok/QOR.xml", kSmallReport}});
    ReadFile(*s, zip);
    EXPECT_FALSE(QFile::exists(app.path() + "escape.xml"));
    EXPECT_FALSE(QFile::exists(app.path() + "win.xml"));
    EXPECT_EQ(s->LoadErrors.size(), 3);
    EXPECT_TRUE(QFile::exists(app.path() + "LogQOR/ok/QOR.xml"));
    EXPECT_EQ(s->RootNode.name(), "QOR");
}

TEST(ReportLoader, DamagedZipMemberIsNotExtracted)
{
    TestApp app;
    auto s = app.session();
    const QString zip = writeZip(app, "crc.zip", {{"QOR.xml", kSmallReport}});
    // Flip one byte of the stored data: the CRC no longer matches.
    QByteArray bytes = readAll(zip);
    const qsizetype at = bytes.indexOf("PROCESS");
    ASSERT_GT(at, 0);
    bytes[at] = 'X';
    QFile f(zip);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    ReadFile(*s, zip);
    EXPECT_FALSE(QFile::exists(app.path() + "LogQOR/QOR.xml"));
    EXPECT_FALSE(s->XmlLoaded);
    EXPECT_EQ(s->LoadErrors.size(), 1);
}

TEST(ZipReader, SafeMemberPaths)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a/b.xml", "a/b.xml"}, {"a\\b.xml", "a/b.xml"}, {"../x", ""}, {"a/../../x", ""},
        {"/etc/passwd", ""}, {"C:\\x.xml", ""}, {"./x", ""}, {"dir/", "dir/"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(safeMemberPath(in), QString(out)) << in;
}
