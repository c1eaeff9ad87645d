#include "TestSupport.h"

#include "qorparse/session/ReportLoader.h"
#include "qorparse/session/ZipReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zip.h>

namespace {

// Replaces a file of the same name, since WriteOnly truncates. The file is closed when f goes out
// of scope, so its bytes are on disk before the caller hands the returned path to ReadFile.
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

// The name is kept as bytes, not as a QString, so a test can store a name that is not valid UTF-8,
// such as one in CP866.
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
        // The last argument 0 leaves the buffer with the caller, and libzip reads it only in
        // zip_close. The members must therefore stay alive and unchanged until then.
        zip_source_t* src = zip_source_buffer(za, m.data.constData(), zip_uint64_t(m.data.size()), 0);
        const zip_int64_t idx
            = zip_file_add(za, m.name.constData(), src, m.utf8Flag ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_RAW);
        // Stored members appear in the archive byte for byte, which lets a test find a piece of
        // the report in the file and change it without unpacking.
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

    // The declaration counts in UTF-16 as well, of either byte order.
    QString wide = QString::fromUtf8(noComment);
    wide.replace("encoding=\"UTF-8\"", "encoding=\"UTF-16\"");
    for (const bool bigEndian : { false, true }) {
        QByteArray utf16 = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        for (const QChar c : wide) {
            const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
            utf16.append(bigEndian ? high : low).append(bigEndian ? low : high);
        }
        auto wideSession = app.session();
        ReadFile(*wideSession, writeTemp(app, bigEndian ? "be.xml" : "le.xml", utf16));
        EXPECT_EQ(wideSession->RootNode.name(), "QOR") << (bigEndian ? "big-endian" : "little-endian");
        EXPECT_EQ(wideSession->RootNode.findChild("PROCESS").childCount(), 1);
    }
}

TEST(ReportLoader, AttributeReadsAgreeWithTheDecodedValue)
{
    TestApp app;
    // Each attribute takes a different way through decoding. In X1 the literal tab becomes a blank
    // by XML's attribute normalisation, while the tab written as a reference survives, so the
    // value is "a b", a tab, then "c".
    const QByteArray item = "<PROCESS><ITEM File=\"C:\\Банк\\a.exe\" CheckResult=\"-1\" MD5=\"\" "
                            "Descr=\"a&amp;b&#65;\" Lang=\"Ж\" Name=\"&#38;#38;\" RegKey=\"&#x26;amp;\" "
                            "X1=\"a\tb&#9;c\"/></PROCESS>";
    // The near misses matter as much as the matches: a value cut short, one character longer, in
    // another letter case, or followed by a zero character must not compare equal. PID is absent
    // from the record, and absent is not equal to an empty string, whereas MD5 is present and
    // empty and does match.
    const struct {
        AttributeName name;
        QString value;
        bool equal;
    } cases[] = {
        { "CheckResult", "-1", true },
        { "CheckResult", "-", false },
        { "CheckResult", "-10", false },
        { "CheckResult", "", false },
        { "CheckResult", QString("-1") + QChar(0), false },
        { "CheckResult", QString("-") + QChar(0), false },
        { "MD5", "", true },
        { "Descr", "a&bA", true },
        { "Lang", "Ж", true },
        { "Lang", "ж", false },
        { "Lang", "Жx", false },
        { "File", "C:\\Банк\\a.exe", true },
        { "File", "C:\\Банк\\a.ex", false },
        { "PID", "", false },
        // A reference is decoded once: what it stands for is never read again.
        { "Name", "&#38;", true },
        { "RegKey", "&amp;", true },
        { "X1", "a b\tc", true },
    };
    // The same element read plain and in a report whose DTD could give defaults.
    const QByteArray plain = reportXml(item);
    // The DOCTYPE goes in front of the report comment, and so before the root element, where XML
    // requires it. It declares an attribute list but no entity, so the report is still accepted.
    QByteArray withDtd = plain;
    withDtd.replace("<!-- QOR", "<!DOCTYPE QOR [<!ATTLIST ITEM Is64 CDATA \"1\">]>\n<!-- QOR");
    for (const QByteArray& xml : { plain, withDtd }) {
        auto s = app.session();
        ReadFile(*s, writeTemp(app, "attrs.xml", xml));
        const XmlNode record = s->RootNode.findChild("PROCESS").child(0);
        ASSERT_FALSE(record.isNull());
        for (const auto& c : cases) {
            const auto value = record.attribute(c.name);
            EXPECT_EQ(record.equals(c.name, c.value), c.equal) << c.name.text() << " " << c.value.toStdString();
            // Holds equals to the decoded value as well as to the table, so a wrong table row
            // cannot hide a disagreement between the two ways of reading.
            EXPECT_EQ(record.equals(c.name, c.value), value && *value == c.value) << c.name.text();
            EXPECT_EQ(record.usable(c.name), value && !value->isEmpty()) << c.name.text();
            std::optional<QString> spare;
            const QString* lent = record.attributeRef(c.name, spare);
            // A null pointer is turned into nullopt so that absence compares as absence.
            // Dereferencing it into an empty string would blur the difference between PID, which
            // is missing, and MD5, which is empty.
            EXPECT_EQ(lent ? std::optional<QString>(*lent) : std::nullopt, value) << c.name.text();
        }
        EXPECT_EQ(record.text("Descr"), "a&bA");
        EXPECT_TRUE(record.usable("File"));
        EXPECT_FALSE(record.usable("MD5"));
        EXPECT_FALSE(record.attribute("PID").has_value());
        // Only a declared default, as libxml2 reads one: present, and empty.
        EXPECT_EQ(record.attribute("Is64"), xml == withDtd ? std::optional<QString>(QString()) : std::nullopt);
        std::optional<QString> spare;
        const QString* is64 = record.attributeRef("Is64", spare);
        EXPECT_EQ(is64 != nullptr, xml == withDtd);
    }
}

