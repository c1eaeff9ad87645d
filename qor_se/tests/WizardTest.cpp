/*
 * Tests the script wizard's line generator and the template folder functions. The wizard fixture
 * loads a translator and a three-command catalogue from memory, makes the translator current, and
 * compares whole generated scripts. The template fixture works in a temporary directory, where
 * profiles are written, read back, selected and applied. Tests that need neither translator nor
 * folder stand outside the fixtures.
 */
#include "qor_se/catalogue/TVSEData.h"
#include "qor_se/i18n/TTranslate.h"
#include "qor_se/tests/TestFixtures.h"
#include "qor_se/wizards/ScriptWizardLines.h"
#include "qor_se/wizards/TemplateFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Fixtures::Command;
using W = ScriptWizardLines;

namespace {

class ScriptWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(translator.LoadLanguageData(
            Fixtures::LanguageImage({ { 1, QStringLiteral("Reboot") }, { 2, QStringLiteral("Update the bases") } }),
            QStringLiteral("lang_T.qor")));
        // The catalogue holds keys instead of texts, so a current translator is needed for
        // "$QOR0001" to come out as "Reboot".
        TTranslate::setCurrent(&translator);
        // The three commands cover the sources of a comment: RebootWindows has its own,
        // ExecuteAVUpdate has "*" and takes its description instead, and ClearQuarantine has
        // neither.
        ASSERT_TRUE(catalogue.LoadCatalogueData(
            Fixtures::CatalogueImage({
                Command(
                    QStringLiteral("procedure RebootWindows(AForce: boolean);"), QString(), QStringLiteral("$QOR0001")),
                Command(QStringLiteral("procedure ExecuteAVUpdate;"), QStringLiteral("$QOR0002"), QStringLiteral("*")),
                Command(QStringLiteral("procedure ClearQuarantine;")),
            }),
            QStringLiteral("vse_ru.qor")));
    }
    // Clears the current translator before the fixture's members are destroyed.
    void TearDown() override { TTranslate::setCurrent(nullptr); }

    QStringList Generate(std::initializer_list<W::Action> ticked, bool comments)
    {
        W wizard;
        for (W::Action a : ticked)
            wizard.setTicked(a, true);
        wizard.setAddComment(comments);
        // The old line shows that GenerateScript() replaces the list's content instead of
        // appending to it.
        QStringList lines { QStringLiteral("old content") };
        wizard.GenerateScript(lines, catalogue);
        return lines;
    }

    TTranslate translator { QStringLiteral(".") };
    TVSEData catalogue { QStringLiteral(".") };
};

TEST_F(ScriptWizardTest, GeneratedScripts)
{
    EXPECT_EQ(Generate({}, true), (QStringList { QStringLiteral("begin"), QStringLiteral("end.") }));
    EXPECT_EQ(Generate({ W::Reboot }, true),
        (QStringList { QStringLiteral("begin"), QStringLiteral(" // Reboot"), QStringLiteral(" RebootWindows(true);"),
            QStringLiteral("end.") }));
    // Lines come out in the wizard's own order, not in the order of ticking: Reboot is ticked
    // first here but written last.
    EXPECT_EQ(Generate({ W::Reboot, W::AVUpdate, W::ClearQuarantine }, false),
        (QStringList { QStringLiteral("begin"), QStringLiteral(" ClearQuarantine;"),
            QStringLiteral(" ExecuteAVUpdate ;"), QStringLiteral(" RebootWindows(true);"), QStringLiteral("end.") }));
    // "ExecuteAVUpdate ;" is found despite its blank; ClearQuarantine has no comment; SaveLog is no command here.
    EXPECT_EQ(Generate({ W::AVUpdate, W::ClearQuarantine, W::SaveLog }, true),
        (QStringList { QStringLiteral("begin"), QStringLiteral(" ClearQuarantine;"),
            QStringLiteral(" // Update the bases"), QStringLiteral(" ExecuteAVUpdate ;"),
            QStringLiteral(" SaveLog(GetQORDirectory+'qorlog.txt');"), QStringLiteral("end.") }));

    // With everything ticked and comments off, the script has 27 lines, "begin" and "end."
    // included.
    W all;
    for (int a = 0; a < W::ActionCount; ++a)
        all.setTicked(W::Action(a), true);
    all.setAddComment(false);
    QStringList lines;
    all.GenerateScript(lines, catalogue);
    ASSERT_EQ(lines.size(), 27);
    EXPECT_EQ(lines[23], QStringLiteral(" CreateQurantineArchive(GetQORDirectory+'quarantine.zip');"));
}

TEST_F(ScriptWizardTest, CommentForCutsTheLine)
{
    // The command name is cut out of the line before the look-up: leading blanks, the argument
    // list and a trailing comment all go, and case is ignored. A blank line or a word that is not
    // in the catalogue gives an empty comment.
    EXPECT_EQ(W::CommentFor(QStringLiteral("  RebootWindows(true); // now"), catalogue), QStringLiteral("Reboot"));
    EXPECT_EQ(W::CommentFor(QStringLiteral("executeavupdate// x"), catalogue), QStringLiteral("Update the bases"));
    EXPECT_EQ(W::CommentFor(QStringLiteral("   "), catalogue), QString());
    EXPECT_EQ(W::CommentFor(QStringLiteral("begin"), catalogue), QString());
}

