/*
 * Runs the qor-script command line inside the test process and checks its exit code and output
 * streams. Cli passes the arguments and input through in-memory buffers to runScriptCli and
 * returns the outcome, while the small file helpers handle what the commands read from disk. In
 * these tests 0 means success, 1 a negative answer such as an unknown command or a faulty script,
 * and 2 wrong usage or data that cannot be read or written. Tests that alter files work in a
 * temporary folder, so the built data stays as it is.
 */
#include "qor_se/cli/ScriptCli.h"
#include "common/CommandStreams.h"
#include "qor_se/catalogue/CatalogueSource.h"
#include "qor_se/i18n/DataFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kBuildData = QStringLiteral(QORSE_BUILD_DATA);
const QString kSource = QStringLiteral(QORSE_SOURCE_DATA "/source");

struct CliRun {
    int rc;
    QString out;
    QString err;
};

// Runs qor-script in-process as if installed in the build tree's cli folder.
CliRun Cli(const QStringList& args, const QByteArray& input = QByteArray())
{
    QBuffer in, out, err;
    in.setData(input);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    CommandStreams streams(&in, &out, &err);
    CliRun r { 0, {}, {} };
    r.rc = runScriptCli(args, streams, QDir(kBuildData).absoluteFilePath(QStringLiteral("../cli")));
    r.out = QString::fromUtf8(out.data());
    r.err = QString::fromUtf8(err.data());
    return r;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    // f is closed when it goes out of scope, which writes out its buffer before the caller uses
    // the path. An existing file of that name is replaced.
    return f.fileName();
}

} // namespace

TEST(ScriptCli, CallAndTranslate)
{
    // Command names are found in any letter case and written as the catalogue spells them. A
    // number without a text shows as [?12?], its leading zeros dropped; the outer brackets in that
    // row are the input's own. After -- an argument that starts with dashes is plain text. An
    // unknown command name gives 1, while a missing name, an unknown option or language, or a
    // missing base folder gives 2, with nothing on standard output.
    const struct {
        QStringList args;
        int rc;
        QString out;
    } cases[] = {
        { { "call", "quarantinefile" }, 0, "\n QuarantineFile(' ',' ');\n" },
        { { "call", "QuarantineFile" }, 0, "\n QuarantineFile(' ',' ');\n" },
        { { "call", "clearquarantine" }, 0, "\n ClearQuarantine;\n" },
        { { "call", "rebootwindows" }, 0, "\n RebootWindows( );\n" },
        { { "call", "nosuchcommand" }, 1, "" },
        { { "call" }, 2, "" },
        { { "call", "--bogus", "x" }, 2, "" },
        { { "translate", "--lang", "RU", "$QOR1248" }, 0, "Редактор скриптов QOR\n" },
        { { "translate", "--lang", "en", "$QOR1248 [$QOR0012]" }, 0, "QOR Script Editor [[?12?]]\n" },
        { { "translate", "--lang", "EN", "--", "--not an option" }, 0, "--not an option\n" },
        { { "translate", "--lang", "XX", "$QOR1248" }, 2, "" },
        { { "translate", "--base", "/nonexistent", "--lang", "RU", "$QOR1248" }, 2, "" },
        { { "call", "--base", "/nonexistent", "deletefile" }, 2, "" },
        { { "frobnicate" }, 2, "" },
        { {}, 2, "" },
    };
    for (const auto& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.rc, c.rc) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << c.args.join(' ').toStdString();
    }

    const CliRun withComment = Cli({ "call", "--comment", "--lang", "EN", "rebootwindows" });
    EXPECT_EQ(withComment.rc, 0);
    EXPECT_TRUE(withComment.out.startsWith("\n //")) << withComment.out.toStdString();
    EXPECT_TRUE(withComment.out.endsWith("\n RebootWindows( );\n")) << withComment.out.toStdString();
}

