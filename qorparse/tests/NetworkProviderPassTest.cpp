#include "TestSupport.h"

#include "qorparse/passes/Passes.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class NetworkProviderPass : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.writeBase(QStringLiteral("Malware.txt"), QStringLiteral("lspbad.dll\r\nlspbad2.dll\r\nshared.cpl\r\n"));
        app.writeBase(QStringLiteral("HashBase.txt"), QStringLiteral("AAAA0000000000000000000000000001\r\n"));
        s = app.session();
        loadReport(*s, fixture("netprov-spi-ports-cpl.xml"));
    }

    void runInOrder()
    {
        SearchSPI(*s);
        SearchPORTS(*s);
        SearchCPL(*s);
    }

    TestApp app;
    std::unique_ptr<AnalysisSession> s;
};

TEST_F(NetworkProviderPass, MalwareThenHashBaseEachFileOnceAcrossSections)
{
    const int progressBefore = s->Panes.progressPosition;
    runInOrder();

    EXPECT_EQ(lines(s->FlaggedFiles),
        (QStringList {
            QStringLiteral("C:\\WINDOWS\\system32\\lspbad.dll"),
            QStringLiteral("C:\\WINDOWS\\system32\\unverified.dll"),
            QStringLiteral("C:\\WINDOWS\\system32\\shared.cpl"),
        }));
    // lspbad.dll is in both bases: one malware line, no hash line. The code
    // "3" record is hash-tested from its own MD5. shared.cpl, met again in
    // CPL, is not judged a second time.
    EXPECT_EQ(lines(s->AnalysisLog),
        (QStringList {
            QStringLiteral("[Malware]-[lspbad.dll] - C:\\WINDOWS\\system32\\lspbad.dll"),
            QStringLiteral("[HashBase] C:\\WINDOWS\\system32\\unverified.dll = AAAA0000000000000000000000000001"),
            QStringLiteral("[Malware]-[shared.cpl] - C:\\WINDOWS\\system32\\shared.cpl"),
        }));
    // The flagged shared.cpl is no recent file in CPL; the old mswsock.dll neither.
    EXPECT_EQ(lines(s->RecentFiles), QStringList { QStringLiteral("C:\\Program Files\\App\\server.exe") });
    // Files flagged here do not join the shared MD5 list.
    EXPECT_TRUE(s->RemoteMd5List.isEmpty());
    // Every record counts, the skipped code "0" one included.
    EXPECT_EQ(s->Panes.progressPosition - progressBefore, 7);
}

TEST_F(NetworkProviderPass, WithoutMd5SearchOnlyTheMalwareBaseAndRecentFilesApply)
{
    s->SearchMd5 = false;
    runInOrder();
    EXPECT_EQ(lines(s->FlaggedFiles),
        (QStringList {
            QStringLiteral("C:\\WINDOWS\\system32\\lspbad.dll"),
            QStringLiteral("C:\\WINDOWS\\system32\\shared.cpl"),
        }));
    EXPECT_EQ(lines(s->RecentFiles), QStringList { QStringLiteral("C:\\Program Files\\App\\server.exe") });
}

} // namespace
