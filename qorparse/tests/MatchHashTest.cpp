/*
 * Checks the reading of a record's file and hash, the list of remote hashes, the path heuristics
 * and the list of recent files. Each test has a session of its own, and its calls build on one
 * another: flags, settings and list entries left by one call decide what the next should give.
 * Reordering calls inside a test therefore changes the expected values.
 */
#include "TestSupport.h"

#include "qorparse/match/PassError.h"
#include "qorparse/passes/HashHeuristics.h"
#include "qorparse/passes/RecordUnderTest.h"

#include <gtest/gtest.h>

namespace {

TEST(MatchHash, GetNameFileMD5ReadsOnlyExaminedRecordsAndNeverInherits)
{
    TestApp app;
    auto s = app.session();
    loadReport(*s,
        reportXml(QStringLiteral("<PROCESS>"
                                 "<ITEM File=\"%WINDIR%\\A.exe\" CheckResult=\"-1\" MD5=\"ABC\" Is64=\"1\"/>"
                                 "<ITEM File=\"c:\\b.exe\" CheckResult=\"-1\"/>"
                                 "<ITEM File=\"c:\\c.exe\" CheckResult=\"0\" MD5=\"DEF\"/>"
                                 "<ITEM File=\"\" CheckResult=\"-1\" MD5=\"DEF\"/>"
                                 "<ITEM File=\"c:\\d.exe\" CheckResult=\"3\" MD5=\"DEF\"/>"
                                 "<ITEM File=\"c:\\e.exe\"/>"
                                 "</PROCESS>")),
        QStringLiteral("PROCESS"));
    // One object serves all the calls, so a value left over from an earlier record would show up.
    // Record 1 has no MD5 and must not keep "ABC" from record 0.
    RecordUnderTest r;
    ASSERT_TRUE(GetNameFileMD5(*s, 0, r));
    EXPECT_EQ(r.file, s->WinDir + QStringLiteral("a.exe"));
    EXPECT_EQ(r.lowerFile, r.file.toLower());
    EXPECT_EQ(r.md5, QStringLiteral("ABC"));
    EXPECT_EQ(r.is64, QStringLiteral("1"));
    EXPECT_TRUE(s->ItemUnverifiedRead);
    EXPECT_FALSE(s->ItemResult3Read);

    ASSERT_TRUE(GetNameFileMD5(*s, 1, r));
    EXPECT_EQ(r.file, QStringLiteral("c:\\b.exe"));
    EXPECT_TRUE(r.md5.isEmpty());
    EXPECT_TRUE(r.is64.isEmpty());

    // Refused are a CheckResult of 0, an empty file name, a missing CheckResult and an index past
    // the six items. A refusal leaves the object as it was, so it still holds record 1.
    EXPECT_FALSE(GetNameFileMD5(*s, 2, r));
    EXPECT_FALSE(GetNameFileMD5(*s, 3, r));
    EXPECT_FALSE(GetNameFileMD5(*s, 5, r));
    EXPECT_FALSE(GetNameFileMD5(*s, 99, r));
    EXPECT_EQ(r.file, QStringLiteral("c:\\b.exe"));

    // Earlier reads set this flag, so it is cleared by hand to show that a CheckResult of 3 sets
    // only its own flag. The hash of such a record is not taken, although the item has one.
    s->ItemUnverifiedRead = false;
    ASSERT_TRUE(GetNameFileMD5(*s, 4, r));
    EXPECT_EQ(r.file, QStringLiteral("c:\\d.exe"));
    EXPECT_EQ(r.node.text("File"), QStringLiteral("c:\\d.exe"));
    EXPECT_TRUE(r.md5.isEmpty());
    EXPECT_TRUE(s->ItemResult3Read);
    EXPECT_FALSE(s->ItemUnverifiedRead);
}

// Case does not make a hash different: the first spelling stays and "ABC" is dropped. An empty
// hash adds nothing.
TEST(MatchHash, RemoteMd5ListKeepsOneOfEach)
{
    AnalysisSession s(QStringLiteral("/tmp"));
    AddListOfRemoteMD5(s, QStringLiteral("abc"));
    AddListOfRemoteMD5(s, QStringLiteral("ABC"));
    AddListOfRemoteMD5(s, QString());
    EXPECT_EQ(s.RemoteMd5List.lines(), QStringList { "abc" });
}

TEST(MatchHash, HeuristicFoldersAndNames)
{
    TestApp app;
    auto s = app.session();
    loadReport(*s, reportXml(QString()));
    // Neighbouring rows mark the edge of a rule. A file directly in the All Users folder fires,
    // one in a subfolder does not. "1234", "-12", "$1F" and "0x1f" count as numeric names for
    // .exe, but 99999999999, which exceeds 32 bits, does not. One-letter names fire as .dll but
    // not as .lnk.
    const struct {
        const char* file;
        bool fires;
    } cases[] = {
        { "c:\\documents and settings\\all users\\xy.exe", true },
        { "c:\\documents and settings\\all users\\sub\\xy.exe", false },
        { "c:\\windows\\sub\\x.exe", true },
        { "C:\\Documents and Settings\\User\\Application Data\\xy.dll", true },
        { "C:\\Documents and Settings\\User\\Application Data\\Microsoft\\xy.dll", true },
        { "c:\\documents and settings\\user\\главное меню\\программы\\автозагрузка\\xy.exe", true },
        { "C:\\Documents and Settings\\User\\xy.exe", true },
        { "c:\\programdata\\xy.exe", true },
        { "c:\\programdata\\xy", false },
        { "c:\\programdata\\xy.lnk", false },
        { "c:\\windows\\1234.exe", true },
        { "c:\\windows\\-12.exe", true },
        { "c:\\windows\\$1F.exe", true },
        { "c:\\windows\\0x1f.exe", true },
        { "c:\\windows\\1234.dll", false },
        { "c:\\windows\\99999999999.exe", false },
        { "c:\\windows\\12a.exe", false },
        { "c:\\windows\\a.dll", true },
        { "c:\\windows\\a.lnk", false },
        { "c:\\windows\\ab.exe", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(bHeuristic(*s, QString::fromUtf8(c.file)), c.fires) << c.file;
    // Leading and doubled backslashes must not leave empty parts in the list.
    bHeuristic(*s, QStringLiteral("\\\\c:\\a\\\\b.exe"));
    EXPECT_EQ(s->PathParts.lines(), QStringList({ "c:", "a", "b.exe" }));
    // A path met again in another case gives its own components.
    bHeuristic(*s, QStringLiteral("C:\\A\\B.exe"));
    EXPECT_EQ(s->PathParts.lines(), QStringList({ "C:", "A", "B.exe" }));
    bHeuristic(*s, QStringLiteral("c:\\a\\b.exe"));
    EXPECT_EQ(s->PathParts.lines(), QStringList({ "c:", "a", "b.exe" }));
    // A profile folder changed between tests counts at once.
    const QString file = QStringLiteral("c:\\profiles\\other\\xy.exe");
    // The folder differs from the path in case and must still match. "xy" is neither numeric nor a
    // single letter, so only the folder can make the file fire.
    s->ProfileDir = QStringLiteral("C:\\Profiles\\Other");
    EXPECT_TRUE(bHeuristic(*s, file));
    s->ProfileDir = QStringLiteral("C:\\Profiles\\Third");
    EXPECT_FALSE(bHeuristic(*s, file));
}

TEST(MatchHash, RecentFilesWithinTheDayCount)
{
    TestApp app;
    auto s = app.session();
    loadReport(*s, reportXml(QString())); // scanned 15.03.2012 10:20:30
    // From 14.02.2012 to 15.03.2012 is 30 calendar days, since February has 29 that year; 13.02 is
    // 31 days back and falls outside. A date after the scan is accepted.
    SearchCreateToNMounth(*s, QStringLiteral("14.02.2012 23:59"), QStringLiteral("c:\\thirty.exe"));
    SearchCreateToNMounth(*s, QStringLiteral("13.02.2012"), QStringLiteral("c:\\thirty-one.exe"));
    SearchCreateToNMounth(*s, QStringLiteral("01.01.2013"), QStringLiteral("c:\\future.exe"));
    // The same path in another case is not added twice, and a flagged path is left out whatever
    // its case.
    SearchCreateToNMounth(*s, QStringLiteral("01.03.2012"), QStringLiteral("C:\\THIRTY.EXE"));
    s->FlaggedFiles.add(QStringLiteral("c:\\flagged.exe"));
    SearchCreateToNMounth(*s, QStringLiteral("01.03.2012"), QStringLiteral("c:\\Flagged.exe"));
    SearchCreateToNMounth(*s, QStringLiteral("01.03.2012"), QStringLiteral("c:\\Bob' + Chr(39) + 's.exe"));
    EXPECT_EQ(
        s->RecentFiles.lines(), QStringList({ "c:\\thirty.exe", "c:\\future.exe", "c:\\Bob' + Chr(39) + 's.exe" }));
    EXPECT_THROW(SearchCreateToNMounth(*s, QStringLiteral("2012-03-01"), QStringLiteral("c:\\x.exe")), PassError);

    // The wider limit lets in the file refused before, as the fourth entry.
    s->DayCount = 60;
    SearchCreateToNMounth(*s, QStringLiteral("13.02.2012"), QStringLiteral("c:\\thirty-one.exe"));
    EXPECT_EQ(s->RecentFiles.count(), 4);
    // With the search off, an unreadable date does not throw, so the switch has to be tested
    // before the date is parsed.
    s->SearchRecentFiles = false;
    SearchCreateToNMounth(*s, QStringLiteral("not a date"), QStringLiteral("c:\\y.exe"));
    EXPECT_EQ(s->RecentFiles.count(), 4);
}

} // namespace
