/*
 * Checks two passes on reports built by small helpers. SearchSuspFiles flags a file, lists it as
 * suspicious or leaves it alone; SearchWIZARDTSW turns problem codes into repair commands and
 * registry changes. In the helpers a null string leaves an attribute out, while an empty one
 * writes it empty, and the passes are tested on both. The order of records matters for suspicious
 * files, since the MD5 of one flagged file catches copies that come later.
 */
#include "TestSupport.h"

#include "qorparse/match/PassError.h"
#include "qorparse/passes/Passes.h"

#include <gtest/gtest.h>

namespace {

const QString kMd5A = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kMd5B = QStringLiteral("fedcba9876543210fedcba9876543210");

// The texts go into the XML unescaped, so they must not hold &, < or a double quote. An apostrophe
// is fine, as the attributes stand in double quotes.
QString suspRecord(const QString& file, const QString& md5 = QString())
{
    QString r = QStringLiteral("<ITEM File=\"%1\"").arg(file);
    if (!md5.isNull())
        r += QStringLiteral(" MD5=\"%1\"").arg(md5);
    return r + QStringLiteral("/>");
}

QString suspSection(const QStringList& records)
{
    return QStringLiteral("<SuspFiles>") + records.join(QString()) + QStringLiteral("</SuspFiles>");
}

// A null id gives a record without the ID attribute, which ends the pass with an error; an empty
// id gives ID="", which is merely passed over.
QString wizardSection(const QStringList& ids)
{
    QString xml = QStringLiteral("<WIZARD-TSW>");
    for (const QString& id : ids)
        xml += id.isNull() ? QStringLiteral("<ITEM Descr=\"no code\"/>") : QStringLiteral("<ITEM ID=\"%1\"/>").arg(id);
    return xml + QStringLiteral("</WIZARD-TSW>");
}

} // namespace

TEST(SuspFilesPass, IgnoredFileIsNeitherFlaggedNorListedUnlessItsHashIsKnown)
{
    TestApp app;
    // Both files lie in the ignored folder, whose line in the base matches part of their path. The
    // hash test outranks it: bad.exe is flagged, while tool.exe ends up in no list.
    app.writeBase(QStringLiteral("IgnoreFiles.txt"), QStringLiteral("\\program files\\goodsoft\\\n"));
    // Upper case here and lower case in the report show that the case of a hash does not matter.
    // The log quotes it as the report has it.
    app.writeBase(QStringLiteral("HashBase.txt"), kMd5B.toUpper() + QStringLiteral("\n"));
    auto s = app.session();
    loadReport(*s,
        reportXml(suspSection({
            suspRecord(QStringLiteral("C:\\Program Files\\GoodSoft\\tool.exe"), kMd5A),
            suspRecord(QStringLiteral("C:\\Program Files\\GoodSoft\\bad.exe"), kMd5B),
        })));
    SearchSuspFiles(*s);
    EXPECT_EQ(s->FlaggedFiles.lines(), QStringList { QStringLiteral("C:\\Program Files\\GoodSoft\\bad.exe") });
    EXPECT_EQ(s->AnalysisLog.lines(),
        QStringList { QStringLiteral("[HashBase] C:\\Program Files\\GoodSoft\\bad.exe = ") + kMd5B });
    EXPECT_TRUE(s->SuspiciousObjects.isEmpty());
    EXPECT_TRUE(s->RemoteMd5List.isEmpty()) << "a hash-flagged file's MD5 is not remembered";
}

