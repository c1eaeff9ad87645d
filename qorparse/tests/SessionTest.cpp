/*
 * Checks the state a run works on: the session's named lists, default options, captions and texts,
 * how the bases are read into it at start-up, and what ClearList and CustomInit reset. It also
 * checks the line rules of StringList and how such a list enters the findings pane. Named lists
 * are reached through a table of name, member pointer and cleared flag, so a list added to that
 * table is tested without a change here.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(AnalysisSession, HasItsNamedListsWithDistinctNames)
{
    // The run's lists and the bases share one name space (the JSON document
    // and the list tables key on it): no name may stand twice.
    const auto& lists = AnalysisSession::namedLists();
    const auto& bases = KnowledgeBase::namedLists();
    QSet<QString> names;
    for (const auto& l : lists)
        names.insert(QLatin1String(l.name));
    for (const auto& l : bases)
        names.insert(QLatin1String(l.name));
    // Two empty tables would pass the sum below as 0 == 0, hence these checks. The set drops
    // repeated names, so its size equals the sum only if no name stands twice.
    EXPECT_FALSE(lists.empty());
    EXPECT_FALSE(bases.empty());
    EXPECT_EQ(names.size(), qsizetype(lists.size() + bases.size()));
}

TEST(AnalysisSession, StartUpWithoutBasesKeepsCaptionsAndDefaultTexts)
{
    TestApp app;
    auto s = app.session();
    // Without a base the caption carries no number, unlike "Malware: 4" for a loaded one.
    EXPECT_EQ(s->Panes.status[6], "Malware:");
    EXPECT_EQ(s->Panes.status[7], "Hash:");
    EXPECT_EQ(s->Panes.status[8], "Service:");
    EXPECT_EQ(s->FileInfectionText, "<<< Заражение файловым вирусом!");
    EXPECT_EQ(s->KidoInfectionText, "<<< Заражение Kido или TDSS!");
    EXPECT_EQ(s->LinkInfectionText, "<<< Заражение LNK!");
    EXPECT_EQ(s->CurrentQorVersion, "4.43");
    EXPECT_TRUE(s->SearchMd5 && s->SearchRecentFiles && s->SearchTempServices);
}

TEST(AnalysisSession, LoadsBasesWithTheirRulesAndCounts)
{
    TestApp app;
    app.writeBase("Malware.txt", "E#.SCR\n\\Windows\\Bad.exe\n\nlast");
    app.writeBase("HashBase.txt", "ABCDEF0123456789ABCDEF0123456789\r\n");
    app.writeBase("BlackService.txt", "[Службы Файловых вирусов]\r\n\r\n[Обычные вредные службы]\r\n");
    app.writeBase("IgnoreFiles.txt", "\\Program Files\\Ок\\");
    // Recommendations in the ANSI code page, as the base manager writes it.
    QByteArray ini = "[QORVERSION]\r\nCurrentQORVer=4.50\r\n[FileInfection]\r\nText=";
    // These bytes are not valid UTF-8, so the text comes out right only if the code page is
    // recognised.
    ini += QByteArray::fromHex("c7e0f0e0e6e5ede8e5"); // "Заражение" in Windows-1251
    app.writeFile("Base/Recommendations.txt", ini);
    auto s = app.session();

    EXPECT_EQ(s->Bases->MalwareBase.count(), 4); // the empty line counts
    EXPECT_EQ(s->Bases->MalwareBase[0], "E#.SCR"); // as read
    EXPECT_EQ(s->Bases->HashBase[0], "abcdef0123456789abcdef0123456789");
    EXPECT_TRUE(s->Bases->HashBase.contains("ABCDEF0123456789ABCDEF0123456789"));
    EXPECT_EQ(s->Bases->IgnoreFilesBase[0], "\\program files\\ок\\");
    EXPECT_EQ(s->Panes.status[6], "Malware: 4");
    EXPECT_EQ(s->Panes.status[7], "Hash: 1");
    // The two headings and the blank line between them are not counted as services.
    EXPECT_EQ(s->Panes.status[8], "Service: 0");
    EXPECT_EQ(s->CurrentQorVersion, "4.50");
    EXPECT_EQ(s->FileInfectionText, "Заражение");
    // The file has no section for this text, so the default stays.
    EXPECT_EQ(s->KidoInfectionText, "<<< Заражение Kido или TDSS!");
}

TEST(AnalysisSession, ClearListEmptiesPerRunListsOnly)
{
    TestApp app;
    app.writeBase("Malware.txt", "x");
    auto s = app.session();
    // Each list gets an item, including those that are not cleared: they must still hold it
    // afterwards, which the comparison with l.cleared checks.
    for (const auto& l : AnalysisSession::namedLists())
        ((*s).*l.list).add("item");
    s->Panes.script.append("line");
    s->Panes.addFinding("finding");
    s->Panes.log.append("log stays");
    s->PrivateBuild = true;
    s->QorVersionCurrent = false;
    s->ScriptWritten = true;

    s->ClearList();
    s->CustomInit();
    for (const auto& l : AnalysisSession::namedLists())
        EXPECT_EQ(((*s).*l.list).isEmpty(), l.cleared) << l.name;
    EXPECT_TRUE(s->Panes.script.isEmpty());
    EXPECT_TRUE(s->Panes.findings.isEmpty());
    EXPECT_FALSE(s->PrivateBuild);
    EXPECT_TRUE(s->QorVersionCurrent);
    EXPECT_FALSE(s->ScriptWritten);
}

TEST(StringList, LooksUpWholeLinesIgnoringCaseAndKeepsFirstMatch)
{
    StringList l;
    // The filler puts the two equal paths at 20 and 21, and the look-up must give the first.
    for (int i = 0; i < 20; ++i)
        l.add(QString::number(i));
    l.add("C:\\Windows\\ФАЙЛ.exe");
    l.add("c:\\windows\\файл.exe");
    EXPECT_EQ(l.indexOf("C:\\WINDOWS\\файл.EXE"), 20);
    EXPECT_EQ(l.indexOf("c:\\windows"), -1);
    l.removeAt(0);
    EXPECT_EQ(l.indexOf("c:\\windows\\файл.exe"), 19);
    // CRLF, LF and a lone CR each end a line, and the last break adds no empty item. text() writes
    // CRLF after every line.
    l.setText("a\r\nb\nc\rd\r\n");
    EXPECT_EQ(l.lines(), QStringList({ "a", "b", "c", "d" }));
    EXPECT_EQ(l.text(), "a\r\nb\r\nc\r\nd\r\n");
}

// A list goes into the findings pane line by line as its joined text would:
// an item holding line breaks of any kind is several lines, an empty one is
// an empty line.
TEST(Session, AListEntersTheFindingsPaneAsItsTextWould)
{
    const StringList list(QStringList { "plain", "", "two\r\nlines", "cr\rlf\nmixed", "ends\r", "\n", "last" });
    PanesModel byText, byLines;
    byText.addFindingText(list.text(), PaneColor::Red);
    byLines.addFindingLines(list, PaneColor::Red);
    // The sizes must agree before the loop, which indexes both panes by the size of one.
    ASSERT_EQ(byLines.findings.size(), byText.findings.size());
    for (qsizetype i = 0; i < byText.findings.size(); ++i) {
        EXPECT_EQ(byLines.findings[i].text, byText.findings[i].text) << i;
        EXPECT_EQ(byLines.findings[i].color, byText.findings[i].color) << i;
    }
}
