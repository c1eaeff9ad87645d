#include "TestSupport.h"

#include "qorparse/passes/ActiveXPasses.h"
#include "qorparse/passes/Passes.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kUnits = QStringLiteral("SOFTWARE\\Microsoft\\Code Store Database\\Distribution Units");

class ActiveXPass : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.writeBase(QStringLiteral("Malware.txt"),
            QStringLiteral("evilctl.ocx\r\nalready.ocx\r\nnokey.ocx\r\nnoid.ocx\r\n"
                           "proto.dll\r\nproto2.dll\r\nproto3.dll\r\n"));
        // The blank line must not match records without an MD5.
        app.writeBase(QStringLiteral("HashBase.txt"), QStringLiteral("BBBB0000000000000000000000000002\r\n\r\n"));
        s = app.session();
        loadReport(*s, fixture("activex-dpf-setup-protocol.xml"));
    }

    TestApp app;
    std::unique_ptr<AnalysisSession> s;
};

TEST_F(ActiveXPass, MaliciousControlLosesFileAndItsOwnKey)
{
    s->FlaggedFiles.add(QStringLiteral("C:\\WINDOWS\\Downloaded Program Files\\already.ocx"));
    const int progressBefore = s->Panes.progressPosition;
    SearchDPF(*s);

    // Each entry is the argument list of RegKeyDel: the control's whole key.
    const QString evil = kUnits + QStringLiteral("\\{C3D4E5F6-1234-5678-9ABC-DEF012345678}");
    const QString already = kUnits + QStringLiteral("\\{D4E5F6A7-1234-5678-9ABC-DEF012345678}");
    EXPECT_EQ(lines(s->RegKeysToDelete),
        (QStringList {
            QStringLiteral("'HKLM', '") + evil + QStringLiteral("'"),
            // Flagged by an earlier pass: the key still goes.
            QStringLiteral("'HKLM', '") + already + QStringLiteral("'"),
        }));
    EXPECT_TRUE(s->RegParamsToDelete.isEmpty());
    // Records lacking RegKey or CLSID lose their file only; a hash finding too.
    EXPECT_EQ(lines(s->FlaggedFiles),
        (QStringList {
            QStringLiteral("C:\\WINDOWS\\Downloaded Program Files\\already.ocx"),
            QStringLiteral("C:\\WINDOWS\\Downloaded Program Files\\evilctl.ocx"),
            QStringLiteral("C:\\WINDOWS\\Downloaded Program Files\\nokey.ocx"),
            QStringLiteral("C:\\WINDOWS\\Downloaded Program Files\\noid.ocx"),
            QStringLiteral("C:\\WINDOWS\\Downloaded Program Files\\hashed.ocx"),
        }));
    EXPECT_TRUE(s->AnalysisLog.contains(QStringLiteral(
        "[HashBase] C:\\WINDOWS\\Downloaded Program Files\\hashed.ocx = BBBB0000000000000000000000000002")));
    EXPECT_EQ(lines(s->RemoteMd5List), QStringList { QStringLiteral("AAAA0000000000000000000000000001") });
    EXPECT_EQ(s->Panes.progressPosition - progressBefore, 5);
}

TEST(DpfControlKey, IsBuiltFromBothPartsOfTheRecordOrNotAtAll)
{
    const QString id = QStringLiteral("{C3D4E5F6-1234-5678-9ABC-DEF012345678}");
    const struct {
        QString regKey, clsid, key;
    } cases[] = {
        { kUnits, id, kUnits + QStringLiteral("\\") + id },
        { kUnits + QStringLiteral("\\"), id, kUnits + QStringLiteral("\\") + id },
        // The report may give the control's own key already.
        { kUnits + QStringLiteral("\\") + id.toLower(), id, kUnits + QStringLiteral("\\") + id.toLower() },
        // A plain name equal to the parent's own name must not widen the removal.
        { kUnits, QStringLiteral("Distribution Units"), kUnits + QStringLiteral("\\Distribution Units") },
        { QString(), id, QString() },
        { kUnits, QString(), QString() },
        { kUnits, QStringLiteral("..\\Run"), QString() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(dpfControlKey(c.regKey, c.clsid), c.key) << c.regKey.toStdString() << " + " << c.clsid.toStdString();
    EXPECT_EQ(dpfKeyRemoval(QStringLiteral("SOFTWARE\\Bob's"), QStringLiteral("{1}")),
        QStringLiteral("'HKLM', 'SOFTWARE\\Bob' + Chr(39) + 's\\{1}'"));
}

TEST_F(ActiveXPass, ActiveSetupAndProtocolHandlersScheduleTheirOwnClsidOnce)
{
    const int progressBefore = s->Panes.progressPosition;
    SearchActivateSetup(*s);
    SearchProtocolExt(*s);

    EXPECT_EQ(lines(s->ClsidToDelete),
        (QStringList {
            // A hash finding with a CLSID schedules it too.
            QStringLiteral("{A1000000-0000-0000-0000-000000000001}"),
            // Two malicious handlers of one CLSID: once.
            QStringLiteral("{B1000000-0000-0000-0000-000000000001}"),
        }));
    EXPECT_EQ(lines(s->FlaggedFiles),
        (QStringList {
            QStringLiteral("C:\\WINDOWS\\system32\\setuphook.dll"),
            QStringLiteral("C:\\WINDOWS\\system32\\proto.dll"),
            QStringLiteral("C:\\WINDOWS\\system32\\proto2.dll"),
            // Named by the malware base, no CLSID: the file alone.
            QStringLiteral("C:\\WINDOWS\\system32\\proto3.dll"),
        }));
    EXPECT_TRUE(s->AnalysisLog.contains(
        QStringLiteral("[HashBase] C:\\WINDOWS\\system32\\setuphook.dll = BBBB0000000000000000000000000002")));
    // Listed once each; flagged files and files without the attribute are not.
    EXPECT_EQ(lines(s->NoCopyrightFiles),
        (QStringList {
            QStringLiteral("C:\\WINDOWS\\system32\\unverified.dll"),
            QStringLiteral("C:\\WINDOWS\\system32\\unsigned.dll"),
        }));
    EXPECT_EQ(lines(s->RecentFiles), QStringList { QStringLiteral("C:\\WINDOWS\\system32\\unverified.dll") });
    EXPECT_EQ(s->Panes.progressPosition - progressBefore, 8);
}

} // namespace
