#include "qor_se/cli/ScriptCli.h"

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
CliRun Cli(const QStringList& args)
{
    CliRun r{0, {}, {}};
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.rc = runScriptCli(args, out, err, QDir(kBuildData).absoluteFilePath(QStringLiteral("../cli")));
    out.flush();
    err.flush();
    return r;
}

} // namespace

TEST(ScriptCli, CallAndTranslate)
{
    const struct {
        QStringList args;
        int rc;
        QString out;
    } cases[] = {
        {{"call", "quarantinefile"}, 0, "\n QuarantineFile(' ',' ');\n"},
        {{"call", "QuarantineFile"}, 0, "\n QuarantineFile(' ',' ');\n"},
        {{"call", "clearquarantine"}, 0, "\n ClearQuarantine;\n"},
        {{"call", "rebootwindows"}, 0, "\n RebootWindows( );\n"},
        {{"call", "nosuchcommand"}, 1, ""},
        {{"call"}, 2, ""},
        {{"call", "--bogus", "x"}, 2, ""},
        {{"translate", "--lang", "RU", "$QOR1248"}, 0, "Редактор скриптов QOR\n"},
        {{"translate", "--lang", "en", "$QOR1248 [$QOR0012]"}, 0, "QOR Script Editor [[?12?]]\n"},
        {{"translate", "--lang", "EN", "--", "--not an option"}, 0, "--not an option\n"},
        {{"translate", "--lang", "XX", "$QOR1248"}, 2, ""},
        {{"translate", "--base", "/nonexistent", "--lang", "RU", "$QOR1248"}, 2, ""},
        {{"call", "--base", "/nonexistent", "deletefile"}, 2, ""},
        {{"frobnicate"}, 2, ""},
        {{}, 2, ""},
    };
    for (const auto& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.rc, c.rc) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << c.args.join(' ').toStdString();
    }

    const CliRun withComment = Cli({"call", "--comment", "--lang", "EN", "rebootwindows"});
    EXPECT_EQ(withComment.rc, 0);
    EXPECT_TRUE(withComment.out.startsWith("\n //")) << withComment.out.toStdString();
    EXPECT_TRUE(withComment.out.endsWith("\n RebootWindows( );\n")) << withComment.out.toStdString();
}

TEST(ScriptCli, PackUnpackAndDamagedFiles)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("Base");
    ASSERT_EQ(Cli({"pack", "lang", kSource + "/lang_EN.txt", base + "/lang_EN.qor"}).rc, 0);
    ASSERT_EQ(Cli({"pack", "catalogue", kSource + "/vse_ru.txt", base + "/vse_ru.qor"}).rc, 0);
    EXPECT_EQ(Cli({"translate", "--base", base, "--lang", "EN", "$QOR1248"}).out, "QOR Script Editor\n");

    for (const QString kind : {"catalogue", "lang"}) {
        const QString packed = base + (kind == "lang" ? "/lang_EN.qor" : "/vse_ru.qor");
        const CliRun unpacked = Cli({"unpack", kind, packed});
        ASSERT_EQ(unpacked.rc, 0) << unpacked.err.toStdString();
        QFile again(dir.filePath(kind + ".txt"));
        ASSERT_TRUE(again.open(QIODevice::WriteOnly));
        again.write(unpacked.out.toUtf8());
        again.close();
        ASSERT_EQ(Cli({"pack", kind, again.fileName(), dir.filePath(kind + ".qor")}).rc, 0);
        QFile a(packed), b(dir.filePath(kind + ".qor"));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll()) << "unpacking and packing again gives the same " << kind.toStdString();
    }

    QFile bad(dir.filePath("bad.txt"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("1248=ok\n12x=broken\n1249=\n");
    bad.close();
    const CliRun faulty = Cli({"pack", "lang", bad.fileName(), dir.filePath("bad.qor")});
    EXPECT_EQ(faulty.rc, 1);
    EXPECT_TRUE(faulty.err.contains("line 2")) << faulty.err.toStdString();
    EXPECT_TRUE(faulty.err.contains("line 3")) << faulty.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("bad.qor")));

    QFile cat(base + "/vse_ru.qor");
    ASSERT_TRUE(cat.open(QIODevice::ReadWrite));
    cat.seek(40);
    cat.write("xx");
    cat.close();
    const CliRun damaged = Cli({"call", "--base", base, "deletefile"});
    EXPECT_EQ(damaged.rc, 2);
    EXPECT_TRUE(damaged.err.contains("QOR-001 $QOR1109 vse_ru.qor $QOR0721")) << damaged.err.toStdString();
}

#ifndef QORSE_HAVE_CHECK
TEST(ScriptCli, CheckWaitsForTheFrontEnd)
{
    const CliRun r = Cli({"check", "-"});
    EXPECT_EQ(r.rc, 2);
    EXPECT_EQ(r.err, "check: not available\n");
}
#endif