// Records of one section seldom list their attributes in the same order or
// number; each read must find its own attribute wherever the last record had
// it, and a name one record lacks must stay absent there.
TEST(ReportLoader, AttributesAreFoundWhateverTheirOrderFromRecordToRecord)
{
    TestApp app;
    auto s = app.session();
    ReadFile(*s,
        writeTemp(app, "order.xml",
            reportXml("<PROCESS><ITEM File=\"a\" MD5=\"1\"/><ITEM MD5=\"2\" Descr=\"d\" File=\"b\"/>"
                      "<ITEM File=\"c\"/><ITEM/><ITEM MD5=\"5\" File=\"e\"/></PROCESS>")));
    const XmlNode section = s->RootNode.findChild("PROCESS");
    // The records are visited in an order that ends by going back from 4 to 0, so a position
    // remembered from the last record is tested backwards as well as forwards. Record 3 has no
    // attributes at all.
    const struct {
        int record;
        std::optional<QString> file, md5;
    } cases[] = {
        { 0, "a", "1" },
        { 1, "b", "2" },
        { 2, "c", std::nullopt },
        { 3, std::nullopt, std::nullopt },
        { 4, "e", "5" },
        { 0, "a", "1" },
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            const XmlNode record = section.child(c.record);
            // File first in one round, MD5 first in the other.
            const auto md5First = round == 1 ? record.attribute("MD5") : std::nullopt;
            EXPECT_EQ(record.attribute("File"), c.file) << c.record;
            // In round 1 MD5 was already read before File, and that earlier result is compared. In
            // round 0 the read happens here, after File.
            EXPECT_EQ(round == 1 ? md5First : record.attribute("MD5"), c.md5) << c.record;
            EXPECT_EQ(record.usable("Descr"), c.record == 1) << c.record;
        }
    }
}

