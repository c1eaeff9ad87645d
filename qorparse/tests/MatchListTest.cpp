#include "TestSupport.h"

#include "qorparse/match/MatchIndex.h"
#include "qorparse/match/MatchRules.h"
#include "qorparse/match/PassError.h"
#include "qorparse/match/TextTests.h"
#include "qorparse/passes/ListMatchers.h"

#include <gtest/gtest.h>

namespace {

class MatchList : public ::testing::Test {
protected:
    std::unique_ptr<AnalysisSession> start(const char* base, const char* content)
    {
        app.writeBase(QLatin1String(base), QString::fromUtf8(content));
        auto s = app.session();
        s->WinDir = QStringLiteral("C:\\WINDOWS\\");
        return s;
    }
    TestApp app;
};

struct MalwareCase {
    const char* file;
    bool found;
    const char* log; // expected analysis log line when found
};

TEST_F(MatchList, MalwareLineKindsAndBoundary)
{
    auto s = start("Malware.txt",
        "svchost32.exe\r\n"
        "\r\n"
        "E#.PIF\r\n"
        "d#\\badfolder\\\r\n"
        "DM#program files\r\n"
        "regexp#\\\\temp\\\\[0-9]+\\.exe$\r\n"
        "regexp#zzz\\d+e#.scr\r\n"
        "\\Вирус\\\r\n");
    const MalwareCase cases[] = {
        { "c:\\windows\\svchost32.exe", true, "[Malware]-[svchost32.exe] - c:\\windows\\svchost32.exe" },
        { "c:\\windows\\xsvchost32.exe", false, "" },
        { "SVCHOST32.EXE", true, "[Malware]-[svchost32.exe] - SVCHOST32.EXE" },
        { "c:\\a\\Game.Pif", true, "[Malware]-[.pif] - c:\\a\\Game.Pif" },
        { "c:\\a.pif\\game", false, "" },
        { "c:\\Program Files\\BadFolder\\x.exe", true,
            "[Malware]-[\\badfolder\\] - c:\\Program Files\\BadFolder\\x.exe" },
        { "c:\\program files\\app\\sub\\a.exe", true,
            "[Malware]-[program files] - c:\\program files\\app\\sub\\a.exe" },
        { "C:\\WINDOWS\\Temp\\123.exe", true, "[Malware]-[\\\\temp\\\\[0-9]+\\.exe$] - C:\\WINDOWS\\Temp\\123.exe" },
        // The pattern does not match, the same line is tried as an extension.
        { "c:\\x\\a.scr", false, "" },
        { "c:\\x\\y\\regexp#zzz\\d+e#.scr", false, "" },
        { "c:\\Мои\\ВИРУС\\a.exe", true, "[Malware]-[\\вирус\\] - c:\\Мои\\ВИРУС\\a.exe" },
        { "c:\\clean\\file.exe", false, "" },
    };
    for (const MalwareCase& c : cases) {
        s->AnalysisLog.clear();
        const QString file = QString::fromUtf8(c.file);
        EXPECT_EQ(bSearchMalware(*s, file), c.found) << c.file;
        if (c.found)
            EXPECT_EQ(s->AnalysisLog.lines(), QStringList { QString::fromUtf8(c.log) }) << c.file;
        else
            EXPECT_TRUE(s->AnalysisLog.isEmpty()) << c.file;
    }
    EXPECT_EQ(s->FoldersToDelete.lines(), QStringList({ "c:\\Program Files\\BadFolder", "c:\\program files\\app\\" }));
}

TEST_F(MatchList, MalwareMarkersAreCutFromTheLineStartWhereverTheyStand)
{
    // "e#" inside a pattern that does not match makes the line an extension
    // line: everything after its first two characters.
    auto s = start("Malware.txt", "regexp#nomatche#\r\n");
    EXPECT_FALSE(bSearchMalware(*s, QStringLiteral("c:\\a.exe")));
    auto t = start("Malware.txt", "zz.d#\\evil\\\r\n");
    EXPECT_FALSE(bSearchMalware(*t, QStringLiteral("c:\\evil\\a.exe")));
    EXPECT_TRUE(bSearchMalware(*t, QStringLiteral("c:\\x\\.d#\\evil\\a.exe")));
}

TEST_F(MatchList, MalwareScheduledFoldersAreNotRepeatedAndNeverEmpty)
{
    auto s = start("Malware.txt", "d#\\bad\\\r\ndm#lonely\r\n");
    EXPECT_TRUE(bSearchMalware(*s, QStringLiteral("c:\\bad\\a.exe")));
    EXPECT_TRUE(bSearchMalware(*s, QStringLiteral("C:\\BAD\\b.exe")));
    EXPECT_TRUE(bSearchMalware(*s, QStringLiteral("c:\\x\\lonely")));
    EXPECT_EQ(s->FoldersToDelete.lines(), QStringList { "c:\\bad" });
}

TEST_F(MatchList, InvalidPatternEndsTheSearchWhereItIsMetNamingTheLine)
{
    auto s = start("Malware.txt", "first.exe\r\nsecond.exe\r\nregexp#([a-z\r\nlast.exe\r\n");
    EXPECT_TRUE(bSearchMalware(*s, QStringLiteral("c:\\first.exe")));
    try {
        bSearchMalware(*s, QStringLiteral("c:\\last.exe"));
        FAIL() << "no error";
    }
    catch (const PassError& e) {
        EXPECT_TRUE(e.reason().startsWith(QStringLiteral("Malware.txt line 3: invalid regular expression '([a-z'")))
            << e.reason().toStdString();
    }
    auto t = start("IgnoreFiles.txt", "keep\r\nregexp#)\r\n");
    EXPECT_FALSE(bSearchIgnoreFile(*t, QStringLiteral("c:\\KEEP.exe")));
    EXPECT_THROW(bSearchIgnoreFile(*t, QStringLiteral("c:\\a.exe")), PassError);
}

TEST_F(MatchList, IgnoreFileFragmentsAndPatterns)
{
    auto s = start("IgnoreFiles.txt", "REGEXP#\\\\temp\\\\.*\\.tmp\r\n\\Program Files\\Good\\\r\n\r\n");
    EXPECT_FALSE(bSearchIgnoreFile(*s, QStringLiteral("c:\\windows\\temp\\a.tmp")));
    EXPECT_FALSE(bSearchIgnoreFile(*s, QStringLiteral("C:\\PROGRAM FILES\\GOOD\\a.exe")));
    EXPECT_TRUE(bSearchIgnoreFile(*s, QStringLiteral("c:\\windows\\temp\\a.exe")));
    EXPECT_TRUE(s->AnalysisLog.isEmpty());
}

TEST_F(MatchList, CmdLineRangesOfTheBase)
{
    auto s
        = start("CmdLineBase.txt", "[Process List]\r\n-bad-proc\r\nSPACER-NOT-READ\r\n[Task Sheduler]\r\nEvil.JS\r\n");
    const QString f = QStringLiteral("c:\\a.exe");
    EXPECT_TRUE(bSearchOnCmdLine(*s, f, QStringLiteral("A.EXE -BAD-PROC"), QStringLiteral("PROCESS")));
    EXPECT_EQ(s->AnalysisLog.lines(), QStringList { "[BlackCMDLine] c:\\a.exe = '-bad-proc'" });
    EXPECT_FALSE(bSearchOnCmdLine(*s, f, QStringLiteral("a.exe spacer-not-read"), QStringLiteral("PROCESS")));
    EXPECT_FALSE(bSearchOnCmdLine(*s, f, QStringLiteral("a.exe evil.js"), QStringLiteral("PROCESS")));
    EXPECT_TRUE(bSearchOnCmdLine(*s, f, QStringLiteral("wscript evil.js"), QStringLiteral("TASKSHEDULER")));
    EXPECT_FALSE(bSearchOnCmdLine(*s, f, QStringLiteral("a -bad-proc"), QStringLiteral("TASKSHEDULER")));
    s->AnalysisLog.clear();
    EXPECT_FALSE(bSearchOnCmdLine(*s, f, QString(), QStringLiteral("PROCESS")));
    EXPECT_TRUE(s->AnalysisLog.isEmpty());

    // Without the task header the process group runs to the end and there is
    // no task group; without the process header it starts at the first line.
    auto t = start("CmdLineBase.txt", "-first\r\n-second\r\n");
    EXPECT_TRUE(bSearchOnCmdLine(*t, f, QStringLiteral("x -second"), QStringLiteral("PROCESS")));
    EXPECT_FALSE(bSearchOnCmdLine(*t, f, QStringLiteral("x -first"), QStringLiteral("TASKSHEDULER")));
}

// Records of one section with the attributes the system file check reads.
QByteArray systemFileReport(const QString& section)
{
    return reportXml(QStringLiteral("<") + section
        + QStringLiteral(
            ">"
            "<ITEM File=\"c:\\windows\\system32\\svchost.exe\" CreateDate=\"01.02.2010 10:00\" ChangeDate=\"01.02.2010 "
            "10:00:00\"/>"
            "<ITEM File=\"c:\\windows\\system32\\svchost.exe\" CreateDate=\"01.02.2010\" ChangeDate=\"05.02.2010\"/>"
            "<ITEM File=\"c:\\windows\\system32\\svchost.exe\" CreateDate=\"01.02.2010\"/>"
            "<ITEM File=\"c:\\windows\\system32\\svchost.exe\" CreateDate=\"01.02.2010\" ChangeDate=\"31.02.2010\"/>"
            "<ITEM File=\"c:\\temp\\x.exe\" LegalCopyright=\"\"/>"
            "</")
        + section + QStringLiteral(">"));
}

TEST_F(MatchList, SystemFileWrongPlacesAndAllowances)
{
    auto s = start("SystemFile.txt",
        "System32\\svchost.exe\r\n"
        "%ProgramFiles%\\Internet Explorer\\iexplore.exe\r\n"
        "explorer.exe\r\n"
        "ctfmon.exe\r\n"
        "system32\\ctfmon.exe\r\n"
        "syswow64\\wow.dll\r\n"
        "system32\\wow.dll\r\n"
        "drivers\\ignored.sys\r\n");
    loadReport(*s, systemFileReport(QStringLiteral("AUTORUN")), QStringLiteral("AUTORUN"));
    const QString autorun = QStringLiteral("AUTORUN");
    const struct {
        const char* file;
        bool found;
    } cases[] = {
        { "c:\\windows\\temp\\svchost.exe", true },
        { "C:\\WINDOWS\\system32\\svchost.exe", false },
        { "c:\\windows\\temp\\xsvchost.exe", false },
        { "c:\\program files\\internet explorer\\iexplore.exe", false },
        { "c:\\program files\\other\\iexplore.exe", true },
        { "d:\\games\\iexplore.exe", true },
        { "c:\\windows\\explorer.exe", false },
        { "c:\\temp\\Explorer.exe", true },
        // Listed under system32 as well: tolerated there.
        { "c:\\windows\\system32\\ctfmon.exe", false },
        // Listed under syswow64 too: tolerated in another system folder.
        { "c:\\windows\\system32\\wow.dll", false },
        { "c:\\temp\\ignored.sys", false },
        { "explorer.exe", false },
    };
    for (const auto& c : cases) {
        s->AnalysisLog.clear();
        const QString file = QString::fromUtf8(c.file);
        EXPECT_EQ(bSearchSystemFile(*s, file, QString(), autorun, 0), c.found) << c.file;
        EXPECT_EQ(
            s->AnalysisLog.lines(), c.found ? QStringList { QStringLiteral("[SystemFile] ") + file } : QStringList())
            << c.file;
    }
    s->FlaggedFiles.add(QStringLiteral("C:\\TEMP\\EXPLORER.EXE"));
    EXPECT_FALSE(bSearchSystemFile(*s, QStringLiteral("c:\\temp\\Explorer.exe"), QString(), autorun, 0));
}

TEST_F(MatchList, SystemFileDatesOfFilesInTheirPlace)
{
    auto s = start("SystemFile.txt", "system32\\svchost.exe\r\n");
    loadReport(*s, systemFileReport(QStringLiteral("PROCESS")), QStringLiteral("PROCESS"));
    const QString file = QStringLiteral("c:\\windows\\system32\\svchost.exe");
    const QString process = QStringLiteral("PROCESS");
    EXPECT_FALSE(bSearchSystemFile(*s, file, QString(), process, 0)); // same moment, written two ways
    EXPECT_FALSE(bSearchSystemFile(*s, file, QString(), process, 2)); // one date only
    EXPECT_TRUE(s->SystemFileDateMismatch.isEmpty());
    EXPECT_FALSE(bSearchSystemFile(*s, file, QString(), process, 1));
    EXPECT_FALSE(bSearchSystemFile(*s, file, QString(), QStringLiteral("DLL"), 1));
    EXPECT_EQ(s->SystemFileDateMismatch.lines(), QStringList { file });
    EXPECT_THROW(bSearchSystemFile(*s, file, QString(), process, 3), PassError);
}

TEST_F(MatchList, SystemFileCopyrightAndServiceStream)
{
    auto s = start("SystemFile.txt", "ctfmon.exe\r\nlsass.exe\r\n");
    loadReport(*s, systemFileReport(QStringLiteral("SERVICE")), QStringLiteral("SERVICE"));
    const QString service = QStringLiteral("SERVICE");
    EXPECT_FALSE(bSearchSystemFile(*s, QStringLiteral("c:\\temp\\Bob' + Chr(39) + 's.exe"), QString(), service, 4));
    EXPECT_EQ(s->NoCopyrightFiles.lines(), QStringList { "c:\\temp\\Bob' + Chr(39) + 's.exe" });
    EXPECT_FALSE(bSearchSystemFile(*s, QStringLiteral("noslash.exe"), QString(), service, 4));
    EXPECT_EQ(s->NoCopyrightFiles.count(), 1);

    // A service in a data stream of a folder starts from the stream's file;
    // the file is then judged as such.
    EXPECT_FALSE(
        bSearchSystemFile(*s, QStringLiteral("c:\\windows\\system32:lsass.exe"), QStringLiteral("Evil"), service, 0));
    EXPECT_EQ(s->RegIntParamWrites.lines(),
        QStringList { "'HKLM', 'SYSTEM\\CurrentControlSet\\Services\\Evil', 'Start', 2" });
    EXPECT_TRUE(bSearchSystemFile(*s, QStringLiteral("c:\\x:\\y\\lsass.exe"), QStringLiteral("Other"), service, 0));
    EXPECT_EQ(s->AnalysisLog.lines().last(), QStringLiteral("[SystemFile] C:\\y\\lsass.exe"));
    // The service's name is report text inside a script string.
    bSearchSystemFile(*s, QStringLiteral("c:\\windows\\system32:lsass.exe"), QStringLiteral("Bob's\tsvc"), service, 0);
    EXPECT_EQ(s->RegIntParamWrites.lines().last(),
        QStringLiteral(
            "'HKLM', 'SYSTEM\\CurrentControlSet\\Services\\Bob' + Chr(39) + 's' + Chr(9) + 'svc', 'Start', 2"));
}

TEST(MatchRules, SystemFilePlaceIsTestedAsIfItWereMade)
{
    // The place a line's file belongs is tested without being made; the
    // answers must be those of the text made from the Windows folder.
    const QString winDir = QStringLiteral("c:\\windows\\");
    const char* lines[] = { "system32\\drivers\\x.sys", "x.exe", "%programfiles%\\app\\a.exe", "other\\y.dll" };
    const char* texts[] = { "c:\\windows\\system32\\drivers\\x.sys", "d:\\c:\\windows\\system32\\drivers\\x.sys",
        "system32\\drivers\\x.sys\\c:\\windows\\system32\\drivers\\x.sys", "c:\\windows\\x.exe", "x.exe",
        "c:\\windowsx.exe", "c:\\windows\\x.exe\\c:\\windows\\x.exe", "c:\\program files\\app\\a.exe",
        "c:\\windows\\other\\y.dll", "", "c:\\windows\\" };
    for (const char* line : lines) {
        const SystemFileLine l { QString::fromUtf8(line) };
        const QString made = l.kind == SystemFileLine::ProgramFiles
            ? l.programFilesPlace
            : (l.kind == SystemFileLine::Other ? QString() : winDir + l.lower);
        for (const char* text : texts) {
            const QString t = QString::fromUtf8(text);
            EXPECT_EQ(l.placeIn(t, winDir), textContains(t, made)) << line << " in " << text;
            EXPECT_EQ(l.isPlace(t, winDir), t == made) << line << " is " << text;
        }
    }
}

TEST(MatchRegExp, SearchesTheCodePageText)
{
    EXPECT_TRUE(bSearchRegExp(QStringLiteral("c:\\temp\\вирус.exe"), QStringLiteral("\\\\[а-я]+\\.exe$")));
    EXPECT_FALSE(bSearchRegExp(QStringLiteral("c:\\temp\\ВИРУС.exe"), QStringLiteral("\\\\[а-я]+\\.exe$")));
    EXPECT_TRUE(bSearchRegExp(QStringLiteral("abc"), QStringLiteral("b")));
    EXPECT_THROW(bSearchRegExp(QStringLiteral("abc"), QStringLiteral("(")), PassError);
}

} // namespace