TEST(SuspFilesPass, HeuristicAndBaseHitsAreRememberedAndCatchOtherCopiesByHash)
{
    TestApp app;
    app.writeBase(QStringLiteral("Malware.txt"), QStringLiteral("evilbar.dll\n"));
    auto s = app.session();
    // The first two records must come first: one is caught by its path, the other by the malware
    // base, and their MD5s are remembered. The last two have harmless names and are caught only by
    // those MD5s, copy.exe in spite of its upper-case letters.
    loadReport(*s,
        reportXml(suspSection({
            suspRecord(QStringLiteral("C:\\WINDOWS\\temp\\1234.exe"), kMd5A),
            suspRecord(QStringLiteral("C:\\Program Files\\Bar\\evilbar.dll"), kMd5B),
            suspRecord(QStringLiteral("C:\\Program Files\\Foo\\copy.exe"), kMd5A.toUpper()),
            suspRecord(QStringLiteral("C:\\Program Files\\Foo\\other.exe"), kMd5B),
        })));
    SearchSuspFiles(*s);
    EXPECT_EQ(s->FlaggedFiles.lines(),
        (QStringList {
            QStringLiteral("C:\\WINDOWS\\temp\\1234.exe"),
            QStringLiteral("C:\\Program Files\\Bar\\evilbar.dll"),
            QStringLiteral("C:\\Program Files\\Foo\\copy.exe"),
            QStringLiteral("C:\\Program Files\\Foo\\other.exe"),
        }));
    // Copies caught by MD5 add nothing, so four flagged files leave two entries.
    EXPECT_EQ(s->RemoteMd5List.lines(), (QStringList { kMd5A, kMd5B }));
    EXPECT_EQ(s->AnalysisLog.lines(),
        (QStringList {
            QStringLiteral("[Heuristic] C:\\WINDOWS\\temp\\1234.exe"),
            QStringLiteral("[Malware]-[evilbar.dll] - C:\\Program Files\\Bar\\evilbar.dll"),
            QStringLiteral("[Common MD5] C:\\Program Files\\Foo\\copy.exe = ") + kMd5A.toUpper(),
            QStringLiteral("[Common MD5] C:\\Program Files\\Foo\\other.exe = ") + kMd5B,
        }));
    EXPECT_TRUE(s->SuspiciousObjects.isEmpty());
}

TEST(SuspFilesPass, SurvivorsAreListedOnceAndOnlyWhereNotListedElsewhere)
{
    TestApp app;
    // An empty line in the hash base must not catch files reported without an MD5.
    app.writeBase(QStringLiteral("HashBase.txt"), QStringLiteral("\n") + kMd5B + QStringLiteral("\n"));
    auto s = app.session();
    // foo.exe comes once without an MD5 and once with an empty one, and is listed once. nocopy.exe
    // and flagged.exe are left out because other lists hold them. The record without a File is
    // skipped although its MD5 is in the hash base, and so is the one with an empty File.
    loadReport(*s,
        reportXml(suspSection({
            suspRecord(QStringLiteral("C:\\Program Files\\Foo\\foo.exe")),
            suspRecord(QStringLiteral("C:\\Program Files\\Foo\\foo.exe"), QStringLiteral("")),
            suspRecord(QStringLiteral("C:\\Program Files\\Foo\\nocopy.exe"), kMd5A),
            suspRecord(QStringLiteral("C:\\Program Files\\Foo\\flagged.exe"), kMd5A),
            QStringLiteral("<ITEM MD5=\"%1\"/>").arg(kMd5B),
            suspRecord(QStringLiteral("")),
            suspRecord(QStringLiteral("C:\\Program Files\\Foo\\it's.exe"), kMd5A),
        })));
    s->NoCopyrightFiles.add(QStringLiteral("c:\\program files\\foo\\NOCOPY.exe"));
    s->FlaggedFiles.add(QStringLiteral("C:\\Program Files\\Foo\\flagged.exe"));
    // The position is set to 0 so that it can be compared with the plain record count below.
    s->setProgress(0, 100);
    SearchSuspFiles(*s);
    EXPECT_EQ(s->SuspiciousObjects.lines(),
        (QStringList { QStringLiteral("C:\\Program Files\\Foo\\foo.exe"),
            QStringLiteral("C:\\Program Files\\Foo\\it' + Chr(39) + 's.exe") }));
    EXPECT_EQ(s->FlaggedFiles.count(), 1);
    // it's.exe has the same MD5 as flagged.exe but gives no [Common MD5] line: a file flagged
    // before the pass does not get its MD5 remembered when its record comes up.
    EXPECT_TRUE(s->AnalysisLog.isEmpty());
    EXPECT_EQ(s->Panes.progressPosition, 7) << "one step per record, skipped ones included";
}

TEST(SuspFilesPass, HashLookUpFollowsTheMd5Option)
{
    TestApp app;
    app.writeBase(QStringLiteral("HashBase.txt"), kMd5A + QStringLiteral("\n"));
    auto s = app.session();
    // With the option off a hash from the base catches nothing, and the file is treated as a
    // survivor and listed.
    s->SearchMd5 = false;
    loadReport(*s, reportXml(suspSection({ suspRecord(QStringLiteral("C:\\Program Files\\Foo\\alpha.exe"), kMd5A) })));
    SearchSuspFiles(*s);
    EXPECT_TRUE(s->FlaggedFiles.isEmpty());
    EXPECT_EQ(s->SuspiciousObjects.count(), 1);
}