// Children are counted as the tree holds them: text split by references is
// one node, blank text between records is none, and comments, CDATA and text
// around records count, records and all.
TEST(ReportLoader, ChildIndexesCountEveryNodeOfTheTree)
{
    TestApp app;
    auto s = app.session();
    ReadFile(*s,
        writeTemp(app, "mixed.xml",
            reportXml("<S>a&amp;b&#65;<![CDATA[x]]>d<!--m--><I a=\"1\"/>  <I/>\n tail</S>\n<T>\n  <I/>\n</T>")));
    const XmlNode section = s->RootNode.findChild("S");
    QStringList names;
    for (int i = 0; i < section.childCount(); ++i)
        names << section.child(i).name();
    EXPECT_EQ(names.join(' '), "#text #cdata-section #text #comment I #text I #text");
    EXPECT_EQ(section.child(4).text("a"), "1");
    EXPECT_FALSE(section.child(6).attribute("a").has_value());
    EXPECT_EQ(s->RootNode.findChild("T").childCount(), 1);
    EXPECT_EQ(section.child(4).childCount(), 0);
}

TEST(ReportLoader, ExtensionsAreMatchedExactly)
{
    TestApp app;
    auto s = app.session();
    // Gives the log and its button a state that the calls below must clear: ReadFile resets them
    // even when it does not accept the file's extension.
    s->Panes.log.append("old log");
    s->Panes.logButtonEnabled = true;
    for (const char* name : { "r.XML", "r.html", "r", "r.Zip" })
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
    // The line break at the end of the file does not open a fourth, empty line, and the comparison
    // below shows that the carriage return is not kept in the text.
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
    // One error means one failed reading: the repaired copy was then read without a further one.
    // The two control bytes are dropped, not blanked, so the path becomes c:\a.exe.
    ASSERT_EQ(s->LoadErrors, QStringList({ "ID Error: -1072896760" }));
    EXPECT_EQ(s->Panes.findings.size(), 1);
    EXPECT_EQ(s->RootNode.findChild("PROCESS").child(0).text("File"), "c:\\a.exe");
    EXPECT_EQ(readAll(path), damaged); // the file as received is untouched
    EXPECT_TRUE(QFile::exists(app.path() + "in/fix.xml"));
}

TEST(ReportLoader, ForbiddenBytesBetweenAttributesAreRepairedAsInvalidCharacters)
{
    // The parser misses a blank before it sees the byte; the repair is the
    // character one all the same, and the copy loads.
    const struct {
        QByteArray attributes;
        const char* descr;
    } cases[] = {
        { QByteArray("File=\"c:\\a.exe\"\x0b Descr=\"x\""), "x" },
        { QByteArray("File=\"c:\\a.exe\"\x08\x01 Descr=\"x\""), "x" },
        // A zero byte blanks the quote before it.
        { QByteArray("File=\"c:\\a.exe\" Descr=\"x\"\0\" PID=\"1\"", 35), "x " },
    };
    for (const auto& c : cases) {
        TestApp app;
        auto s = app.session();
        const QString path
            = writeTemp(app, "between.xml", reportXml("<PROCESS><ITEM " + c.attributes + "/></PROCESS>"));
        ReadFile(*s, path);
        SCOPED_TRACE(c.attributes.toStdString());
        EXPECT_EQ(s->LoadErrors, QStringList({ "ID Error: -1072896760" }));
        EXPECT_EQ(s->RootNode.findChild("PROCESS").child(0).text("File"), "c:\\a.exe");
        EXPECT_EQ(s->RootNode.findChild("PROCESS").child(0).text("Descr"), c.descr);
    }
}

