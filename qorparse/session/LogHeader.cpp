/*
 * Turns the attributes of the report's root element into the header facts of the session.
 * ValueLogs needs RootNode set beforehand; it takes the Windows name from the product attribute
 * or, when that is absent, composes a version text that WinVersionText matches against an ordered
 * table of build numbers. The system drive comes from the Windows folder, and the profile folder
 * list is then built from that drive and the profile folder.
 */
#include "qorparse/session/LogHeader.h"

#include "qorparse/common/AnalyserTexts.h"
#include "qorparse/session/AnalysisSession.h"

namespace {

// One test on the composed text. The strings are sought anywhere in it, service pack included, so
// a rule's place in the table matters as much as its numbers.
struct WinVersionRule {
    const char* any[2]; // either substring suffices (second may be null)
    const char* also; // and this one too, when not null
    const char* name;
    bool server;
};

// Tried in order on the composed text; the first that holds names the system.
const WinVersionRule kWinVersionRules[] = {
    { { "7601", nullptr }, "6.", "Windows 7", false },
    { { "5219", "5342" }, nullptr, "Windows Vista", false },
    { { "5112", nullptr }, nullptr, "Windows Vista Beta 1", false },
    { { "5384", nullptr }, nullptr, "Windows Vista Beta 2", false },
    { { "6000", nullptr }, nullptr, "Windows Vista RTM", false },
    { { "5744", nullptr }, nullptr, "Windows Vista RC2", false },
    { { "7600", nullptr }, nullptr, "Windows 7", false },
    { { "2600", nullptr }, "5.", "Windows XP", false },
    { { "1218", nullptr }, "5.", "Windows XP X64", false },
    { { "7000", nullptr }, nullptr, "Windows 7 Beta", false },
    { { "6801", "6956" }, nullptr, "Windows 7 pre-Beta", false },
    { { "6519", nullptr }, nullptr, "Windows 7 этап 1", false },
    { { "7850", nullptr }, nullptr, "Windows 8", false },
    { { "7927", nullptr }, "6.", "Windows 8", false },
    { { "1008", nullptr }, "6.", "Windows 8", false },
    { { "3765", nullptr }, nullptr, "Windows Server 2003", true },
    { { "3790", nullptr }, "5.", "Windows 2003", true },
    { { "2423", nullptr }, "6.", "Windows Home Server", true },
    { { "2195", nullptr }, "5.", "Server 2000", true },
    { { "8400", nullptr }, nullptr, "Windows Server 2012 RC", true },
    { { "6001", nullptr }, "6.", "Windows Server 2008", true },
    { { "6002", nullptr }, "6.", "Windows Server 2008 R2", true },
    { { "9200", nullptr }, "6.", "Windows Server 2012", true },
};

QString attrText(const XmlNode& n, AttributeName name)
{
    return n.text(name);
}

} // namespace

QString WinVersionText(AnalysisSession& s, const QString& composed)
{
    // Only server rules set the flag, so it is cleared first; otherwise a client system or an
    // unknown build would keep the value of an earlier report.
    s.IsServerOs = false;
    const QString sp = s.RootNode.text("OS_CSDV");
    for (const WinVersionRule& r : kWinVersionRules) {
        const bool first
            = composed.contains(QLatin1String(r.any[0])) || (r.any[1] && composed.contains(QLatin1String(r.any[1])));
        if (!first || (r.also && !composed.contains(QLatin1String(r.also))))
            continue;
        if (r.server)
            s.IsServerOs = true;
        // "Windows: 6.1.7601 Service Pack 1" holds both "7601" and "6.", so the first rule gives
        // "Windows 7 Service Pack 1".
        return QString::fromUtf8(r.name) + QLatin1Char(' ') + sp;
    }
    return analyserText(AnalyserText::UnknownWindows);
}