TEST(ScriptCli, PackUnpackAndDamagedFiles)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("Base");
    // The folder Base does not exist yet, so pack has to create it.
    ASSERT_EQ(Cli({ "pack", "lang", kSource + "/lang_EN.txt", base + "/lang_EN.qor" }).rc, 0);
    ASSERT_EQ(Cli({ "pack", "catalogue", kSource + "/vse_ru.txt", base + "/vse_ru.qor" }).rc, 0);
    EXPECT_EQ(Cli({ "translate", "--base", base, "--lang", "EN", "$QOR1248" }).out, "QOR Script Editor\n");

    // The unpacked text is packed again and compared byte by byte, so neither direction may lose
    // or reorder anything, and equal text must give equal bytes.
    for (const QString kind : { "catalogue", "lang" }) {
        const QString packed = base + (kind == "lang" ? "/lang_EN.qor" : "/vse_ru.qor");
        const CliRun unpacked = Cli({ "unpack", kind, packed });
        ASSERT_EQ(unpacked.rc, 0) << unpacked.err.toStdString();
        QFile again(dir.filePath(kind + ".txt"));
        ASSERT_TRUE(again.open(QIODevice::WriteOnly));
        again.write(unpacked.out.toUtf8());
        again.close();
        ASSERT_EQ(Cli({ "pack", kind, again.fileName(), dir.filePath(kind + ".qor") }).rc, 0);
        QFile a(packed), b(dir.filePath(kind + ".qor"));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll()) << "unpacking and packing again gives the same " << kind.toStdString();
    }

    QFile bad(dir.filePath("bad.txt"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("1248=ok\n12x=broken\n1249=\n");
    bad.close();
    const CliRun faulty = Cli({ "pack", "lang", bad.fileName(), dir.filePath("bad.qor") });
    EXPECT_EQ(faulty.rc, 1);
    EXPECT_TRUE(faulty.err.contains("line 2")) << faulty.err.toStdString();
    EXPECT_TRUE(faulty.err.contains("line 3")) << faulty.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("bad.qor")));

    QFile cat(base + "/vse_ru.qor");
    ASSERT_TRUE(cat.open(QIODevice::ReadWrite));
    // Position 40 lies behind the 30-byte header, so two body bytes change and the checksum no
    // longer fits. This comes last because the round trip above needs the file whole.
    cat.seek(40);
    cat.write("xx");
    cat.close();
    const CliRun damaged = Cli({ "call", "--base", base, "deletefile" });
    EXPECT_EQ(damaged.rc, 2);
    EXPECT_TRUE(damaged.err.contains("QOR-001 $QOR1109 vse_ru.qor $QOR0721")) << damaged.err.toStdString();
}

TEST(ScriptCli, CheckPrintsTheVerdict)
{
    const QString scripts = QStringLiteral(QORSE_CHECK_TEST_DATA "/scripts/");
    // The verdict goes to standard output, with line and column of the fault; a run that reaches
    // no verdict prints nothing there and returns 2. A single dash takes the script from standard
    // input, and exactly one script is accepted.
    const struct {
        QStringList args;
        QByteArray input;
        int rc;
        QString out;
    } cases[] = {
        { { "check", scripts + "cleanup-script.pas" }, {}, 0, "OK\n" },
        { { "check", scripts + "undeclared-command-typo.pas" }, {}, 1,
            "ERROR 4:3: Undeclared identifier: 'ClearQuarantin'\n" },
        { { "check", "-" }, readFile(scripts + "not-enough-parameters.pas"), 1,
            "ERROR 3:2: Not enough actual parameters\n" },
        { { "check", "/no/such/script.pas" }, {}, 2, "" },
        { { "check" }, {}, 2, "" },
        { { "check", "a.pas", "b.pas" }, {}, 2, "" },
        { { "check", "--base", "/nonexistent", scripts + "cleanup-script.pas" }, {}, 2, "" },
    };
    for (const auto& c : cases) {
        const CliRun r = Cli(c.args, c.input);
        EXPECT_EQ(r.rc, c.rc) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << c.args.join(' ').toStdString();
    }
    // Every declaration of the shipped catalogue reads without a warning.
    EXPECT_EQ(Cli({ "check", scripts + "cleanup-script.pas" }).err, "");
}

TEST(ScriptCli, HelpVersionAndALostOutput)
{
    const CliRun overview = Cli({ "--help" });
    EXPECT_EQ(overview.rc, 0);
    for (const char* command : { "check", "call", "translate", "pack", "unpack" })
        EXPECT_TRUE(overview.out.contains(QString::fromLatin1(command))) << command;
    const CliRun packHelp = Cli({ "pack", "--help" });
    EXPECT_EQ(packHelp.rc, 0);
    EXPECT_TRUE(packHelp.out.contains("--min-version")) << packHelp.out.toStdString();
    EXPECT_TRUE(Cli({ "--version" }).out.startsWith("qor-script "));

    // On Linux each write to this device fails as if the disk were full. Unbuffered makes the
    // write itself report that, not a later flush.
    QFile full("/dev/full");
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QBuffer err;
    err.open(QIODevice::WriteOnly);
    CommandStreams streams(nullptr, &full, &err);
    EXPECT_EQ(runScriptCli({ "translate", "--lang", "EN", "$QOR1248" }, streams,
                  QDir(kBuildData).absoluteFilePath(QStringLiteral("../cli"))),
        2);
    EXPECT_TRUE(err.data().contains("qor-script: cannot write standard output")) << err.data().constData();
}

