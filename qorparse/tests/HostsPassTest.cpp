#include "TestSupport.h"

#include "qorparse/bases/HostsProtectedDomains.h"
#include "qorparse/passes/Passes.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A null string gives a record without the Line attribute, and an empty one gives Line="", two
// cases the pass meets separately. Text is inserted without XML escaping, so lines must not
// contain quotes, & or <.
QString hostsSection(const QStringList& lines)
{
    QString xml = QStringLiteral("<HOSTS>");
    for (const QString& l : lines)
        xml += l.isNull() ? QStringLiteral("<ITEM/>") : QStringLiteral("<ITEM Line=\"%1\"/>").arg(l);
    return xml + QStringLiteral("</HOSTS>");
}

int repairCount(const AnalysisSession& s)
{
    // Counts whole entries, leading space included, so a command written differently is not
    // counted.
    return int(s.RepairCommands.lines().count(QStringLiteral(" ExecuteRepair(13)")));
}

} // namespace

TEST(HostsPass, RepairsOnceWhenAProtectedDomainIsRedirected)
{
    struct Case {
        const char* what;
        QStringList lines;
        bool repairAlreadyThere;
        int expectedRepairs;
        int expectedProgress;
    };
    // A harmless filler line. A section with a single record is not judged, so a test of one
    // redirect needs a second record beside it.
    const QString local = QStringLiteral("127.0.0.1       localhost");
    const std::vector<Case> cases = {
        { "one redirecting line alone is not judged", { QStringLiteral("127.0.0.1 vk.com") }, false, 0, 0 },
        { "two redirecting lines give one repair",
            { QStringLiteral("127.0.0.1 vk.com"), QStringLiteral("91.1.2.3 www.google.ru") }, false, 1, 1 },
        { "a repair from an earlier pass is not doubled", { local, QStringLiteral("0.0.0.0 drweb.com") }, true, 1, 1 },
        { "letter case must match", { local, QStringLiteral("127.0.0.1 VK.COM"), QStringLiteral("1.2.3.4 Google.com") },
            false, 0, 1 },
        { "comments and local names only", { QStringLiteral("# local names"), local }, false, 0, 1 },
        { "a name with a dot matches any top-level domain", { local, QStringLiteral("1.2.3.4 yandex.ua") }, false, 1,
            1 },
        { "records without a line are skipped", { QString(), QString(), QStringLiteral("1.2.3.4 mail.ru") }, false, 1,
            1 },
        { "empty lines are skipped", { QStringLiteral(""), QStringLiteral("") }, false, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestApp app;
        auto s = app.session();
        loadReport(*s, reportXml(hostsSection(c.lines)));
        // Put there before the pass runs, so a second copy would raise the count from 1 to 2.
        if (c.repairAlreadyThere)
            s->RepairCommands.add(QStringLiteral(" ExecuteRepair(13)"));
        // A known start: a position still at 0 afterwards means that the pass left before judging,
        // as with the single record.
        s->setProgress(0, 100);
        SearchHosts(*s);
        EXPECT_EQ(repairCount(*s), c.expectedRepairs);
        // Compares the total as well, so a repair command of another kind would fail the test.
        EXPECT_EQ(s->RepairCommands.count(), c.expectedRepairs);
        EXPECT_EQ(s->Panes.progressPosition, c.expectedProgress);
        EXPECT_TRUE(s->AnalysisLog.isEmpty());
        EXPECT_EQ(s->CurrentSection, QStringLiteral("HOSTS"));
    }
}

TEST(HostsPass, ReportWithoutHostsSectionDoesNothing)
{
    TestApp app;
    auto s = app.session();
    loadReport(*s, reportXml(QStringLiteral("<SuspFiles/>")));
    SearchHosts(*s);
    EXPECT_TRUE(s->RepairCommands.isEmpty());

    // Built by hand, because the helper sessions used above already have a report loaded when the
    // pass runs.
    AnalysisSession empty(app.path());
    empty.FormCreate();
    SearchHosts(empty); // nothing loaded at all
    EXPECT_TRUE(empty.RepairCommands.isEmpty());
}

TEST(HostsPass, FixtureWithTwoRedirectsSchedulesOneRepair)
{
    TestApp app;
    auto s = app.session();
    QFile f(QStringLiteral(QOR_TEST_DATA_DIR "/hosts-two-redirects.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    loadReport(*s, f.readAll());
    SearchHosts(*s);
    // The whole list is compared: two redirects still give one entry.
    EXPECT_EQ(s->RepairCommands.lines(), QStringList { QStringLiteral(" ExecuteRepair(13)") });
}

TEST(HostsPass, ConsultantFileReplacesTheBuiltInDomains)
{
    TestApp app;
    // The comment and the blank line are ignored and the spaces around the name are trimmed, which
    // leaves example.org as the sole entry.
    app.writeBase(QStringLiteral("HostsProtected.txt"), QStringLiteral("# our own list\n\n   example.org  \n"));
    auto s = app.session();
    loadReport(
        *s, reportXml(hostsSection({ QStringLiteral("127.0.0.1 localhost"), QStringLiteral("1.2.3.4 vk.com") })));
    SearchHosts(*s);
    EXPECT_TRUE(s->RepairCommands.isEmpty()) << "vk.com is no longer protected";

    loadReport(*s,
        reportXml(hostsSection({ QStringLiteral("127.0.0.1 localhost"), QStringLiteral("1.2.3.4 www.example.org") })));
    SearchHosts(*s);
    EXPECT_EQ(s->RepairCommands.count(), 1);
}

TEST(HostsPass, EveryBuiltInDomainIsProtectedAndTheShippedFileAgrees)
{
    const QStringList builtIn = defaultHostsProtectedDomains();
    ASSERT_FALSE(builtIn.isEmpty());
    TestApp app;
    for (const QString& d : builtIn) {
        // Matching depends on letter case, so an entry with capitals or stray spaces would miss
        // the usual lower-case host names.
        EXPECT_EQ(d, d.trimmed().toLower());
        // A name ending in a dot stands for that name under any top-level domain.
        const QString host = d.endsWith(QLatin1Char('.')) ? d + QStringLiteral("ua") : d;
        // A new session for each name, so a repair found for an earlier one cannot hide a name
        // that does not match.
        auto s = app.session();
        loadReport(
            *s, reportXml(hostsSection({ QStringLiteral("127.0.0.1 localhost"), QStringLiteral("1.2.3.4 ") + host })));
        SearchHosts(*s);
        EXPECT_EQ(repairCount(*s), 1) << host.toStdString();
    }
    QStringList unique = builtIn;
    // removeDuplicates returns the number of entries it removed, so 0 means there were none.
    EXPECT_EQ(unique.removeDuplicates(), 0);

    // List equality includes order, so the shipped file and the built-in list have to be edited
    // together. A folder without the file falls back to the built-in names.
    EXPECT_EQ(loadHostsProtectedDomains(QStringLiteral(QOR_SHIPPED_DATA_DIR "/")), builtIn);
    EXPECT_EQ(loadHostsProtectedDomains(QStringLiteral("/nonexistent/")), builtIn);
}