namespace {

TEST_F(MatchList, BasesLoadedAgainAreHonouredAndEarlierRunsKeepTheirs)
{
    auto s = start("Malware.txt", "first.exe\r\n");
    const QString file = QStringLiteral("c:\\second.exe");
    EXPECT_FALSE(bSearchMalware(*s, file));
    // A base edited after start-up is a new knowledge base; a run that holds
    // the old one goes on seeing the old lines.
    const std::shared_ptr<const KnowledgeBase> before = s->Bases;
    KnowledgeBase edited = *s->Bases;
    edited.MalwareBase.add(QStringLiteral("second.exe"));
    s->Bases = KnowledgeBase::prepare(edited);
    EXPECT_TRUE(bSearchMalware(*s, file));
    EXPECT_EQ(before->MalwareBase.count(), 1);
    EXPECT_EQ(before->index().firstMalwareLine(file).line, -1);
    edited.MalwareBase.set(1, QStringLiteral("third.exe"));
    s->Bases = KnowledgeBase::prepare(edited);
    EXPECT_FALSE(bSearchMalware(*s, file));

    edited.IgnoreFilesBase.add(QStringLiteral("second"));
    edited.SystemFileBase.add(QStringLiteral("second.exe"));
    edited.CmdLineBase.add(QStringLiteral("-evil"));
    s->Bases = KnowledgeBase::prepare(edited);
    EXPECT_FALSE(bSearchIgnoreFile(*s, file));
    EXPECT_TRUE(bSearchSystemFile(*s, file, QString(), QStringLiteral("AUTORUN"), 0));
    EXPECT_TRUE(bSearchOnCmdLine(*s, file, QStringLiteral("x -EVIL"), QStringLiteral("PROCESS")));
}

} // namespace
