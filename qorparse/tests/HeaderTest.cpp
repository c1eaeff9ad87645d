/*
 * Feeds header attributes through the report loader and checks the session fields derived from
 * them: Windows name, server flag, rights, bitness and profile folders. Several tests load a
 * second report into the same session, because part of the contract is which fields a new header
 * overwrites and which it leaves alone. In those tests the order of the loads is part of the
 * check.
 */
#include "TestSupport.h"

#include "qorparse/session/LogHeader.h"

#include <gtest/gtest.h>

namespace {

struct VersionCase {
    const char* attrs;
    const char* windows;
    bool server;
};

} // namespace

TEST(LogHeader, NamesWindowsFromTheVersionNumbers)
{
    // The service pack is appended after a space, so an empty one leaves the name with a trailing
    // space, as in "Windows Server 2012 ". Version 10.0 and a header with no numbers both end in
    // the fallback name and count as a workstation.
    const VersionCase cases[] = {
        { "OS_MjVer=\"6\" OS_MiVer=\"1\" OS_Build=\"7601\" OS_CSDV=\"Service Pack 1\"", "Windows 7 Service Pack 1",
            false },
        { "OS_MjVer=\"6\" OS_MiVer=\"0\" OS_Build=\"6001\" OS_CSDV=\"Service Pack 1\"",
            "Windows Server 2008 Service Pack 1", true },
        { "OS_MjVer=\"6\" OS_MiVer=\"2\" OS_Build=\"9200\"", "Windows Server 2012 ", true },
        { "OS_MjVer=\"5\" OS_MiVer=\"1\" OS_Build=\"2600\" OS_CSDV=\"Service Pack 3\"", "Windows XP Service Pack 3",
            false },
        { "OS_MjVer=\"5\" OS_MiVer=\"2\" OS_Build=\"3790\"", "Windows 2003 ", true },
        { "OS_MjVer=\"10\" OS_MiVer=\"0\" OS_Build=\"19045\" OS_CSDV=\"\"", "Windows Пиратка :)", false },
        { "", "Windows Пиратка :)", false },
    };
    TestApp app;
    auto s = app.session();
    for (const auto& c : cases) {
        // Preset to the opposite of the expected value, so the test fails if the header leaves the
        // flag untouched.
        s->IsServerOs = !c.server;
        loadReport(*s, reportXml("", QString::fromUtf8(c.attrs)));
        EXPECT_EQ(s->WindowsText, QString::fromUtf8(c.windows)) << c.attrs;
        EXPECT_EQ(s->IsServerOs, c.server) << c.attrs;
    }
}

TEST(LogHeader, ProductNameIsShownUnchanged)
{
    TestApp app;
    auto s = app.session();
    // The product name is enough by itself: it is shown as given, with no service pack or trailing
    // space added, and it also decides the server flag.
    loadReport(*s, reportXml("", "OS_ProductName=\"Windows Server 2008 R2 Standard\" OS_Build=\"7601\""));
    EXPECT_EQ(s->WindowsText, "Windows Server 2008 R2 Standard");
    EXPECT_TRUE(s->IsServerOs);
    loadReport(*s, reportXml("", "OS_ProductName=\"Windows 7 Ultimate\""));
    EXPECT_EQ(s->WindowsText, "Windows 7 Ultimate");
    EXPECT_FALSE(s->IsServerOs);
}

TEST(LogHeader, MissingAttributesTakeDefaults)
{
    TestApp app;
    auto s = app.session();
    // An explicitly empty attribute string, so every field below has to come from a default.
    loadReport(*s, reportXml("", ""));
    EXPECT_EQ(s->LogVersion, "4.29");
    EXPECT_EQ(s->BaseDate, "01.01.1800");
    EXPECT_EQ(s->BootMode, "0");
    EXPECT_TRUE(s->ConsoleSession);
    EXPECT_TRUE(s->IsAdmin);
    EXPECT_FALSE(s->IsWow64);
    EXPECT_EQ(s->Architecture, "x86");
    EXPECT_EQ(s->ScanDate, "");
    EXPECT_EQ(s->SystemDrive, "");
}

TEST(LogHeader, SessionRightsAndBitness)
{
    TestApp app;
    auto s = app.session();
    loadReport(*s, reportXml("", "Session=\"RDP-Tcp#0\" IsAdmin=\"False\" IsWow64=\"True\""));
    EXPECT_FALSE(s->ConsoleSession);
    EXPECT_FALSE(s->IsAdmin);
    EXPECT_TRUE(s->IsWow64);
    EXPECT_EQ(s->Architecture, "x64");
    // A value that is neither True nor False leaves the flag as it was.
    loadReport(*s, reportXml("", "Session=\"\" IsAdmin=\"yes\""));
    // An empty session name counts as the console, while IsAdmin still holds the False of the
    // first load, because "yes" is not recognised.
    EXPECT_TRUE(s->ConsoleSession);
    EXPECT_FALSE(s->IsAdmin);
}

TEST(LogHeader, ComposesTheProfileFolders)
{
    TestApp app;
    auto s = app.session();
    // WinDir ends in a backslash and ProfileDir does not; the composed folders must have exactly
    // one separator at the join either way.
    loadReport(*s, reportXml("", "WinDir=\"C:\\WINDOWS\\\" ProfileDir=\"C:\\Documents and Settings\\Иван\""));
    EXPECT_EQ(s->SystemDrive, "C:\\");
    EXPECT_EQ(s->ProfileFolders[1], "C:\\Documents and Settings\\Иван\\Главное меню\\Программы\\Автозагрузка\\");
    EXPECT_EQ(s->ProfileFolders[7], "C:\\Documents and Settings\\All Users\\");
    EXPECT_EQ(s->ProfileFolders[16], "C:\\ProgramData\\");
    EXPECT_EQ(s->ProfileFolders[19], "C:\\Documents and Settings\\Иван\\AppData\\Roaming\\Identities\\");
    // The folders are numbered from 1 to 19. Paths are built by appending to them, so each has to
    // end in a backslash.
    for (int i = 1; i <= 19; ++i)
        EXPECT_TRUE(s->ProfileFolders[size_t(i)].endsWith('\\')) << i;
}

TEST(LogHeader, ForeignRootOnlySetsTheVersion)
{
    TestApp app;
    auto s = app.session();
    loadReport(*s, reportXml("", "Version=\"4.43\" WinDir=\"D:\\W\\\""));
    // The version becomes 4.29, the default, not the 4.50 of the foreign root nor the 4.43 loaded
    // before. WinDir keeps its earlier value.
    loadReport(*s, "<?xml version=\"1.0\"?><OTHER Version=\"4.50\" WinDir=\"E:\\\"/>");
    EXPECT_EQ(s->LogVersion, "4.29");
    EXPECT_EQ(s->WinDir, "D:\\W\\");
}