TEST(ReportLoader, ZeroBytesBecomeBlanksAndBlankAQuoteBeforeThem)
{
    // A zero byte right after a quote overwrites that quote.
    EXPECT_EQ(removeInvalidCharacters(QByteArray("a\0b", 3)), QByteArray("a b"));
    // The length is passed because QByteArray would otherwise stop at the first zero byte and the
    // case would lose the very byte it is about. Here four bytes become three: the blank takes the
    // quote's place.
    EXPECT_EQ(removeInvalidCharacters(QByteArray("x=\"\0", 4)), QByteArray("x= "));
    EXPECT_EQ(removeInvalidCharacters(QByteArray("\0\0a\x01", 4)), QByteArray("  a"));
    // Further zeros after a quote add nothing: the quote and both zeros end as a single blank.
    // Without a quote in front, as in the case above, two zeros give two blanks.
    EXPECT_EQ(removeInvalidCharacters(QByteArray("\"\0\0", 3)), QByteArray(" "));
}

TEST(ReportLoader, MissingBlankBeforeCheckResultIsRewrittenInPlace)
{
    TestApp app;
    auto s = app.session();
    QByteArray damaged = reportXml("<PROCESS><ITEM File=\"c:\\a.exe\"CheckResult=\"-1\"/></PROCESS>");
    const QString path = writeTemp(app, "ws.xml", damaged);
    ReadFile(*s, path);
    EXPECT_EQ(s->LoadErrors, QStringList({ "ID Error: -1072896759" }));
    // Unlike the repair of invalid characters, which writes a copy beside the report, this one
    // changes the report file itself, so the blank must be found at the original path.
    EXPECT_TRUE(readAll(path).contains("File=\"c:\\a.exe\" CheckResult=\"-1\""));
    EXPECT_EQ(s->RootNode.findChild("PROCESS").child(0).text("CheckResult"), "-1");
}

TEST(ReportLoader, BothDamagesChainThroughThreeReadings)
{
    TestApp app;
    auto s = app.session();
    // The letter after the control byte must not be a hex digit. A C++ hex escape takes in all the
    // digits that follow, so an "a" in place of the "z" would become part of the escaped value.
    const QString path
        = writeTemp(app, "both.xml", reportXml("<PROCESS><ITEM File=\"c:\\\x08z.exe\"CheckResult=\"-1\"/></PROCESS>"));
    ReadFile(*s, path);
    // The order shows the chain: the first reading stops at the control byte, the second reads the
    // repaired copy and stops at the missing blank, and the third succeeds.
    EXPECT_EQ(s->LoadErrors, QStringList({ "ID Error: -1072896760", "ID Error: -1072896759" }));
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
    EXPECT_EQ(
        ui.messages, QStringList({ "Внимание. Ошибка!: Авторы парсера отказываются исправлять косяки автора QOR!!!" }));
    // The blank before CheckResult can be put in, but the one missing before c remains, so reading
    // keeps failing. Five errors are recorded before the limit ends the attempts, and the user
    // sees one message, not one for each attempt.
    EXPECT_EQ(s->LoadErrors.size(), 5);
    // XmlLoaded tells that an XML report was taken up, not that it parsed. Code that needs the
    // tree must check RootNode for null.
    EXPECT_TRUE(s->XmlLoaded);
}

TEST(ReportLoader, OtherParseErrorsAreShownButNotRepaired)
{
    TestApp app;
    auto s = app.session();
    ReadFile(*s, writeTemp(app, "bad.xml", "this is not xml"));
    ReadFile(*s, writeTemp(app, "empty.xml", ""));
    // Errors add up over several ReadFile calls on one session: one for the text that is not XML
    // and one for the empty file.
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
    const QString zip = writeZip(app, "logs.zip", { { "QOR.xml", kSmallReport }, { cyrName, "<html></html>\r\n" } });
    ReadFile(*s, zip);
    EXPECT_TRUE(s->XmlLoaded);
    EXPECT_TRUE(s->HtmLoaded);
    EXPECT_EQ(s->RootNode.name(), "QOR");
    EXPECT_TRUE(QFile::exists(app.path() + "LogQOR/QOR.xml"));
    // The name is stored without the UTF-8 flag, so its bytes have to be read as CP866: 8e e2 e7
    // give the three letters checked here. Only this start of the folder name is compared.
    EXPECT_TRUE(QDir(app.path() + "LogQOR").entryList(QDir::Dirs | QDir::NoDotAndDotDot).first().startsWith("Отч"));
}