// The prompt depends on three things: the action, whether it is being ticked, and whether Reboot
// is ticked already.
TEST(ScriptWizard, RebootPrompt)
{
    EXPECT_TRUE(W::AsksForReboot(W::Rootkit, true, false));
    EXPECT_TRUE(W::AsksForReboot(W::BCActivate, true, false));
    EXPECT_FALSE(W::AsksForReboot(W::Rootkit, true, true)) << "reboot already ticked";
    EXPECT_FALSE(W::AsksForReboot(W::QORGuard, false, false)) << "unticking";
    EXPECT_FALSE(W::AsksForReboot(W::DeleteFile, true, false));
}

class TemplateFolderTest : public ::testing::Test {
protected:
    void Write(const QString& name, const QByteArray& bytes)
    {
        // Opening for writing does not create folders, so the Profile folder must exist by now;
        // the first Read() in the test below creates it. The file is flushed and closed when f
        // goes out of scope.
        QFile f(folder() + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString folder() const { return dir.filePath(QStringLiteral("Profile")); }
    QTemporaryDir dir;
};

TEST_F(TemplateFolderTest, ProfilesAndLastTemplate)
{
    QList<TemplateInfo> list;
    ASSERT_TRUE(TemplateFolder::Read(folder(), QStringLiteral("*.prf"), list));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(QDir(folder()).exists()) << "a missing folder is created";

    Write(QStringLiteral("forum.prf"), "Forum answer\r\nRun this:\r\n$script$\r\nand again $SCRIPT$\r\n");
    Write(QStringLiteral("single.prf"), "Only a title");
    Write(QStringLiteral("empty.prf"), "");
    Write(QStringLiteral("note.txt"), "not a profile\n");
    ASSERT_TRUE(TemplateFolder::Read(folder(), QStringLiteral("*.prf"), list));
    // Four files give two entries: empty.prf has no title, and note.txt does not match the filter.
    ASSERT_EQ(list.size(), 2);
    // The order in which the folder is read is not relied on. With two entries, 1 - forum is the
    // index of the other one.
    const int forum = list[0].title == QLatin1String("Forum answer") ? 0 : 1;
    EXPECT_EQ(list[forum].body, QStringLiteral("Run this:\r\n$script$\r\nand again $SCRIPT$\r\n"));
    EXPECT_EQ(list[1 - forum].body, QString());
    // The script is trimmed before it goes in, and the marker is replaced at both places, whatever
    // its case.
    EXPECT_EQ(TemplateFolder::ApplyProfile(list[forum].body, QStringLiteral("  begin end.\r\n")),
        QStringLiteral("Run this:\r\nbegin end.\r\nand again begin end.\r\n"));

    // File names match regardless of case. An unknown name falls back to the first profile, and an
    // empty list gives -1.
    EXPECT_EQ(TemplateFolder::SelectProfile(list, QStringLiteral("FORUM.PRF")), forum);
    EXPECT_EQ(TemplateFolder::SelectProfile(list, QStringLiteral("gone.prf")), 0);
    EXPECT_EQ(TemplateFolder::SelectProfile({}, QStringLiteral("gone.prf")), -1);

    const QString ini = dir.filePath(QStringLiteral("qor_se.ini"));
    EXPECT_EQ(TemplateFolder::ReadLastTemplate(ini), QString());
    ASSERT_TRUE(TemplateFolder::WriteLastTemplate(ini, QString()));
    // An empty choice reads back as "-", which sets it apart from a missing ini file, where the
    // result is empty.
    EXPECT_EQ(TemplateFolder::ReadLastTemplate(ini), QStringLiteral("-"));
    ASSERT_TRUE(TemplateFolder::WriteLastTemplate(ini, QStringLiteral("Ответ.prf")));
    EXPECT_EQ(TemplateFolder::ReadLastTemplate(ini), QStringLiteral("Ответ.prf"));
}

TEST_F(TemplateFolderTest, TemplatesSortedAndMarker)
{
    const QString templates = dir.filePath(QStringLiteral("Template"));
    QDir().mkpath(templates);
    QList<TemplateInfo> list;
    list.append({ QStringLiteral("b.txt"), QStringLiteral("Same"), QString() });
    list.append({ QStringLiteral("a.txt"), QStringLiteral("Alpha"), QString() });
    list.append({ QStringLiteral("c.txt"), QStringLiteral("same"), QString() });
    // The result holds indices into the unsorted list. "Same" and "same" compare equal, so they
    // keep their order, 0 before 2.
    EXPECT_EQ(TemplateFolder::SortedByTitle(list), (QList<int> { 1, 0, 2 }));

    // The marker turns into one blank and its surroundings stay: two blanks, the marker and two
    // blanks become five blanks. The line end after "end." is trimmed away.
    EXPECT_EQ(TemplateFolder::UseTemplate(QStringLiteral("begin\r\n  |  \r\nend.\r\n")),
        QStringLiteral("begin\r\n     \r\nend."));
    // A marker counts only when it is alone on its line, so the one in "a | b" stays. Of the two
    // lone markers that follow, only the first is replaced.
    EXPECT_EQ(
        TemplateFolder::UseTemplate(QStringLiteral("\r\n a | b\r\n|\r\n|\r\n")), QStringLiteral("a | b\r\n \r\n|"))
        << "trimmed first";
    EXPECT_EQ(TemplateFolder::UseTemplate(QStringLiteral("begin\r\n|\r\n|\r\nend.")),
        QStringLiteral("begin\r\n \r\n|\r\nend."));
}

} // namespace