TEST(WizardPass, ProblemCodesBecomeRepairsAndRegistryFixes)
{
    const QString taskman = QStringLiteral(
        "'HKEY_LOCAL_MACHINE', 'Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon', 'Taskman'");
    // The text stops after the comma, so that each case can add a value name and a number, such as
    // '1201', 3.
    const QString zones
        = QStringLiteral("'HKCU', 'Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Zones\\3\\', ");
    struct Case {
        QStringList ids;
        QStringList repairs;
        QStringList deletes;
        QStringList intWrites;
    };
    // A repair is written once, so codes 1 and 5 give a single ExecuteRepair(01). Registry lines
    // are not checked for repeats: code 10 twice gives two deletions, code 20 twice two writes.
    // Codes are compared as text, so "01" and " 1" do nothing although "1" does, and an unknown
    // code such as 99 is passed over without an error.
    const std::vector<Case> cases = {
        { { QStringLiteral("1"), QStringLiteral("5") }, { QStringLiteral(" ExecuteRepair(01)") }, {}, {} },
        { { QStringLiteral("10"), QStringLiteral("10") }, {}, { taskman, taskman }, {} },
        { { QStringLiteral("01"), QStringLiteral(" 1"), QStringLiteral("99"), QStringLiteral("") }, {}, {}, {} },
        { { QStringLiteral("0"), QStringLiteral("32"), QStringLiteral("87"), QStringLiteral("8") },
            { QStringLiteral(" ExecuteRepair(09)"), QStringLiteral(" ExecuteRepair(10)"),
                QStringLiteral(" ExecuteRepair(17)") },
            {}, {} },
        { { QStringLiteral("15"), QStringLiteral("38"), QStringLiteral("36"), QStringLiteral("23"),
              QStringLiteral("86"), QStringLiteral("9"), QStringLiteral("14"), QStringLiteral("67") },
            { QStringLiteral(" ExecuteRepair(02)"), QStringLiteral(" ExecuteRepair(03)"),
                QStringLiteral(" ExecuteRepair(05)"), QStringLiteral(" ExecuteRepair(06)"),
                QStringLiteral(" ExecuteRepair(08)"), QStringLiteral(" ExecuteRepair(11)"),
                QStringLiteral(" ExecuteRepair(16)"), QStringLiteral(" ExecuteRepair(20)") },
            {}, {} },
        { { QStringLiteral("16"), QStringLiteral("17"), QStringLiteral("18"), QStringLiteral("19"),
              QStringLiteral("20"), QStringLiteral("20") },
            {}, {},
            { zones + QStringLiteral("'1201', 3"), zones + QStringLiteral("'1001', 1"),
                zones + QStringLiteral("'1004', 3"), zones + QStringLiteral("'2201', 3"),
                zones + QStringLiteral("'1804', 1"), zones + QStringLiteral("'1804', 1") } },
    };
    for (const Case& c : cases) {
        // Names the codes of the case in any failure below, as the checks are the same for each
        // case.
        SCOPED_TRACE(c.ids.join(QLatin1Char(',')).toStdString());
        // A new session for each case keeps the lists of one from reaching the next.
        TestApp app;
        auto s = app.session();
        loadReport(*s, reportXml(wizardSection(c.ids)));
        s->setProgress(0, 100);
        SearchWIZARDTSW(*s);
        EXPECT_EQ(s->RepairCommands.lines(), c.repairs);
        EXPECT_EQ(s->RegParamsToDelete.lines(), c.deletes);
        EXPECT_EQ(s->RegIntParamWrites.lines(), c.intWrites);
        // Each record moves the progress by one step, even if its code leads to nothing.
        EXPECT_EQ(s->Panes.progressPosition, c.ids.size());
    }
}

TEST(WizardPass, RepairFromAnotherPassIsNotDoubled)
{
    TestApp app;
    auto s = app.session();
    loadReport(*s, reportXml(wizardSection({ QStringLiteral("32") })));
    // This is the command that code 32 leads to. The pass must look at what the list already
    // holds, not just at what it added itself.
    s->RepairCommands.add(QStringLiteral(" ExecuteRepair(09)"));
    SearchWIZARDTSW(*s);
    EXPECT_EQ(s->RepairCommands.count(), 1);
}

TEST(WizardPass, RecordWithoutCodeEndsThePassAndSaysSo)
{
    TestApp app;
    auto s = app.session();
    // The middle record has no ID. The repair from code 1 is kept when the pass throws there, but
    // code 15 is never reached, so its repair is absent.
    loadReport(*s, reportXml(wizardSection({ QStringLiteral("1"), QString(), QStringLiteral("15") })));
    EXPECT_THROW(SearchWIZARDTSW(*s), PassError);
    EXPECT_EQ(s->RepairCommands.lines(), QStringList { QStringLiteral(" ExecuteRepair(01)") });
}