TEST(ReportLoader, ZipMembersThatWouldLeaveTheFolderAreRefused)
{
    TestApp app;
    auto s = app.session();
    const QString zip = writeZip(app, "evil.zip",
        { { "../escape.xml", kSmallReport }, { "/abs.xml", kSmallReport }, { "..\\win.xml", kSmallReport },
            { "ok/QOR.xml", kSmallReport } });
    ReadFile(*s, zip);
    // LogQOR lies directly in the application folder, so a member that climbed one level would
    // land here. The backslash form is checked too, because a backslash also counts as a separator
    // in member names.
    EXPECT_FALSE(QFile::exists(app.path() + "escape.xml"));
    EXPECT_FALSE(QFile::exists(app.path() + "win.xml"));
    // One error for each refused member, which is also what covers the absolute path, as no file
    // is looked for there. A refusal does not end the extraction: the fourth member is still
    // unpacked and read.
    EXPECT_EQ(s->LoadErrors.size(), 3);
    EXPECT_TRUE(QFile::exists(app.path() + "LogQOR/ok/QOR.xml"));
    EXPECT_EQ(s->RootNode.name(), "QOR");
}

TEST(ReportLoader, DamagedZipMemberIsNotExtracted)
{
    TestApp app;
    auto s = app.session();
    const QString zip = writeZip(app, "crc.zip", { { "QOR.xml", kSmallReport } });
    // Flip one byte of the stored data: the CRC no longer matches.
    QByteArray bytes = readAll(zip);
    // The first match is the opening tag inside the stored report. One byte is replaced by
    // another, so sizes and offsets in the archive stay valid and only the checksum disagrees.
    const qsizetype at = bytes.indexOf("PROCESS");
    ASSERT_GT(at, 0);
    bytes[at] = 'X';
    QFile f(zip);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    ReadFile(*s, zip);
    EXPECT_FALSE(QFile::exists(app.path() + "LogQOR/QOR.xml"));
    // Contrast with a report that fails to parse, which does set this flag: here no XML file came
    // out of the archive, so there was nothing to take up.
    EXPECT_FALSE(s->XmlLoaded);
    EXPECT_EQ(s->LoadErrors.size(), 1);
}

TEST(ZipReader, SafeMemberPaths)
{
    // An empty result means that the name is refused. Backslashes come back as slashes, and the
    // closing slash that marks a folder is kept. A name with a "." or ".." step is refused, not
    // simplified: "./x" would stay inside the folder and is still turned away.
    const std::pair<const char*, const char*> cases[] = {
        { "a/b.xml", "a/b.xml" },
        { "a\\b.xml", "a/b.xml" },
        { "../x", "" },
        { "a/../../x", "" },
        { "/etc/passwd", "" },
        { "C:\\x.xml", "" },
        { "./x", "" },
        { "dir/", "dir/" },
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(safeMemberPath(in), QString(out)) << in;
}

// Hostile input: each case below once crashed the loader, ran without end,
// filled the disk or overwrote a file of the user's.

namespace {

// Makes the archive in a scratch application of its own, so nothing is left in the folder of the
// calling test. The bytes are returned by value and outlive that scratch object. With
// ZIP_CM_DEFLATE as the method, members are compressed instead of stored.
QByteArray zipBytes(const QList<ZipMember>& members, zip_int32_t method = ZIP_CM_STORE)
{
    TestApp scratch;
    // Called with no members just to create the folder and get the path; the archive itself is
    // built below, where the compression method can be chosen.
    const QString path = writeZip(scratch, "z.zip", {});
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const ZipMember& m : members) {
        zip_source_t* src = zip_source_buffer(za, m.data.constData(), zip_uint64_t(m.data.size()), 0);
        const zip_int64_t idx = zip_file_add(za, m.name.constData(), src, ZIP_FL_ENC_RAW);
        zip_set_file_compression(za, zip_uint64_t(idx), method, 0);
    }
    zip_close(za);
    return readAll(path);
}

// The ZIP format stores its numbers in little-endian order, so the helpers convert explicitly and
// do not depend on the machine. None of them checks bounds: the caller must make sure that the
// whole number lies inside the array.
quint32 le32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
void setLe32(QByteArray& b, qsizetype at, quint32 v)
{
    // The non-const data() detaches a shared QByteArray first, so an edit does not reach other
    // copies of the same bytes.
    qToLittleEndian<quint32>(v, b.data() + at);
}
void setLe16(QByteArray& b, qsizetype at, quint16 v)
{
    qToLittleEndian<quint16>(v, b.data() + at);
}

// Files left in a folder, temporary ones included.
QStringList filesUnder(const QString& folder)
{
    QStringList out;
    // Hidden files are included because a leftover temporary file may be hidden, and a test that
    // expects an empty folder would otherwise miss it.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    // Directory order differs between file systems; sorting lets the result be compared with a
    // fixed list.
    out.sort();
    return out;
}

} // namespace