// The catalogue unpacker reads with one cursor and refuses what the editor's
// loader refuses.
TEST(ScriptCli, UnpackCatalogueRefusesWhatTheEditorRefuses)
{
    QTemporaryDir dir;
    CatalogueSource::Record group;
    group.type = 1;
    group.group.groupId = 1;
    group.group.name = QStringLiteral("Files");
    CatalogueSource::Record first;
    first.command.number = 1;
    first.command.groupId = 1;
    first.command.name = QStringLiteral("abc");
    first.command.declaration = QStringLiteral("procedure abc;");
    // The type is not set for the two commands, so they rely on a new Record being a command by
    // default. The copy keeps the group number the same.
    CatalogueSource::Record second = first;
    second.command.number = 2;
    second.command.name = QStringLiteral("xyz");
    second.command.declaration = QStringLiteral("procedure xyz;");
    QByteArray body;
    QStringList errors;
    ASSERT_TRUE(CatalogueSource::WriteRecords({ group, first, second }, body, errors));
    // The defaults make a valid image, so each refused row below differs from it in one respect,
    // and the expected error names that one.
    auto image = [](const QByteArray& records, qint32 count, double minVersion = 4.0, QByteArray signature = "QOR") {
        DataFile::EncodeOptions o;
        o.signature = signature;
        o.minVersion = minVersion;
        o.recordCount = count;
        return DataFile::EncodeDataFile(records, DataFile::kKindCatalogue, o);
    };
    QByteArray undefinedByte = body;
    // Windows-1251 leaves 0x98 undefined. Three bytes replace three, so the length fields still
    // fit and this byte is the only fault. The literal is split because c would be read as a hex
    // digit of the escape.
    undefinedByte.replace("abc",
        "a\x98"
        "c");

    // Records are counted from 1 and the group is the first, so abc is in record 2. With a count
    // of 4 the three real records are read and printed before the missing fourth is reported.
    const struct {
        const char* what;
        QByteArray file;
        const char* error;
    } refused[] = {
        { "a byte undefined in Windows-1251", image(undefinedByte, 3), "record 2 of 3 is damaged or missing" },
        { "a negative record count", image(body, -3), "the file declares -3 records" },
        { "no records", image(body, 0), "the file declares 0 records" },
        { "a wrong signature", image(body, 3, 4.0, "QOX"), "wrong signature" },
        { "a newer editor needed", image(body, 3, 9.5), "needs a newer editor" },
        { "a body shorter than its count", image(body, 4), "record 4 of 4 is damaged or missing" },
    };
    for (const auto& c : refused) {
        const CliRun r = Cli({ "unpack", "catalogue", writeFile(dir, "c.qor", c.file) });
        EXPECT_EQ(r.rc, 2) << c.what;
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.error))) << c.what << ": " << r.err.toStdString();
        // What was read before the fault is printed; nothing after it.
        EXPECT_EQ(r.out.contains("xyz"), QByteArray(c.what).startsWith("a body shorter")) << c.what;
    }
    // A language file is held to the same checks.
    DataFile::EncodeOptions lang;
    lang.signature = "QOX";
    // An empty body is enough here, since the signature is refused before any record is read.
    const CliRun wrongLang = Cli(
        { "unpack", "lang", writeFile(dir, "l.qor", DataFile::EncodeDataFile({}, DataFile::kKindLanguage, lang)) });
    EXPECT_EQ(wrongLang.rc, 2);
    EXPECT_TRUE(wrongLang.err.contains("wrong signature")) << wrongLang.err.toStdString();
    lang.signature = "QOR";
    lang.minVersion = 9.5;
    const CliRun newerLang = Cli(
        { "unpack", "lang", writeFile(dir, "l.qor", DataFile::EncodeDataFile({}, DataFile::kKindLanguage, lang)) });
    EXPECT_EQ(newerLang.rc, 2);
    EXPECT_TRUE(newerLang.err.contains("needs a newer editor")) << newerLang.err.toStdString();

    const CliRun good = Cli({ "unpack", "catalogue", writeFile(dir, "c.qor", image(body, 3)) });
    EXPECT_EQ(good.rc, 0) << good.err.toStdString();
    EXPECT_TRUE(good.out.indexOf("abc") < good.out.indexOf("xyz")) << good.out.toStdString();

    // Many one-byte records: one pass over the body, every record printed.
    const int count = 200000;
    // Type 7 is neither group nor command, and such a record is its type byte alone; the tool
    // prints it and goes on. Starting again from the first record each time would take about 20
    // thousand million steps, half of 200000 squared.
    const CliRun many
        = Cli({ "unpack", "catalogue", writeFile(dir, "c.qor", image(QByteArray(count, '\x07'), count)) });
    EXPECT_EQ(many.rc, 0) << many.err.toStdString();
    EXPECT_EQ(many.out.count("record 7"), count);
}