void ValueLogs(AnalysisSession& s)
{
    const XmlNode& root = s.RootNode;
    // Without a QOR root only LogVersion is set; the other header facts keep the values they had.
    if (root.isNull() || root.name() != QLatin1String("QOR")) {
        s.LogVersion = QStringLiteral("4.29");
        return;
    }

    // Presence decides, not content: an empty product name is still taken as it is, and the build
    // table is not consulted.
    if (const auto product = root.attribute("OS_ProductName")) {
        s.WindowsText = *product;
        s.IsServerOs = product->toLower().contains(QLatin1String("server"));
    }
    else {
        // Missing parts read as empty. With all four absent the text is "Windows: .. ", which no
        // rule matches, so the unknown system text results.
        const QString composed = QStringLiteral("Windows: ") + attrText(root, "OS_MjVer") + QLatin1Char('.')
            + attrText(root, "OS_MiVer") + QLatin1Char('.') + attrText(root, "OS_Build") + QLatin1Char(' ')
            + attrText(root, "OS_CSDV");
        s.WindowsText = WinVersionText(s, composed);
    }

    // The defaults here and below stand in for absent attributes only; one that is present but
    // empty stays empty.
    s.LogVersion = root.attribute("Version").value_or(QStringLiteral("4.29"));
    s.ScanDate = attrText(root, "LogDate");
    s.BaseDate = root.attribute("MainDBDate").value_or(QStringLiteral("01.01.1800"));
    s.BootMode = root.attribute("BootMode").value_or(QStringLiteral("0"));
    const auto session = root.attribute("Session");
    // An absent or empty session name counts as the console; any other name than "Console" does
    // not.
    s.ConsoleSession = !session || session->isEmpty() || *session == QLatin1String("Console");
    s.WinDir = attrText(root, "WinDir");
    s.ProfileDir = attrText(root, "ProfileDir");
    // "C:\Windows" gives "C:\", backslash included, which is why the folders built on the drive
    // below add no separator of their own while those built on the profile start with one.
    s.SystemDrive = s.WinDir.left(3);

    const auto admin = root.attribute("IsAdmin");
    // An absent attribute counts as administrator. A value other than the exact "True" or "False"
    // leaves the flag unchanged.
    if (!admin || *admin == QLatin1String("True"))
        s.IsAdmin = true;
    else if (*admin == QLatin1String("False"))
        s.IsAdmin = false;
    s.IsWow64 = root.equals("IsWow64", QStringLiteral("True"));
    s.Architecture = s.IsWow64 ? QStringLiteral("x64") : QStringLiteral("x86");

    const QString& p = s.ProfileDir;
    const QString& d = s.SystemDrive;
    auto& f = s.ProfileFolders;
    // Every entry ends in a backslash. The startup folders of the older layout are listed under
    // both their Russian and their English names.
    f[1] = p + QStringLiteral("\\Главное меню\\Программы\\Автозагрузка\\");
    f[2] = p + QStringLiteral("\\Start Menu\\Programs\\Startup\\");
    f[3] = d + QStringLiteral("Documents and settings\\All users\\Главное меню\\Программы\\Автозагрузка\\");
    f[4] = d + QStringLiteral("Documents and Settings\\All Users\\Start Menu\\Programs\\Startup\\");
    f[5] = p + QStringLiteral("\\Application Data\\");
    f[6] = p + QStringLiteral("\\Application Data\\Microsoft\\");
    f[7] = d + QStringLiteral("Documents and Settings\\All Users\\");
    f[8] = p + QStringLiteral("\\Application Data\\Identities\\");
    f[9] = p + QStringLiteral("\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\");
    f[10] = d + QStringLiteral("ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\");
    // Since Vista this path is a link to ProgramData, so the common startup folder is listed under
    // both spellings.
    f[11] = d + QStringLiteral("Users\\All Users\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\");
    f[12] = p + QStringLiteral("\\AppData\\");
    f[13] = d + QStringLiteral("Users\\All Users\\AppData\\");
    f[14] = p + QStringLiteral("\\AppData\\Roaming\\");
    f[15] = p + QStringLiteral("\\AppData\\Roaming\\Microsoft\\");
    f[16] = d + QStringLiteral("ProgramData\\");
    f[17] = d + QStringLiteral("Users\\UpdatusUser\\");
    f[18] = d + QStringLiteral("Users\\UpdatusUser\\AppData\\Roaming\\");
    f[19] = p + QStringLiteral("\\AppData\\Roaming\\Identities\\");
}