TEST(HostileInput, NestedZipsStopAtTheDepthLimit)
{
    TestApp app;
    RecordingUi ui;
    auto s = app.session(&ui);
    QByteArray inner = zipBytes({ { "QOR.xml", kSmallReport } });
    // Eight wrappers around the innermost archive make nine levels, more than the loader follows.
    // The report at the bottom is never reached, so XmlLoaded stays false and a single message is
    // shown.
    for (int level = 0; level < 8; ++level)
        inner = zipBytes({ { QByteArray("level") + QByteArray::number(level) + ".zip", inner } });
    ReadFile(*s, writeTemp(app, "nested.zip", inner));
    EXPECT_EQ(
        ui.messages, QStringList({ "Внимание. Ошибка!: Авторы парсера отказываются исправлять косяки автора QOR!!!" }));
    EXPECT_FALSE(s->XmlLoaded);

    // Within the limit an archive in an archive is still read.
    auto ok = app.session();
    ReadFile(
        *ok, writeTemp(app, "twice.zip", zipBytes({ { "inner.zip", zipBytes({ { "QOR.xml", kSmallReport } }) } })));
    EXPECT_EQ(ok->RootNode.name(), "QOR");
}

TEST(HostileInput, AReportThatDeclaresEntitiesIsRefused)
{
    TestApp app;
    RecordingUi ui;
    auto s = app.session(&ui);
    // One 64 KB entity referenced 2,000 times: 128 MB for every read of the attribute.
    QByteArray refs;
    for (int i = 0; i < 2000; ++i)
        refs += "&big;";
    const QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE QOR [<!ENTITY big \"" + QByteArray(65536, 'a')
        + "\">]>\n<QOR Version=\"4.43\"><PROCESS><ITEM File=\"" + refs + "\" CheckResult=\"-1\"/></PROCESS></QOR>\n";
    ReadFile(*s, writeTemp(app, "bomb.xml", bomb));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].contains("bomb.xml: отчёт объявляет сущности XML")) << ui.messages[0].toStdString();
    EXPECT_TRUE(s->RootNode.isNull());

    // A declaration that no attribute uses is refused all the same.
    auto quiet = app.session(&ui);
    // The declared entity is used nowhere, so the refusal must rest on the declaration itself and
    // not on how large the text grows when it is expanded.
    ReadFile(
        *quiet, writeTemp(app, "decl.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE QOR [<!ENTITY e \"x\">]>\n<QOR/>\n"));
    EXPECT_TRUE(quiet->RootNode.isNull());
    // Character references are no entities and still read as their character.
    auto chars = app.session();
    ReadFile(*chars, writeTemp(app, "chars.xml", reportXml("<PROCESS><ITEM File=\"a&amp;b&#65;\"/></PROCESS>")));
    EXPECT_EQ(chars->RootNode.findChild("PROCESS").child(0).text("File"), "a&bA");
}

TEST(HostileInput, ZipBudgetLimitsBytesAndMembersAndLeavesNothingOfARefusedMember)
{
    TestApp app;
    const QString zip = writeTemp(app, "three.zip",
        zipBytes({ { "a.xml", QByteArray(100, 'a') }, { "b.xml", QByteArray(300, 'b') },
            { "c.xml", QByteArray(100, 'c') }, { "d.xml", QByteArray(10, 'd') } }));
    const QString dest = app.path() + "out/";
    // Starting from 250 bytes and 3 members, a.xml leaves 150 and 2. The 300 bytes of b.xml do not
    // fit, so it costs a member but no bytes: 150 and 1. Then c.xml leaves 50 and 0, and d.xml is
    // refused although its 10 bytes would fit.
    ZipBudget budget { 250, 3 };
    QStringList extracted;
    const ZipResult r = extractZip(zip, dest, budget, [&](const QString& p) { extracted << QFileInfo(p).fileName(); });
    // b is larger than what is left; d is past the member count (a refused member counts).
    EXPECT_EQ(extracted, QStringList({ "a.xml", "c.xml" }));
    ASSERT_EQ(r.refused.size(), 2);
    EXPECT_TRUE(r.refused[0].startsWith("b.xml: "));
    EXPECT_TRUE(r.refused[1].startsWith("d.xml: "));
    EXPECT_EQ(budget.bytesLeft, 50u);
    EXPECT_EQ(budget.membersLeft, 0);
    // Checks the disk and not just the callback: the refused members must leave neither a partial
    // nor a temporary file.
    EXPECT_EQ(filesUnder(dest), QStringList({ "a.xml", "c.xml" }));
}

TEST(HostileInput, AMemberLargerThanItsHeaderSaysIsStoppedAndRemoved)
{
    TestApp app;
    // Compression lets the stored size and the unpacked size differ, so a false unpacked size does
    // not contradict the compressed one. It shows only once more than 10 bytes come out.
    QByteArray bytes = zipBytes({ { "QOR.xml", kSmallReport + QByteArray(100000, ' ') } }, ZIP_CM_DEFLATE);
    // Claim 10 bytes uncompressed in the local and the central header.
    ASSERT_EQ(le32(bytes, 0), 0x04034b50u);
    setLe32(bytes, 22, 10);
    // The end record is searched for from the back, because the same four bytes could also occur
    // earlier, in a member's data. The start of the central directory is then read from that
    // record.
    const qsizetype eocd = bytes.lastIndexOf("PK\x05\x06");
    const qsizetype central = qsizetype(le32(bytes, eocd + 16));
    ASSERT_EQ(le32(bytes, central), 0x02014b50u);
    setLe32(bytes, central + 24, 10);
    const QString dest = app.path() + "out/";
    // The budget is far above the roughly 100,000 bytes of the member, so the refusal can come
    // only from the declared size and not from the budget.
    ZipBudget budget { 1 << 20, 10 };
    const ZipResult r = extractZip(writeTemp(app, "liar.zip", bytes), dest, budget, [](const QString&) {});
    ASSERT_EQ(r.refused.size(), 1);
    EXPECT_EQ(r.refused[0], "QOR.xml: entry larger than its declared size");
    EXPECT_TRUE(filesUnder(dest).isEmpty()) << filesUnder(dest).join(' ').toStdString();
}

TEST(HostileInput, EntriesPointingAtOneMembersDataAreRefused)
{
    TestApp app;
    QByteArray bytes = zipBytes({ { "QOR.xml", kSmallReport } });
    const qsizetype eocd = bytes.lastIndexOf("PK\x05\x06");
    const qsizetype central = qsizetype(le32(bytes, eocd + 16));
    // With one member, everything between the start of the central directory and the end record is
    // that member's entry.
    const QByteArray entry = bytes.mid(central, eocd - central);
    // Three more directory entries for the same data, under other names.
    QByteArray directory = entry;
    for (char c : { 'A', 'B', 'C' }) {
        QByteArray copy = entry;
        // The name begins after the 46 fixed bytes of an entry, so the copies are called AOR.xml,
        // BOR.xml and COR.xml. The rest is unchanged, including the offset of the data they all
        // share.
        copy[46] = c;
        directory += copy;
    }
    QByteArray end = bytes.mid(eocd);
    // The end record holds the entry count twice and the size of the directory, and all three must
    // match the four entries. The directory's offset needs no change, as it still starts at the
    // same place.
    setLe16(end, 8, 4);
    setLe16(end, 10, 4);
    setLe32(end, 12, quint32(directory.size()));
    const QByteArray crafted = bytes.left(central) + directory + end;

    const QString dest = app.path() + "out/";
    ZipBudget budget { 1 << 20, 100 };
    QStringList extracted;
    const ZipResult r = extractZip(writeTemp(app, "overlap.zip", crafted), dest, budget,
        [&](const QString& p) { extracted << QFileInfo(p).fileName(); });
    // The first entry to claim the data is extracted; the three that follow are refused, so the
    // same bytes are not unpacked under several names.
    EXPECT_EQ(extracted, QStringList({ "QOR.xml" }));
    ASSERT_EQ(r.refused.size(), 3);
    for (const QString& line : r.refused)
        EXPECT_TRUE(line.endsWith(": data overlaps another entry")) << line.toStdString();
}

TEST(HostileInput, AFixXmlOfTheUsersIsNeverOverwritten)
{
    TestApp app;
    auto s = app.session();
    writeTemp(app, "fix.xml", "the user's own notes");
    const QByteArray damaged = reportXml("<PROCESS><ITEM File=\"c:\\a\x08.exe\"/></PROCESS>");
    const QString path = writeTemp(app, "damaged.xml", damaged);
    ReadFile(*s, path);
    EXPECT_EQ(readAll(app.path() + "in/fix.xml"), "the user's own notes");
    EXPECT_EQ(s->RootNode.findChild("PROCESS").child(0).text("File"), "c:\\a.exe");
    // The user's fix.xml is left alone and the repaired copy goes to the next numbered name. The
    // extra line in LoadErrors tells where it went.
    EXPECT_EQ(s->LoadErrors,
        QStringList(
            { "ID Error: -1072896760", "fix.xml is not ours, the repaired copy is " + app.path() + "in/fix-2.xml" }));
    // The copy we wrote is ours to rewrite on the next load.
    ReadFile(*s, path);
    // A second load that did not recognise fix-2.xml as its own would have moved on to this name,
    // leaving one more copy with each load.
    EXPECT_FALSE(QFile::exists(app.path() + "in/fix-3.xml"));
}

TEST(HostileInput, AReportReachedThroughALinkIsRepairedAtItsTarget)
{
    TestApp app;
    auto s = app.session();
    const QString target
        = writeTemp(app, "real.xml", reportXml("<PROCESS><ITEM File=\"c:\\a.exe\"CheckResult=\"-1\"/></PROCESS>"));
    const QString link = app.path() + "in/link.xml";
    ASSERT_TRUE(QFile::link(target, link));
    ReadFile(*s, link);
    // The in-place repair must write through the link. Putting a new file at the link's path would
    // turn the link into a plain file and leave the real report damaged.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(readAll(target).contains("File=\"c:\\a.exe\" CheckResult=\"-1\""));
    EXPECT_EQ(s->RootNode.findChild("PROCESS").child(0).text("CheckResult"), "-1");
}
