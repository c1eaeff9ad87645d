// The synthetic data set: a report of one machine and the knowledge bases
// beside it. Base lines are built around random tokens that no real program
// name contains, so only the records planted on purpose hit them; the clean
// records follow the rules the matchers judge by (system files in their
// proper places, no program directly in a profile folder, no one-letter or
// numeric names, modules with a description) so that they stay clean.
#include "bench/DataSetGenerator.h"

#include "bench/SeededRandom.h"
#include "common/CodePage.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

// This text is written to dataset.txt and compared as a whole by isUpToDate; the bench also uses
// it to tell whether two sets of options are the same. An option missing here would let an
// outdated set be reused after that option changed.
QString DataSetOptions::describe() const
{
    QString out;
    auto line = [&](const char* name, const QString& value) {
        out += QLatin1String(name) + QLatin1Char('=') + value + QLatin1Char('\n');
    };
    line("generator", QStringLiteral("5")); // raise whenever the output changes
    line("seed", QString::number(seed));
    line("records", QString::number(records));
    line("malware", QString::number(malware));
    line("regex", QString::number(regex));
    line("hashes", QString::number(hashes));
    line("sysfiles", QString::number(sysfiles));
    line("ignore", QString::number(ignore));
    line("cmdline", QString::number(cmdline));
    line("blackServices", QString::number(blackServices));
    line("legalServices", QString::number(legalServices));
    // Written with six significant digits, so two rates that differ only beyond them count as the
    // same set.
    line("hitRate", QString::number(hitRate, 'g', 6));
    return out;
}

namespace {

using Attrs = QList<QPair<QString, QString>>;

// One ITEM of the report. The attributes are a list and not a map, so they are written in the
// order they were added; finding one means walking the list.
struct Record {
    Attrs attrs;
};

// A system file as the SystemFile base names it, and where it lives.
struct SystemFile {
    QString line; // the base line, as written
    QString name; // file name, as written in reports
    QString relDir; // below WinDir ("system32", "system32\drivers", "") or below Program Files
    bool programFiles = false;
    bool wow64 = false; // the base also holds a syswow64 line for it
};

// A program installed on the machine, with its folder and modules.
struct App {
    QString dir; // full folder, no trailing backslash
    QString exe; // file name
    QStringList dlls; // file names
    QString descr;
    QString copyright;
    QString vendor;
};

// Paired by position with kSectionShare below, and also the order of the sections in the report.
// Builder::run relies on PROCESS being first, for the Explorer record, and on DLL being second,
// for the rounding remainder. The shares add up to 1000.
const char* const kSections[] = { "PROCESS", "DLL", "Service", "Drivers", "AUTORUN", "BHO", "ExplorerExt", "PrintEXT",
    "TaskScheduler", "SPI", "PORTS", "CPL", "SuspFiles" };
// Share of the records per section, in per mille, in the order above.
const int kSectionShare[] = { 50, 400, 100, 70, 200, 20, 30, 10, 40, 10, 10, 10, 50 };

const char* const kCoreSystem32[] = { "svchost.exe", "lsass.exe", "csrss.exe", "winlogon.exe", "services.exe",
    "smss.exe", "spoolsv.exe", "userinit.exe", "rundll32.exe", "ctfmon.exe", "taskmgr.exe", "dllhost.exe", "conime.exe",
    "wuauclt.exe", "alg.exe", "taskhost.exe", "dwm.exe", "wininit.exe", "lsm.exe", "audiodg.exe", "SearchIndexer.exe",
    "msiexec.exe", "cmd.exe", "conhost.exe", "wscript.exe", "notepad.exe", "kernel32.dll", "ntdll.dll", "user32.dll",
    "gdi32.dll", "advapi32.dll", "shell32.dll", "ole32.dll", "oleaut32.dll", "ws2_32.dll", "wininet.dll", "msvcrt.dll",
    "comctl32.dll", "shlwapi.dll", "rpcrt4.dll", "secur32.dll", "crypt32.dll", "winmm.dll", "version.dll", "imm32.dll",
    "uxtheme.dll", "msctf.dll", "dnsapi.dll", "iphlpapi.dll", "netapi32.dll", "setupapi.dll", "userenv.dll",
    "wintrust.dll", "psapi.dll", "sfc.dll", "sfc_os.dll", "urlmon.dll", "mswsock.dll", "comdlg32.dll", "clbcatq.dll",
    "wtsapi32.dll", "powrprof.dll", "winrnr.dll", "nlaapi.dll", "napinsp.dll", "pnrpnsp.dll", "localspl.dll",
    "tcpmon.dll", "usbmon.dll", "win32spl.dll", "inetcpl.cpl", "main.cpl", "timedate.cpl", "mmsys.cpl", "ncpa.cpl",
    "sysdm.cpl" };
// The part before the dot also serves as the driver's service name in the clean records, so
// tcpip.sys is reported under the name tcpip.
const char* const kCoreDrivers[]
    = { "tcpip.sys", "ndis.sys", "afd.sys", "http.sys", "null.sys", "beep.sys", "mup.sys", "netbt.sys", "kbdclass.sys",
          "mouclass.sys", "disk.sys", "volsnap.sys", "atapi.sys", "fltmgr.sys", "ntfs.sys", "classpnp.sys" };
const char* const kCoreWindows[] = { "explorer.exe", "regedit.exe", "notepad.exe", "hh.exe", "winhlp32.exe" };
// Paths below Program Files. They are split at the last backslash into folder and file name.
const char* const kCoreProgramFiles[]
    = { "Internet Explorer\\iexplore.exe", "Windows Media Player\\wmplayer.exe", "Windows NT\\Accessories\\wordpad.exe",
          "Windows Sidebar\\sidebar.exe", "Windows Mail\\WinMail.exe", "Movie Maker\\moviemk.exe" };
// Services that run from svchost.exe.
const char* const kHostedServices[] = { "wuauserv", "BITS", "Dnscache", "Dhcp", "EventLog", "Schedule", "LanmanServer",
    "LanmanWorkstation", "AudioSrv", "Themes", "ShellHWDetection", "CryptSvc", "Winmgmt", "RpcSs", "SENS", "SSDPSRV",
    "upnphost", "W32Time", "WinHttpAutoProxySvc", "seclogon", "TermService", "Netman", "Nla", "PlugPlay", "ProfSvc",
    "SharedAccess", "FontCache", "iphlpsvc", "gpsvc", "Browser", "DcomLaunch", "EapHost", "FDResPub",
    "HomeGroupListener", "MMCSS", "NlaSvc", "PcaSvc", "SysMain", "TrkWks", "WdiServiceHost", "Wlansvc" };

// Two of these joined make most vendor names, such as "NovaTel"; one with a random tail names a
// third-party driver or fills up the legal services.
const char* const kLatinSyllables[] = { "Nova", "Tel", "Sync", "Soft", "Data", "Micro", "Vision", "Lab", "Tech", "Star",
    "Blue", "Net", "Media", "Cloud", "Safe", "Print", "Scan", "Photo", "Audio", "Video", "Game", "Office", "Mail",
    "Zip", "Pro", "Max", "Smart", "Link", "Wave", "Core", "Green", "Bright", "Quick", "Easy", "Road", "Sky" };
const char* const kProductWords[] = { "Suite", "Studio", "Player", "Manager", "Tools", "Update", "Helper", "Agent",
    "Center", "Viewer", "Assistant", "Launcher", "Monitor", "Service" };
// Non-Latin vendors, so that folder names in the report go beyond ASCII. They are read as UTF-8,
// and a word from the next list follows each.
const char* const kCyrillicVendors[] = { "Бухгалтерия", "Касса", "Учёт", "Склад", "Торговля", "Зарплата", "Документы",
    "Клиент", "Банк", "Отчёт", "Справочник", "Расписание" };
const char* const kCyrillicWords[] = { "Плюс", "Про", "Эксперт", "Онлайн", "Мастер", "Домашний", "Сеть" };
// The apostrophe stays in folder names and is taken out, like spaces, where a file or service name
// is formed.
const char* const kApostropheVendors[]
    = { "O'Brien Software", "Tom's Toolbox", "Kid's Paint", "D'Arcy Labs", "Sam's Backup" };
// Appended to the first four letters of a vendor to name its modules, and used as the start of
// file names planted in a malicious folder.
const char* const kModuleTails[] = { "core", "ui", "net", "res", "hook", "ext", "helper", "engine", "codec", "plugin",
    "lang", "crypt", "sync", "update", "shell", "data" };
const char* const kLatinUsers[] = { "Admin", "Mike", "Family", "Sergey.Petrov", "Owner", "HomeUser", "Alex" };
const char* const kCyrillicUsers[] = { "Пользователь", "Иван", "Ольга", "Администратор", "Дом", "Папа" };

// A fixed program with plausible modules. dlls is one string split at commas, so a module name
// cannot contain one and no spaces may follow the comma.
struct RealApp {
    const char* dir; // below Program Files
    const char* exe;
    const char* dlls; // comma separated
    const char* descr;
    const char* copyright;
};
// Added ahead of the invented programs and present in each data set whatever its size. The texts
// hold non-ASCII characters and are read as UTF-8.
const RealApp kRealApps[] = {
    { "Mozilla Firefox", "firefox.exe", "xul.dll,mozglue.dll,nss3.dll,freebl3.dll,softokn3.dll", "Firefox",
        "©Firefox and Mozilla Developers" },
    { "Google\\Chrome\\Application", "chrome.exe", "chrome.dll,chrome_elf.dll,libegl.dll,libglesv2.dll",
        "Google Chrome", "Copyright 2012 Google Inc. All rights reserved." },
    { "Opera", "opera.exe", "Opera.dll,opera_autoupdate.dll", "Opera Internet Browser", "Copyright © Opera Software" },
    { "Skype\\Phone", "Skype.exe", "SkypeIEPlugin.dll", "Skype", "Skype Technologies S.A." },
    { "Adobe\\Reader 11.0\\Reader", "AcroRd32.exe", "AcroRd32.dll,AGM.dll,BIB.dll,CoolType.dll,AXSLE.dll",
        "Adobe Reader", "Copyright 1984-2012 Adobe Systems Incorporated" },
    { "Microsoft Office\\Office14", "WINWORD.EXE", "mso.dll,wwlib.dll,OART.DLL,riched20.dll", "Microsoft Word",
        "© Microsoft Corporation. All rights reserved." },
    { "NVIDIA Corporation\\Display", "nvxdsync.exe", "nvxdapix.dll,nvxdbat.dll,nvxdplcy.dll",
        "NVIDIA User Experience Driver Component", "(C) 2012 NVIDIA Corporation. All rights reserved." },
    { "Realtek\\Audio\\HDA", "RtkNGUI64.exe", "RtlCPAPI64.dll,RCoRes64.dat", "Realtek HD Audio Manager",
        "Copyright 2012 (c) Realtek Semiconductor Corp." },
    { "WinRAR", "WinRAR.exe", "RarExt.dll,Default.SFX", "WinRAR archiver", "Copyright © Alexander Roshal 1993-2012" },
    { "7-Zip", "7zFM.exe", "7-zip.dll,7z.dll", "7-Zip File Manager", "Copyright (c) 1999-2010 Igor Pavlov" },
    { "Common Files\\Java\\Java Update", "jusched.exe", "jucheck.dll", "Java(TM) Update Scheduler",
        "Copyright © 2012" },
    { "VideoLAN\\VLC", "vlc.exe", "libvlc.dll,libvlccore.dll,axvlc.dll", "VLC media player",
        "Copyright © 1996-2012 VideoLAN and VLC Authors" },
    { "Notepad++", "notepad++.exe", "SciLexer.dll,NppShell_05.dll", "Notepad++ : a free (GNU) source code editor",
        "Copyleft 1998-2012 by Don HO" },
    { "Total Commander", "TOTALCMD.EXE", "tcmdx64.dll,WCMZIP32.DLL", "Total Commander", "© 1993-2012 C. Ghisler" },
    { "K-Lite Codec Pack\\Media Player Classic", "mpc-hc.exe", "mpciconlib.dll", "MPC-HC", "Copyright © 2002-2012" },
};

// Works character by character into a new string, so an ampersand it writes is not escaped a
// second time. The apostrophe is left alone because reportXml puts values in double quotes.
QString xmlEscape(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The last line gets its CR LF too, and an empty list gives an empty file. With ansi set the text
// is written in code page 1251, which can hold the Cyrillic lines of the bases; otherwise it is
// UTF-8.
QByteArray joinCrLf(const QStringList& lines, bool ansi)
{
    QString text;
    for (const QString& l : lines)
        text += l + QLatin1String("\r\n");
    return ansi ? encodeCodePage(text, CodePage::Cp1251) : text.toUtf8();
}

} // namespace

// Does the whole generation for one set of options. It chooses a machine, makes system files and
// programs, makes the records, and finally writes the bases around the lines the planted records
// need. All choices come from one random stream, so an added, removed or moved draw changes
// everything after it; the generator number in describe() has to be raised then.
class DataSetGenerator::Builder {
public:
    // The options are held by reference and must outlive the builder. The seed is the one source
    // of chance, so equal options give the same set again.
    Builder(const DataSetOptions& o)
        : o(o)
        , rnd(o.seed)
    {
    }

    void run(DataSetGenerator& out);

private:
    // Machine and vocabulary.
    void chooseMachine();
    void buildSystemFiles();
    void buildApps();
    QString uniqueName(const QString& wanted);
    QString vendorName();
    QString randomCase(const QString& s);
    QString date(int daysBeforeScan);
    QString fileDate();
    QString md5For(const QString& path);
    QString pidText();
    // A process id that is not Explorer's.
    QString otherPid()
    {
        // Multiples of four, as Windows hands them out. Before the Explorer record exists
        // explorerPid is empty and no number equals it, so the loop ends at the first try.
        QString p;
        do
            p = QString::number(4 * rnd.between(1, 1000));
        while (p == explorerPid);
        return p;
    }
    QString guid();
    QString systemPath(const SystemFile& f, bool wow);
    QString appPath(const App& a, const QString& file) const { return a.dir + QLatin1Char('\\') + file; }

    // Records.
    Record makeRecord(const QString& section, const QString& file, const QString& checkResult, const QString& md5,
        bool anonymous = false);
    void addCleanRecords(const QString& section, int count);
    void addPlanted(int count);
    QString plantedSection(const QString& kind);
    QString plantLocation(bool allowTemp);
    void plant(const QString& kind, const QString& section, Record rec, const QString& file);

    // Bases.
    QStringList malwareBase();
    QStringList hashBase();
    QStringList systemFileBase();
    QStringList ignoreBase();
    QStringList cmdLineBase();
    QStringList blackServiceBase();
    QStringList legalServiceBase();
    QByteArray reportXml();
    QString noiseRegex();

    const DataSetOptions& o;
    // Shared by all steps. The sets and hashes below are used for lookups and never walked, so
    // their unspecified order cannot reach the output.
    SeededRandom rnd;

    bool win7 = true;
    QString winDir, profileDir, userName, programFiles, programFilesX86, programData, appDataRoaming, appDataLocal,
        tempDir, scanDateText, productName, build, csdv;
    QDate scanDate;
    // Taken from the first PROCESS record and empty until then. The planted pid-control modules
    // name it, which is why that record is made before anything is planted.
    QString explorerPid;
    // The last process id given out; pidText raises it before use.
    int nextPid = 4;

    std::vector<SystemFile> systemFiles;
    // Positions in systemFiles and not pointers, because that vector still grows while these lists
    // are filled. anyDll ends up with the invented DLLs followed by the core ones.
    std::vector<int> coreExe, coreDll, coreDriver, anyDll;
    std::vector<App> apps;
    QSet<QString> usedNames; // lower-cased file and folder names in use
    QHash<QString, QString> md5ByPath;
    // Folders of a few programs, written into IgnoreFiles.txt so that the ignore list meets files
    // that are really in the report.
    QStringList ignoredFragments;
    // Names of services met while making clean records; legalServiceBase puts them into the base
    // as far as there is room.
    QStringList legalServices;

    std::map<QString, std::vector<Record>> sections;
    // What was planted and the records themselves, filled in step by plant(). The records wait in
    // their own list and join their sections only after the clean ones have been made.
    QList<PlantedRecord> planted;
    QList<QPair<QString, Record>> plantedRecords;
    // Lines the planted records need, merged into the bases at random places.
    QStringList plantMalware, plantRegex, plantHashes, plantCmdProcess, plantCmdTask, plantBlackVirus, plantBlack,
        plantIgnore;
    QStringList flaggedMd5s; // MD5s of planted files another copy can share
};

// Fixes the identity of the machine for the entire report: Windows version, user, folders and time
// of the scan. Paths made later all start from these fields, so it has to run first.
void DataSetGenerator::Builder::chooseMachine()
{
    // Seven machines in ten are Windows 7 and the rest Windows XP. The two differ in folder
    // layout, in task names and in whether SysWOW64 paths occur.
    win7 = rnd.chance(0.7);
    const bool cyrUser = rnd.chance(0.5);
    userName = cyrUser
        ? QString::fromUtf8(rnd.pick(std::vector<const char*>(std::begin(kCyrillicUsers), std::end(kCyrillicUsers))))
        : QString::fromUtf8(rnd.pick(std::vector<const char*>(std::begin(kLatinUsers), std::end(kLatinUsers))));
    // A day within 700 days of a fixed start. The file dates are counted back from it, so they
    // move along with the scan.
    scanDate = QDate(2012, 3, 1).addDays(rnd.below(700));
    scanDateText = scanDate.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ')
        + QStringLiteral("%1:%2:%3")
              .arg(rnd.between(8, 23), 2, 10, QLatin1Char('0'))
              .arg(rnd.below(60), 2, 10, QLatin1Char('0'))
              .arg(rnd.below(60), 2, 10, QLatin1Char('0'));
    if (win7) {
        // winDir ends with a backslash and the other folders do not. Code that joins paths depends
        // on it: names follow winDir directly but need a separator after the others.
        winDir = QStringLiteral("C:\\Windows\\");
        profileDir = QStringLiteral("C:\\Users\\") + userName;
        programFiles = QStringLiteral("C:\\Program Files");
        programFilesX86 = QStringLiteral("C:\\Program Files (x86)");
        programData = QStringLiteral("C:\\ProgramData");
        appDataRoaming = profileDir + QStringLiteral("\\AppData\\Roaming");
        appDataLocal = profileDir + QStringLiteral("\\AppData\\Local");
        productName = QStringLiteral("Windows 7 Ultimate");
        build = QStringLiteral("7601");
        csdv = QStringLiteral("Service Pack 1");
    }
    else {
        winDir = QStringLiteral("C:\\WINDOWS\\");
        profileDir = QStringLiteral("C:\\Documents and Settings\\") + userName;
        programFiles = QStringLiteral("C:\\Program Files");
        // Windows XP has one program folder here, so programs that would go to the 32-bit one
        // share it with the rest.
        programFilesX86 = programFiles;
        programData = QStringLiteral("C:\\Documents and Settings\\All Users\\Application Data");
        appDataRoaming = profileDir + QStringLiteral("\\Application Data");
        appDataLocal = profileDir + QStringLiteral("\\Local Settings\\Application Data");
        productName = QStringLiteral("Microsoft Windows XP Professional");
        build = QStringLiteral("2600");
        csdv = QStringLiteral("Service Pack 3");
    }
    tempDir = win7 ? appDataLocal + QStringLiteral("\\Temp") : profileDir + QStringLiteral("\\Local Settings\\Temp");
}

// Returns the wanted name or the first free numbered one, compared without regard to case, and
// reserves it. The number goes before the last dot and is always put into the original: with
// core.dll and core2.dll taken the result is core3.dll. A name without a dot, or with one only at
// the start, gets the number at its end.
QString DataSetGenerator::Builder::uniqueName(const QString& wanted)
{
    QString name = wanted;
    int n = 2;
    while (usedNames.contains(name.toLower())) {
        const int dot = wanted.lastIndexOf(QLatin1Char('.'));
        name = dot > 0 ? wanted.left(dot) + QString::number(n) + wanted.mid(dot) : wanted + QString::number(n);
        ++n;
    }
    usedNames.insert(name.toLower());
    return name;
}

// One text in six becomes upper case, one in six lower case and the rest stay as they are. It
// gives matching without regard to case something to do.
QString DataSetGenerator::Builder::randomCase(const QString& s)
{
    switch (rnd.below(6)) {
    case 0:
        return s.toUpper();
    case 1:
        return s.toLower();
    default:
        return s;
    }
}

void DataSetGenerator::Builder::buildSystemFiles()
{
    // Appends one entry, reserves its name and returns its position for the pick lists. The name
    // is not passed through uniqueName, since a core file has to keep its real one.
    auto add = [&](const QString& line, const QString& name, const QString& relDir, bool pf) {
        usedNames.insert(name.toLower());
        SystemFile f;
        f.line = line;
        f.name = name;
        f.relDir = relDir;
        f.programFiles = pf;
        systemFiles.push_back(f);
        return int(systemFiles.size() - 1);
    };
    for (const char* n : kCoreSystem32) {
        const QString name = QString::fromLatin1(n);
        const int i = add(QStringLiteral("system32\\") + name, name, QStringLiteral("system32"), false);
        // Executables and DLLs go into the lists that clean records draw from. The .cpl entries
        // are in neither list; the CPL section finds them by their ending.
        if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
            coreExe.push_back(i);
        else if (name.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
            coreDll.push_back(i);
    }
    for (const char* n : kCoreDrivers) {
        const QString name = QString::fromLatin1(n);
        coreDriver.push_back(
            add(QStringLiteral("system32\\drivers\\") + name, name, QStringLiteral("system32\\drivers"), false));
    }
    for (const char* n : kCoreWindows) {
        const QString name = QString::fromLatin1(n);
        add(name, name, QString(), false);
    }
    for (const char* n : kCoreProgramFiles) {
        const QString rel = QString::fromLatin1(n);
        // "Internet Explorer\iexplore.exe" becomes the name iexplore.exe in the folder "Internet
        // Explorer", with the whole path kept in the base line behind %programfiles%.
        const int slash = rel.lastIndexOf(QLatin1Char('\\'));
        add(QStringLiteral("%programfiles%\\") + rel, rel.mid(slash + 1), rel.left(slash), true);
    }
    // Synthetic system files up to the wanted size of the base; every fifth
    // line of the base is a syswow64 twin, so leave room for them.
    static const char* const kPrefixes[]
        = { "ms", "win", "nt", "wmi", "dx", "sh", "cf", "sp", "ts", "wd", "net", "kb", "ac", "ps", "rd" };
    // With 6000 lines wanted this fills up to 5000 files. A target smaller than the core lists
    // adds nothing, but does not cut the core files either. systemFileBase closes whatever gap is
    // left at the end.
    const int target = std::max(0, o.sysfiles);
    while (int(systemFiles.size()) < target * 5 / 6) {
        // The prefix is picked by the fixed number 15, the length of the list above, so both have
        // to change together.
        const QString stem = QLatin1String(kPrefixes[rnd.below(15)]) + rnd.token(3, 7);
        // Out of a hundred, 70 are DLLs in system32, 12 drivers, 12 programs in system32 and 6
        // DLLs below Common Files. Only the system32 DLLs enter a pick list. The others are there
        // to fill the base, though the programs can still be chosen for a planted system-file
        // case.
        const int kind = rnd.below(100);
        if (kind < 70) {
            const QString name = uniqueName(stem + QStringLiteral(".dll"));
            anyDll.push_back(add(QStringLiteral("system32\\") + name, name, QStringLiteral("system32"), false));
        }
        else if (kind < 82) {
            const QString name = uniqueName(stem + QStringLiteral(".sys"));
            add(QStringLiteral("system32\\drivers\\") + name, name, QStringLiteral("system32\\drivers"), false);
        }
        else if (kind < 94) {
            const QString name = uniqueName(stem + QStringLiteral(".exe"));
            add(QStringLiteral("system32\\") + name, name, QStringLiteral("system32"), false);
        }
        else {
            const QString name = uniqueName(stem + QStringLiteral(".dll"));
            const QString dir
                = QStringLiteral("Common Files\\") + QLatin1String(kPrefixes[rnd.below(15)]) + rnd.token(3, 6);
            add(QStringLiteral("%programfiles%\\") + dir + QLatin1Char('\\') + name, name, dir, true);
        }
    }
    for (int i : coreDll)
        anyDll.push_back(i);
    // 64-bit machines keep 32-bit twins in SysWOW64; the base lists those it knows.
    for (SystemFile& f : systemFiles)
        if (f.relDir == QLatin1String("system32") && f.name.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
            f.wow64 = rnd.chance(0.25);
}

// 15 in 100 are Cyrillic pairs of words, 4 have an apostrophe and the other 81 are two Latin
// syllables. Names can repeat; buildApps sorts that out for folders and files.
QString DataSetGenerator::Builder::vendorName()
{
    const int kind = rnd.below(100);
    if (kind < 15) {
        return QString::fromUtf8(kCyrillicVendors[rnd.below(int(std::size(kCyrillicVendors)))]) + QLatin1Char(' ')
            + QString::fromUtf8(kCyrillicWords[rnd.below(int(std::size(kCyrillicWords)))]);
    }
    if (kind < 19)
        return QString::fromLatin1(kApostropheVendors[rnd.below(int(std::size(kApostropheVendors)))]);
    return QLatin1String(kLatinSyllables[rnd.below(int(std::size(kLatinSyllables)))])
        + QLatin1String(kLatinSyllables[rnd.below(int(std::size(kLatinSyllables)))]);
}

void DataSetGenerator::Builder::buildApps()
{
    for (const RealApp& r : kRealApps) {
        App a;
        // The fixed programs always go below the first program folder, whatever the machine.
        a.dir = programFiles + QLatin1Char('\\') + QString::fromUtf8(r.dir);
        a.exe = uniqueName(QString::fromUtf8(r.exe));
        for (const QString& d : QString::fromUtf8(r.dlls).split(QLatin1Char(',')))
            a.dlls.append(uniqueName(d));
        a.descr = QString::fromUtf8(r.descr);
        a.copyright = QString::fromUtf8(r.copyright);
        // The first folder of the path stands for the vendor and later becomes a service name or a
        // registry value name.
        a.vendor = QString::fromUtf8(r.dir).section(QLatin1Char('\\'), 0, 0);
        apps.push_back(a);
    }
    // Enough programs that the modules of the report are mostly distinct.
    const int wanted = std::max(20, o.records / 25);
    while (int(apps.size()) < wanted) {
        App a;
        const QString vendor = vendorName();
        // Half of the products carry just the vendor's name, which makes folders with the same
        // name inside each other.
        const QString product = rnd.chance(0.5)
            ? vendor
            : vendor + QLatin1Char(' ') + QLatin1String(kProductWords[rnd.below(int(std::size(kProductWords)))]);
        QString root;
        // 55 in 100 go to Program Files, 20 to the 32-bit folder, 10 each to the roaming and the
        // local profile and 5 to the folder for all users. Clean programs in a profile keep a path
        // alone from giving a planted file away.
        const int where = rnd.below(100);
        if (where < 55)
            root = programFiles;
        else if (where < 75)
            root = programFilesX86;
        else if (where < 85)
            root = appDataRoaming;
        else if (where < 95)
            root = appDataLocal;
        else
            root = programData;
        // Always one folder below the root and one more for the product, so
        // no program lies directly in a folder the heuristics watch.
        a.dir = root + QLatin1Char('\\') + vendor + QLatin1Char('\\') + product
            + (rnd.chance(0.3) ? QStringLiteral("\\bin") : QString());
        // A folder already taken gets the number of programs made so far as a suffix, so two
        // programs of one vendor do not end up sharing a folder.
        if (usedNames.contains(a.dir.toLower()))
            a.dir += QLatin1Char(' ') + QString::number(apps.size());
        usedNames.insert(a.dir.toLower());
        // "Tom's Toolbox" becomes TomsToolbox and the program TomsToolbox.exe, in one of the
        // spellings of randomCase.
        QString stem = vendor;
        stem.remove(QLatin1Char(' ')).remove(QLatin1Char('\''));
        a.exe = uniqueName(randomCase(stem + QStringLiteral(".exe")));
        const int dllCount = rnd.between(3, 14);
        for (int i = 0; i < dllCount; ++i) {
            const QString tail = QLatin1String(kModuleTails[rnd.below(int(std::size(kModuleTails)))]);
            // Four letters and a tail, such as Tomscore.dll. Vendors with the same first letters,
            // or the same tail drawn twice, would clash; uniqueName numbers them.
            a.dlls.append(uniqueName(randomCase(stem.left(4) + tail + QStringLiteral(".dll"))));
        }
        a.descr = product;
        a.copyright = QStringLiteral("Copyright © %1 %2").arg(rnd.between(2001, 2012)).arg(vendor);
        a.vendor = vendor;
        apps.push_back(a);
    }
    // Some vendors are on the ignore list.
    for (const App& a : apps)
        if (rnd.chance(0.08)) {
            const QString below = a.dir.mid(3); // without the drive
            ignoredFragments.append(QLatin1Char('\\') + below + QLatin1Char('\\'));
        }
}

// A time stamp on the day that many days before the scan, with a random time of day, in the same
// form as the time of the scan.
QString DataSetGenerator::Builder::date(int daysBeforeScan)
{
    const QDate d = scanDate.addDays(-daysBeforeScan);
    return d.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ')
        + QStringLiteral("%1:%2:%3")
              .arg(rnd.below(24), 2, 10, QLatin1Char('0'))
              .arg(rnd.below(60), 2, 10, QLatin1Char('0'))
              .arg(rnd.below(60), 2, 10, QLatin1Char('0'));
}

// Three files in a hundred are recent, at most 25 days old; the others are at least 40 days old.
// No file falls in the gap between, so the two groups stay clearly apart.
QString DataSetGenerator::Builder::fileDate()
{
    return rnd.chance(0.03) ? date(rnd.between(0, 25)) : date(rnd.between(40, 3000));
}

// The same path always gets the same hash, whatever its case, so a program met as a process and
// again in autorun looks like one file. A new path draws a new hash and remembers it.
QString DataSetGenerator::Builder::md5For(const QString& path)
{
    const QString key = path.toLower();
    auto it = md5ByPath.find(key);
    if (it != md5ByPath.end())
        return it.value();
    const QString m = rnd.hex(32);
    md5ByPath.insert(key, m);
    return m;
}

// Ids only rise, in steps that are multiples of four. Process records therefore never share one,
// and Explorer's stays its own.
QString DataSetGenerator::Builder::pidText()
{
    nextPid += 4 * rnd.between(1, 60);
    return QString::number(nextPid);
}

// Cuts 32 hex digits into groups of 8, 4, 4, 4 and 12 within braces. The digits are random and
// follow no GUID version.
QString DataSetGenerator::Builder::guid()
{
    const QString h = rnd.hex(32).toUpper();
    return QLatin1Char('{') + h.mid(0, 8) + QLatin1Char('-') + h.mid(8, 4) + QLatin1Char('-') + h.mid(12, 4)
        + QLatin1Char('-') + h.mid(16, 4) + QLatin1Char('-') + h.mid(20, 12) + QLatin1Char('}');
}

// The path of a system file in one of the spellings QOR uses; every one of
// them normalises to the file's proper place.
QString DataSetGenerator::Builder::systemPath(const SystemFile& f, bool wow)
{
    // Files below Program Files have one spelling; the variants further down apply to the Windows
    // folder.
    if (f.programFiles)
        return programFiles + QLatin1Char('\\') + f.relDir + QLatin1Char('\\') + f.name;
    // For a 32-bit twin the folder is replaced and the name kept. Callers ask for it only where
    // the base lists the twin, since the path would otherwise be a system file in a wrong place.
    QString rel = f.relDir;
    if (wow)
        rel = QStringLiteral("SysWOW64");
    const QString tail = (rel.isEmpty() ? QString() : rel + QLatin1Char('\\')) + f.name;
    switch (rnd.below(10)) {
    case 0:
        return QStringLiteral("%windir%\\") + tail.toLower();
    case 1:
        return QStringLiteral("\\\\?\\globalroot\\systemroot\\") + tail;
    case 2:
        return winDir.toUpper() + tail.toUpper();
    case 3:
        return QStringLiteral("\\systemroot\\") + tail;
    default: {
        QString r = rel;
        // The test for an empty folder comes first: files directly in the Windows folder have no
        // first letter to change, and no random number is drawn for them.
        if (!r.isEmpty() && rnd.chance(0.5))
            r[0] = r[0].toUpper(); // System32 as often as system32
        return winDir + (r.isEmpty() ? QString() : r + QLatin1Char('\\')) + f.name;
    }
    }
}

// Builds the attributes common to all file records and then those of the section. Callers add what
// depends on their own choice afterwards, such as Name for services and Type and X1 to X3 for
// autorun. An anonymous record keeps its Descr and LegalCopyright attributes but leaves them empty
// where the section has them.
Record DataSetGenerator::Builder::makeRecord(
    const QString& section, const QString& file, const QString& checkResult, const QString& md5, bool anonymous)
{
    Record r;
    auto set = [&](const char* name, const QString& value) { r.attrs.append({ QLatin1String(name), value }); };
    const bool hasDescr = !anonymous;
    // Names the folder that holds the file: C:\A\B\c.exe gives "Module of B". A bare file name has
    // no such part and leaves the end blank.
    const QString descr = hasDescr ? QStringLiteral("Module of ") + file.section(QLatin1Char('\\'), -2, -2) : QString();
    const QString copyright = hasDescr ? QStringLiteral("Copyright © Vendor") : QString();
    // The dates are drawn before the section is looked at, so records of SuspFiles use up random
    // numbers for them too, although they do not show them.
    const QString created = fileDate();
    // Nine files in ten were not changed since they were created; the rest were changed within 30
    // days of the scan.
    const QString changed = rnd.chance(0.9) ? created : date(rnd.between(0, 30));

    if (section == QLatin1String("SuspFiles")) {
        set("File", file);
        set("MD5", md5);
        set("Size", QString::number(rnd.between(2048, 900000)));
        // SuspFiles records end here with file, hash and size, and have no CheckResult or dates.
        return r;
    }
    set("File", file);
    set("CheckResult", checkResult);
    set("MD5", md5);
    set("Is64",
        (win7 && !file.contains(QLatin1String("x86")) && rnd.chance(0.6)) ? QStringLiteral("1") : QStringLiteral("0"));
    set("CreateDate", created);
    set("ChangeDate", changed);
    if (section == QLatin1String("PROCESS")) {
        set("PID", pidText());
        // Command lines come quoted (6 in 10) and bare, with and without an argument, so the
        // analysis meets each form.
        const QString quoted = rnd.chance(0.6) ? QLatin1Char('"') + file + QLatin1Char('"') : file;
        set("CmdLine", rnd.chance(0.4) ? quoted + QStringLiteral(" /background") : quoted);
        set("Descr", descr);
        set("LegalCopyright", copyright);
    }
    else if (section == QLatin1String("DLL")) {
        set("Descr", descr);
        set("LegalCopyright", copyright);
        // One to four users, none of them Explorer. addCleanRecords and addPlanted put Explorer's
        // id in where it is wanted.
        QStringList pids;
        const int n = rnd.between(1, 4);
        for (int i = 0; i < n; ++i)
            pids.append(otherPid());
        set("UsedBy", pids.join(QLatin1Char(',')));
    }
    else if (section == QLatin1String("Service") || section == QLatin1String("Drivers")) {
        set("Descr", descr);
        set("LegalCopyright", copyright);
        set("State", rnd.chance(0.6) ? QStringLiteral("4") : QStringLiteral("1"));
        set("Start", QString::number(rnd.between(0, 4)));
    }
    else if (section == QLatin1String("BHO") || section == QLatin1String("ExplorerExt")) {
        set("CLSID", guid());
        set("Descr", descr);
    }
    else if (section == QLatin1String("TaskScheduler")) {
        // C:\X\Nova.exe gives the job NovaUpdate. On Windows XP it is shown as NovaUpdate.job in
        // the Tasks folder of Windows, on Windows 7 without an extension below System32\Tasks.
        QString job = file.section(QLatin1Char('\\'), -1);
        job = job.left(job.lastIndexOf(QLatin1Char('.'))) + QStringLiteral("Update");
        set("JobName", win7 ? job : job + QStringLiteral(".job"));
        set("SHPath", win7 ? winDir + QStringLiteral("System32\\Tasks\\") : winDir + QStringLiteral("Tasks\\"));
        set("FullCmd", QLatin1Char('"') + file + QStringLiteral("\" /update"));
    }
    return r;
}

// Appends count records that the matchers should leave alone, with files and attributes typical of
// the section. It can be called more than once for a section: PROCESS gets its Explorer record in
// a first call and the rest later.
void DataSetGenerator::Builder::addCleanRecords(const QString& section, int count)
{
    std::vector<Record>& out = sections[section];
    auto verdict = [&] {
        // 70 in 100 get "-1", 25 get "0" and 5 get "3". Planted records always carry "-1", so this
        // attribute does not set them apart.
        const int v = rnd.below(100);
        return v < 70 ? QStringLiteral("-1") : v < 95 ? QStringLiteral("0") : QStringLiteral("3");
    };
    auto anyApp = [&]() -> const App& { return rnd.pick(apps); };
    // Picks from the core programs, not the invented ones, so the processes of the report have
    // familiar names.
    auto systemExe = [&]() -> const SystemFile& { return systemFiles[size_t(rnd.pick(coreExe))]; };
    auto record = [&](const QString& file, bool anonymous = false) {
        out.push_back(makeRecord(section, file, verdict(), md5For(file), anonymous));
        // The pointer is into the vector and is good until the next record is added. Callers use
        // it to add or change attributes at once.
        return &out.back();
    };

    for (int i = 0; i < count; ++i) {
        if (section == QLatin1String("PROCESS")) {
            // The first PROCESS record is always Explorer. Its id is read back from the finished
            // record, because pidText draws it inside makeRecord.
            if (explorerPid.isEmpty()) {
                const QString file = winDir + QStringLiteral("explorer.exe");
                Record r = makeRecord(section, file, QStringLiteral("0"), md5For(file));
                for (auto& a : r.attrs)
                    if (a.first == QLatin1String("PID"))
                        explorerPid = a.second;
                out.push_back(r);
                continue;
            }
            if (rnd.chance(0.45))
                record(systemPath(systemExe(), false));
            else {
                const App& a = anyApp();
                record(appPath(a, a.exe));
            }
        }
        else if (section == QLatin1String("DLL")) {
            Record* r;
            if (rnd.chance(0.5)) {
                // Half of the system modules come from the core DLLs and half from the larger list
                // that also holds the invented ones, so well-known files repeat more often.
                const SystemFile& f = systemFiles[size_t(rnd.pick(rnd.chance(0.5) ? coreDll : anyDll))];
                // The 32-bit path is used only on Windows 7 and for files whose twin the base
                // lists, and then half of the time.
                r = record(systemPath(f, f.wow64 && win7 && rnd.chance(0.5)));
            }
            else {
                const App& a = anyApp();
                // Two modules in a hundred have no description, so an empty one alone is not a
                // sign of a planted file.
                r = record(appPath(a, rnd.pick(std::vector<QString>(a.dlls.begin(), a.dlls.end()))), rnd.chance(0.02));
            }
            // Modules used by many processes, Explorer among them, as shell
            // hooks and codecs are.
            if (!explorerPid.isEmpty() && rnd.chance(0.1))
                for (auto& at : r->attrs)
                    if (at.first == QLatin1String("UsedBy")) {
                        // A module without a description that Explorer uses is just what the
                        // pid-control plant looks like. Explorer's id is therefore put in front
                        // only where Descr is filled.
                        bool anonymous = false;
                        for (auto& d : r->attrs)
                            if (d.first == QLatin1String("Descr") && d.second.isEmpty())
                                anonymous = true;
                        if (!anonymous)
                            at.second = explorerPid + QLatin1Char(',') + at.second;
                    }
        }
        else if (section == QLatin1String("Service")) {
            QString name, file;
            // About a third of the services are hosted ones, which share the file svchost.exe and
            // differ by name alone. The others take their name from the vendor and a product word.
            if (rnd.chance(0.35)) {
                name = QString::fromLatin1(kHostedServices[rnd.below(int(std::size(kHostedServices)))]);
                file = winDir + QStringLiteral("system32\\svchost.exe");
            }
            else {
                const App& a = anyApp();
                QString stem = a.vendor;
                stem.remove(QLatin1Char(' ')).remove(QLatin1Char('\''));
                name = stem + QLatin1String(kProductWords[rnd.below(int(std::size(kProductWords)))]);
                file = appPath(a, a.exe);
            }
            // Half of the names also go to the legal list, so the base holds services that occur
            // in the report as well as ones that do not.
            if (rnd.chance(0.5) && !legalServices.contains(name))
                legalServices.append(name);
            Record* r = record(file);
            r->attrs.append({ QStringLiteral("Name"), name });
        }
        else if (section == QLatin1String("Drivers")) {
            // Half are core drivers in the spellings of systemPath. The others are third-party
            // drivers with a name reserved through uniqueName, so it cannot be that of a system
            // file.
            QString file, name;
            if (rnd.chance(0.5)) {
                const SystemFile& f = systemFiles[size_t(rnd.pick(coreDriver))];
                file = systemPath(f, false);
                name = f.name.left(f.name.indexOf(QLatin1Char('.')));
            }
            else {
                name = uniqueName(
                    QLatin1String(kLatinSyllables[rnd.below(int(std::size(kLatinSyllables)))]) + rnd.token(3, 5));
                file = QStringLiteral("\\SystemRoot\\System32\\Drivers\\") + name + QStringLiteral(".sys");
            }
            Record* r = record(file);
            r->attrs.append({ QStringLiteral("Name"), name });
        }
        else if (section == QLatin1String("AUTORUN")) {
            // Needs the section to be empty, which is one reason why planted records are added to
            // the sections only after the clean ones.
            if (out.empty()) {
                // The Winlogon values every machine has: the bare shell, and
                // Userinit with its trailing comma.
                Record shell = makeRecord(section, QStringLiteral("explorer.exe"), QStringLiteral("-1"),
                    md5For(winDir + QStringLiteral("explorer.exe")));
                // The trailing comma belongs to the registry value and stands in File. The hash is
                // looked up without it, so it is that of the real userinit.exe path.
                Record userinit = makeRecord(section, winDir + QStringLiteral("system32\\userinit.exe,"),
                    QStringLiteral("-1"), md5For(winDir + QStringLiteral("system32\\userinit.exe")));
                for (Record* r : { &shell, &userinit }) {
                    r->attrs.append({ QStringLiteral("Type"), QStringLiteral("REG") });
                    r->attrs.append({ QStringLiteral("X1"), QStringLiteral("HKEY_LOCAL_MACHINE") });
                    r->attrs.append({ QStringLiteral("X2"),
                        QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon") });
                }
                shell.attrs.append({ QStringLiteral("X3"), QStringLiteral("Shell") });
                userinit.attrs.append({ QStringLiteral("X3"), QStringLiteral("Userinit") });
                out.push_back(shell);
                // Two records are made in one round, so the counter moves on by one more. With
                // room for a single record only the shell is written.
                if (count > 1) {
                    out.push_back(userinit);
                    ++i;
                }
                continue;
            }
            const App& a = anyApp();
            // One roll decides two things. Below 8 the command is wrapped in @quot; marks and
            // given an argument, and since that is also below 55 those entries are always in a Run
            // key.
            const int kind = rnd.below(100);
            QString file = appPath(a, a.exe);
            if (kind < 8)
                file = QStringLiteral("@quot;") + file + QStringLiteral("@quot; -autorun");
            Record* r = record(file);
            QString type = QStringLiteral("REG"), x1, x2, x3;
            // 55 in 100 are Run keys, 10 are entries disabled through MSConfig, 10 Active Setup,
            // 15 shortcuts in the startup folder and 10 tasks.
            if (kind < 55) {
                x1 = rnd.chance(0.5) ? QStringLiteral("HKEY_CURRENT_USER") : QStringLiteral("HKEY_LOCAL_MACHINE");
                x2 = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
                x3 = a.vendor;
            }
            else if (kind < 65) {
                x1 = QStringLiteral("HKEY_LOCAL_MACHINE");
                x2 = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSConfig\\startupreg\\") + a.vendor;
                x3 = QStringLiteral("command");
            }
            else if (kind < 75) {
                x1 = QStringLiteral("HKEY_LOCAL_MACHINE");
                x2 = QStringLiteral("Software\\Microsoft\\Active Setup\\Installed Components\\") + guid();
                x3 = QStringLiteral("StubPath");
            }
            else if (kind < 90) {
                type = QStringLiteral("LNK");
                // For a shortcut X1 is the path of the .lnk file, not a registry root. On Windows
                // XP the folders have their Russian names, so non-ASCII paths occur here too.
                x1 = profileDir
                    + (win7 ? QStringLiteral("\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\")
                            : QStringLiteral("\\Главное меню\\Программы\\Автозагрузка\\"))
                    + a.descr + QStringLiteral(".lnk");
            }
            else {
                type = QStringLiteral("TASK");
            }
            r->attrs.append({ QStringLiteral("Type"), type });
            // Parts that were not set are left out rather than written empty: a shortcut has X1
            // alone and a task has none of the three.
            if (!x1.isEmpty())
                r->attrs.append({ QStringLiteral("X1"), x1 });
            if (!x2.isEmpty())
                r->attrs.append({ QStringLiteral("X2"), x2 });
            if (!x3.isEmpty())
                r->attrs.append({ QStringLiteral("X3"), x3 });
        }
        else if (section == QLatin1String("BHO") || section == QLatin1String("ExplorerExt")
            || section == QLatin1String("PrintEXT")) {
            // Six print monitors in ten are the standard ones of system32. The four names are in
            // the core list, so the base knows them in this place.
            if (section == QLatin1String("PrintEXT") && rnd.chance(0.6)) {
                record(winDir + QStringLiteral("system32\\")
                    + QStringList { QStringLiteral("localspl.dll"), QStringLiteral("tcpmon.dll"),
                        QStringLiteral("usbmon.dll"), QStringLiteral("win32spl.dll") }[rnd.below(4)]);
                continue;
            }
            const App& a = anyApp();
            // Each program has at least one module, so there is always one to pick.
            record(appPath(a, a.dlls.at(rnd.below(int(a.dlls.size())))));
        }
        else if (section == QLatin1String("TaskScheduler")) {
            const App& a = anyApp();
            record(appPath(a, a.exe));
        }
        else if (section == QLatin1String("SPI") || section == QLatin1String("CPL")) {
            const bool spi = section == QLatin1String("SPI");
            // Collects the core files with the right ending. The search stops at the length of the
            // core list, so invented DLLs are not used, and neither are files outside system32.
            std::vector<int> pool;
            for (int k = 0; k < int(systemFiles.size()) && k < int(std::size(kCoreSystem32)); ++k)
                if (systemFiles[size_t(k)].name.endsWith(spi ? QLatin1String(".dll") : QLatin1String(".cpl")))
                    pool.push_back(k);
            record(systemPath(systemFiles[size_t(rnd.pick(pool))], false));
        }
        else if (section == QLatin1String("PORTS")) {
            if (rnd.chance(0.5))
                record(winDir + QStringLiteral("system32\\svchost.exe"));
            else {
                const App& a = anyApp();
                record(appPath(a, a.exe));
            }
        }
        else if (section == QLatin1String("SuspFiles")) {
            // Names like ~DF12AB34.tmp in the temporary folder, as many programs leave them.
            const QString name = QStringLiteral("~DF") + rnd.hex(6).toUpper() + QStringLiteral(".tmp");
            record(tempDir + QLatin1Char('\\') + name);
        }
    }
}

// A folder for a planted file, without a trailing backslash. Below the profile and program folders
// a random subfolder is added, so the file does not lie directly where the heuristics look and is
// found for the reason it was planted. allowTemp adds the temporary folder as a seventh choice.
QString DataSetGenerator::Builder::plantLocation(bool allowTemp)
{
    const int where = rnd.below(allowTemp ? 7 : 6);
    switch (where) {
    case 0:
        return winDir + QStringLiteral("system32");
    case 1:
        // winDir ends with a backslash and the callers add their own, so it is taken off here.
        return winDir.left(winDir.size() - 1);
    case 2:
        return programData + QLatin1Char('\\') + rnd.token(5, 8);
    case 3:
        return appDataLocal + QLatin1Char('\\') + rnd.token(5, 8);
    case 4:
        return programFiles + QLatin1Char('\\') + rnd.token(5, 8);
    case 5:
        return appDataRoaming + QLatin1Char('\\') + rnd.token(5, 8);
    default:
        return tempDir;
    }
}

// Chooses where a planted record appears. Some kinds are tied to one section and override this
// choice later; the random number has been drawn by then all the same.
QString DataSetGenerator::Builder::plantedSection(const QString& kind)
{
    if (kind == QLatin1String("heuristic"))
        return rnd.chance(0.5) ? QStringLiteral("PROCESS") : QStringLiteral("AUTORUN");
    if (kind == QLatin1String("system-file")) {
        static const char* const k[] = { "PROCESS", "DLL", "AUTORUN" };
        return QLatin1String(k[rnd.below(3)]);
    }
    static const char* const kPool[] = { "PROCESS", "DLL", "AUTORUN", "Service", "TaskScheduler", "BHO", "ExplorerExt",
        "SuspFiles", "SPI", "CPL", "PORTS" };
    static const int kWeight[] = { 20, 25, 25, 8, 5, 3, 2, 5, 2, 2, 3 };
    // Subtracts weights until the roll fits. A roll of 50 passes PROCESS (30 left) and DLL (5
    // left) and ends at AUTORUN. The weights add up to 100, so the return after the loop is not
    // reached.
    int roll = rnd.below(100);
    for (int i = 0; i < 11; ++i) {
        if (roll < kWeight[i])
            return QLatin1String(kPool[i]);
        roll -= kWeight[i];
    }
    return QStringLiteral("PROCESS");
}

// The one way into both lists, so the manifest and the records cannot get out of step. file has to
// be the path as it stands in the record, since the bench looks it up by that.
void DataSetGenerator::Builder::plant(const QString& kind, const QString& section, Record rec, const QString& file)
{
    planted.append({ kind, section, file });
    plantedRecords.append({ section, rec });
}

// Plants count records. Each round picks a kind, checks that its base has room, builds the file
// path and the base line that catches it, and stores the record. The base lines are only collected
// here; the functions that write the bases add noise around them up to the wanted size.
void DataSetGenerator::Builder::addPlanted(int count)
{
    struct Kind {
        const char* name;
        int weight;
    };
    // Weights out of 100. They add up to exactly 100, so a roll always finds a kind.
    static const Kind kKinds[] = { { "malware", 22 }, { "folder", 7 }, { "folder-below", 5 }, { "extension", 4 },
        { "regexp", 14 }, { "hash", 14 }, { "system-file", 8 }, { "cmdline", 5 }, { "task-cmdline", 2 },
        { "black-service", 6 }, { "heuristic", 6 }, { "pid-control", 3 }, { "common-md5", 4 } };
    // What each base can still take. Without these limits many planted records in a small base
    // would push it over the size asked for.
    int regexLeft = o.regex;
    int malwareLeft = o.malware - o.regex;
    // Three lines of CmdLineBase are layout and the rest is divided six to four: 103 lines give 60
    // for processes and 40 for tasks. cmdLineBase divides in the same way, and the two have to
    // agree.
    int cmdProcessLeft = std::max(0, (o.cmdline - 3) * 6 / 10);
    int cmdTaskLeft = std::max(0, o.cmdline - 3 - (o.cmdline - 3) * 6 / 10);
    int hashLeft = o.hashes;
    int blackLeft = o.blackServices;
    // Tells whether there is a system program to misplace; without one the system-file kind does
    // not fit.
    int sysCount = 0;
    for (const SystemFile& f : systemFiles)
        if (f.relDir == QLatin1String("system32") && f.name.endsWith(QLatin1String(".exe")))
            ++sysCount;

    for (int n = 0; n < count; ++n) {
        int roll = rnd.below(100);
        QString kind;
        for (const Kind& k : kKinds) {
            if (roll < k.weight) {
                kind = QLatin1String(k.name);
                break;
            }
            roll -= k.weight;
        }
        // A kind whose base has no room left falls back to a hash hit, and
        // that to a heuristic one, which needs no base at all.
        auto fits = [&](const QString& k) {
            if (k == QLatin1String("regexp"))
                return regexLeft > 0;
            if (k == QLatin1String("malware") || k == QLatin1String("folder") || k == QLatin1String("folder-below")
                || k == QLatin1String("extension"))
                return malwareLeft > 0;
            if (k == QLatin1String("cmdline"))
                return cmdProcessLeft > 0;
            if (k == QLatin1String("task-cmdline"))
                return cmdTaskLeft > 0;
            if (k == QLatin1String("black-service"))
                return blackLeft > 0;
            if (k == QLatin1String("hash"))
                return hashLeft > 0;
            // Needs a file flagged earlier in this loop, so the first planted record cannot be of
            // this kind.
            if (k == QLatin1String("common-md5"))
                return !flaggedMd5s.isEmpty();
            if (k == QLatin1String("system-file"))
                return sysCount > 0;
            return true;
        };
        // Two steps in this order: the first may choose a hash although the hash base is full, and
        // the second catches that.
        if (!fits(kind))
            kind = QStringLiteral("hash");
        if (!fits(kind))
            kind = QStringLiteral("heuristic");

        QString section = plantedSection(kind);
        // These sections hold libraries, so the planted file gets the extension that belongs
        // there.
        const bool dll = section == QLatin1String("DLL") || section == QLatin1String("BHO")
            || section == QLatin1String("ExplorerExt") || section == QLatin1String("SPI");
        const QString ext = dll ? QStringLiteral(".dll") : QStringLiteral(".exe");
        const bool service = section == QLatin1String("Service");
        QString file;
        // A fresh hash that md5For does not know, so no clean record shares it by path.
        QString md5 = rnd.hex(32);
        bool anonymous = false;
        bool shareable = true; // another copy may be caught by this MD5

        if (kind == QLatin1String("malware")) {
            const QString tok = rnd.token(6, 10);
            // Six in ten are listed by bare file name and may lie anywhere; the others are listed
            // as \folder\file and are placed in that folder. The base line of the first form may
            // differ in case from the record.
            if (rnd.chance(0.6)) {
                plantMalware.append(randomCase(tok + ext));
                file = plantLocation(!service) + QLatin1Char('\\') + tok + ext;
            }
            else {
                const QString folder = rnd.token(5, 8);
                plantMalware.append(QLatin1Char('\\') + folder + QLatin1Char('\\') + tok + ext);
                file = plantLocation(!service) + QLatin1Char('\\') + folder + QLatin1Char('\\') + tok + ext;
            }
            --malwareLeft;
        }
        else if (kind == QLatin1String("folder")) {
            const QString folder = rnd.token(5, 9);
            plantMalware.append(
                (rnd.chance(0.2) ? QStringLiteral("D#\\") : QStringLiteral("d#\\")) + folder + QLatin1Char('\\'));
            file = plantLocation(false) + QLatin1Char('\\') + folder.toUpper() + QLatin1Char('\\')
                + QLatin1String(kModuleTails[rnd.below(int(std::size(kModuleTails)))]) + rnd.token(2, 3) + ext;
            --malwareLeft;
        }
        else if (kind == QLatin1String("folder-below")) {
            const QString folder = rnd.token(5, 9);
            plantMalware.append(QStringLiteral("dm#\\") + folder + QLatin1Char('\\'));
            file = plantLocation(false) + QLatin1Char('\\') + folder + QLatin1Char('\\') + rnd.token(4, 8)
                + QLatin1Char('\\') + rnd.token(4, 8) + ext;
            --malwareLeft;
        }
        else if (kind == QLatin1String("extension")) {
            // Two extensions no clean record carries.
            const bool pif = rnd.chance(0.5);
            const QString line = pif ? QStringLiteral("e#.pif") : QStringLiteral("E#.SCR");
            // The two lines are added at most once each. Later files with the same extension share
            // them and use no further room in the base.
            if (!plantMalware.contains(line)) {
                plantMalware.append(line);
                --malwareLeft;
            }
            // Overrides the section drawn before: .pif files are planted in autorun and .scr files
            // as processes.
            section = pif ? QStringLiteral("AUTORUN") : QStringLiteral("PROCESS");
            file = plantLocation(true) + QLatin1Char('\\') + rnd.token(5, 9)
                + (pif ? QStringLiteral(".pif") : QStringLiteral(".scr"));
        }
        else if (kind == QLatin1String("regexp")) {
            const QString tok = rnd.token(6, 9);
            // The file name is made to fit the pattern. In the first form a number from 10 to 9999
            // satisfies "two to four digits"; in the second the token is the folder, and the name
            // within it is free. The doubled backslashes in the source give an escaped backslash
            // in the pattern.
            if (rnd.chance(0.5)) {
                plantRegex.append(QStringLiteral("regexp#\\\\") + tok + QStringLiteral("[0-9]{2,4}\\.(exe|dll)$"));
                file = plantLocation(!service) + QLatin1Char('\\') + tok + QString::number(rnd.between(10, 9999)) + ext;
            }
            else {
                plantRegex.append(QStringLiteral("REGEXP#\\\\") + tok + QStringLiteral("\\\\[a-z0-9]+\\.[a-z]{3}$"));
                file = plantLocation(!service) + QLatin1Char('\\') + tok + QLatin1Char('\\') + rnd.token(4, 8) + ext;
            }
            --regexLeft;
        }
        else if (kind == QLatin1String("hash")) {
            const App& a = rnd.pick(apps);
            // Lies beside a normal program under a name that is in no base, so its hash is what
            // gives it away. One base line in five is in upper case while the record keeps the
            // hash as drawn.
            file = a.dir + QLatin1Char('\\') + rnd.token(5, 8) + ext;
            plantHashes.append(rnd.chance(0.2) ? md5.toUpper() : md5);
            --hashLeft;
            shareable = false; // a hash-only find does not pass its MD5 on
        }
        else if (kind == QLatin1String("system-file")) {
            std::vector<QString> names;
            // A name the base also lists under syswow64 is tolerated anywhere.
            for (const SystemFile& f : systemFiles)
                if (f.relDir == QLatin1String("system32") && !f.wow64
                    && f.name.endsWith(dll ? QLatin1String(".dll") : QLatin1String(".exe")))
                    names.push_back(f.name);
            // If no system file fits, svchost.exe is used, so there is always a name to pick.
            if (names.empty())
                names.push_back(QStringLiteral("svchost.exe"));
            const QString name = rnd.pick(names);
            // A genuine system name in a random folder below the profile or the folder for all
            // users. The wrong place is the finding.
            file = (rnd.chance(0.5) ? appDataLocal : programData) + QLatin1Char('\\') + rnd.token(5, 8)
                + QLatin1Char('\\') + name;
        }
        else if (kind == QLatin1String("cmdline")) {
            // A miner started under a harmless-looking name: only its
            // command line gives it away.
            section = QStringLiteral("PROCESS");
            file = plantLocation(false) + QLatin1Char('\\') + rnd.token(5, 8) + QStringLiteral(".exe");
            const QString pool = rnd.token(5, 8);
            // The base line ends with the dot after the pool name, and the command line goes on
            // with ".example", so the line is a true part of it. Its case may differ.
            plantCmdProcess.append(randomCase(QStringLiteral("-o stratum+tcp://") + pool + QLatin1Char('.')));
            Record r = makeRecord(section, file, QStringLiteral("-1"), md5);
            // makeRecord has already filled CmdLine with a harmless one; it is replaced, not added
            // a second time.
            for (auto& a : r.attrs)
                if (a.first == QLatin1String("CmdLine"))
                    a.second = QLatin1Char('"') + file + QStringLiteral("\" -o stratum+tcp://") + pool
                        + QStringLiteral(".example:3333 -u worker -p x");
            --cmdProcessLeft;
            plant(kind, section, r, file);
            // This branch skips the common end of the loop, so the hash is handed on here.
            flaggedMd5s.append(md5);
            continue;
        }
        else if (kind == QLatin1String("task-cmdline")) {
            section = QStringLiteral("TaskScheduler");
            // The file is the real script host in its proper place, so the command line is the
            // suspicious part. Its hash is not handed on to later copies.
            file = winDir + QStringLiteral("system32\\wscript.exe");
            const QString frag = QStringLiteral("//e:jscript ") + rnd.token(5, 8) + QStringLiteral(".");
            plantCmdTask.append(frag);
            Record r = makeRecord(section, file, QStringLiteral("-1"), md5);
            // The listed fragment ends with a dot and "js" completes it in the record, so the base
            // line is again a part of the command and not the whole.
            for (auto& a : r.attrs)
                if (a.first == QLatin1String("FullCmd"))
                    a.second = file + QLatin1Char(' ') + frag + QStringLiteral("js");
            --cmdTaskLeft;
            plant(kind, section, r, file);
            continue;
        }
        else if (kind == QLatin1String("black-service")) {
            section = QStringLiteral("Service");
            // The name is what is listed, one in five in the group of file viruses. The file path
            // contains the name too, but no other base gets a line for it.
            const QString name = rnd.token(5, 9);
            (rnd.chance(0.2) ? plantBlackVirus : plantBlack).append(name);
            file = rnd.chance(0.5)
                ? winDir + QStringLiteral("system32\\drivers\\") + name + QStringLiteral(".sys")
                : programFiles + QLatin1Char('\\') + name + QLatin1Char('\\') + name + QStringLiteral(".exe");
            Record r = makeRecord(section, file, QStringLiteral("-1"), md5);
            r.attrs.append({ QStringLiteral("Name"), name });
            --blackLeft;
            plant(kind, section, r, file);
            continue;
        }
        else if (kind == QLatin1String("heuristic")) {
            // Needs no base line. Six in ten lie directly in a watched folder and the others have
            // a purely numeric name of five to seven digits, both of which clean records avoid.
            if (rnd.chance(0.6))
                // Directly in the roaming profile or the all-users folder.
                file = (rnd.chance(0.5) ? appDataRoaming
                               : win7   ? programData
                                        : QStringLiteral("C:\\Documents and Settings\\All Users"))
                    + QLatin1Char('\\') + rnd.token(5, 8) + QStringLiteral(".exe");
            else
                file = plantLocation(false) + QLatin1Char('\\') + QString::number(rnd.between(10000, 9999999))
                    + QStringLiteral(".exe");
        }
        else if (kind == QLatin1String("pid-control")) {
            // Combines the signs that clean modules never show together: no description, and use
            // by Explorer among several others. The user list is filled in further down.
            section = QStringLiteral("DLL");
            anonymous = true;
            file = appDataLocal + QLatin1Char('\\') + rnd.token(5, 8) + QLatin1Char('\\') + rnd.token(5, 8)
                + QStringLiteral(".dll");
        }
        else if (kind == QLatin1String("common-md5")) {
            // A clean-looking copy of a file flagged earlier in the run.
            static const char* const kLater[] = { "AUTORUN", "TaskScheduler", "BHO", "SuspFiles" };
            section = QLatin1String(kLater[rnd.below(4)]);
            // Takes the hash of a file already flagged, which fits() made sure exists. The path
            // beside a normal program gives no other reason to flag the copy.
            md5 = rnd.pick(std::vector<QString>(flaggedMd5s.begin(), flaggedMd5s.end()));
            const App& a = rnd.pick(apps);
            file = a.dir + QLatin1Char('\\') + rnd.token(5, 8)
                + (section == QLatin1String("BHO") ? QStringLiteral(".dll") : QStringLiteral(".exe"));
            shareable = false;
        }

        // Common end for the kinds that did not store their record themselves. It adds the
        // attributes the chosen section needs beyond those of makeRecord.
        Record r = makeRecord(section, file, QStringLiteral("-1"), md5, anonymous);
        if (section == QLatin1String("Service"))
            r.attrs.append({ QStringLiteral("Name"), rnd.token(5, 9) + QStringLiteral("svc") });
        if (kind == QLatin1String("pid-control")) {
            for (auto& a : r.attrs)
                if (a.first == QLatin1String("UsedBy")) {
                    // Explorer first, then two to six other ids. otherPid leaves Explorer's out,
                    // so it appears once.
                    QStringList pids { explorerPid };
                    const int extra = rnd.between(2, 6);
                    for (int k = 0; k < extra; ++k)
                        pids.append(otherPid());
                    a.second = pids.join(QLatin1Char(','));
                }
        }
        // An ordinary Run entry under a random value name, so the registry part gives no hint of
        // its own.
        if (section == QLatin1String("AUTORUN")) {
            r.attrs.append({ QStringLiteral("Type"), QStringLiteral("REG") });
            r.attrs.append({ QStringLiteral("X1"), QStringLiteral("HKEY_CURRENT_USER") });
            r.attrs.append(
                { QStringLiteral("X2"), QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run") });
            r.attrs.append({ QStringLiteral("X3"), rnd.token(4, 8) });
        }
        // Files flagged by the first passes lend their MD5 to later copies:
        // every finding of the process pass, and the module pass's malware
        // base findings (its system file and PID findings keep theirs).
        const bool baseKind = kind == QLatin1String("malware") || kind == QLatin1String("folder")
            || kind == QLatin1String("folder-below") || kind == QLatin1String("regexp");
        // Decides whether a later common-md5 plant may copy this file. A hash listed here although
        // the analysis does not pass it on would produce planted records that cannot be found.
        if (shareable && (section == QLatin1String("PROCESS") || (section == QLatin1String("DLL") && baseKind)))
            flaggedMd5s.append(md5);
        plant(kind, section, r, file);
    }
}

// A regexp that belongs to no planted record. A random token in it keeps it from matching the
// report, while its form resembles lines that do match.
QString DataSetGenerator::Builder::noiseRegex()
{
    // Drawn before the form is chosen, so it is used up even when the pattern turns out to have no
    // place for it.
    const QString tok = rnd.token(5, 9);
    // A few patterns (3 in 100) with no literal to anchor them, as real
    // bases have; every other one names something of its own.
    const int kind = rnd.chance(0.03) ? 8 : rnd.below(8);
    switch (kind) {
    case 0:
        return QStringLiteral("\\\\") + tok + QStringLiteral("[0-9]{1,4}\\.exe$");
    case 1:
        return QStringLiteral("^c:\\\\windows\\\\") + tok + QStringLiteral("\\\\.*\\.(exe|dll)$");
    case 2:
        return QStringLiteral("\\\\appdata\\\\roaming\\\\") + tok + QStringLiteral("[a-z0-9]{2,6}\\\\[a-z]+\\.exe");
    case 3:
        return tok + QStringLiteral("(32|64)?\\.(dll|sys)");
    case 4:
        return QStringLiteral("\\\\temp\\\\") + tok + QStringLiteral("_[a-f0-9]{4,8}\\.tmp$");
    case 5:
        return QStringLiteral("\\\\(system32|syswow64)\\\\") + tok + QStringLiteral("\\.dll$");
    case 6:
        return QStringLiteral("\\\\application data\\\\") + tok + QStringLiteral("\\\\[^\\\\]+\\.exe$");
    case 7:
        return QStringLiteral("\\\\") + tok + QStringLiteral("\\\\(bin|data|cache)\\\\.+\\.(exe|scr)");
    default:
        // The forms without a token. They describe names such as 32 hex digits or a GUID as a
        // folder, which no clean record is given.
        switch (rnd.below(4)) {
        case 0:
            return QStringLiteral("\\\\[a-f0-9]{32}\\.(exe|dll)$");
        case 1:
            return QStringLiteral("\\\\~[0-9a-f]{12,16}\\.exe$");
        case 2:
            return QStringLiteral("\\\\[a-z]{2}[0-9]{9,12}\\.(exe|com)$");
        default:
            return QStringLiteral("\\\\{[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}}\\\\[a-z]{12,}\\.exe$");
        }
    }
}

// Noise is counted so that planted and invented lines together come to the wanted number, with the
// regexps as a part of it. It has to run after addPlanted, which supplies the planted lines.
QStringList DataSetGenerator::Builder::malwareBase()
{
    QStringList lines;
    const int regexNoise = std::max(0, o.regex - int(plantRegex.size()));
    const int plainNoise = std::max(0, o.malware - o.regex - int(plantMalware.size()));
    for (int i = 0; i < regexNoise; ++i)
        lines.append((rnd.chance(0.1) ? QStringLiteral("REGEXP#") : QStringLiteral("regexp#")) + noiseRegex());
    static const char* const kDirs[] = { "\\system32\\", "\\windows\\", "\\application data\\", "\\appdata\\roaming\\",
        "\\appdata\\local\\", "\\programdata\\", "\\temp\\", "\\system32\\drivers\\",
        "\\главное меню\\программы\\автозагрузка\\", "\\мои документы\\" };
    // Repeated entries act as weights: .exe stands three times in eight.
    static const char* const kExts[] = { ".exe", ".dll", ".sys", ".exe", ".scr", ".tmp", ".exe", ".com" };
    for (int i = 0; i < plainNoise; ++i) {
        // Per thousand: 2 empty lines, 448 bare names, 350 names in a known folder, 100 d#
        // folders, 50 dm# folders, 5 extensions and 45 names in a random folder. Extensions get
        // four or five letters, so they cannot hit the three-letter ones that clean files have.
        const int kind = rnd.below(1000);
        const QString tok = rnd.token(5, 11);
        const QString ext = QLatin1String(kExts[rnd.below(int(std::size(kExts)))]);
        QString line;
        if (kind < 2)
            line = QString(); // empty lines occur in hand-edited bases
        else if (kind < 450)
            line = tok + ext;
        else if (kind < 800)
            line = QString::fromUtf8(kDirs[rnd.below(int(std::size(kDirs)))]) + tok + ext;
        else if (kind < 900)
            line = QStringLiteral("d#\\") + tok + QLatin1Char('\\');
        else if (kind < 950)
            line = QStringLiteral("dm#\\") + tok + QLatin1Char('\\');
        else if (kind < 955)
            line = QStringLiteral("e#.") + rnd.token(4, 5);
        else
            line = QLatin1Char('\\') + tok + QLatin1Char('\\') + rnd.token(4, 8) + ext;
        // 15 lines in 100 pass through randomCase, which changes about a third of them.
        lines.append(rnd.chance(0.15) ? randomCase(line) : line);
    }
    lines.append(plantMalware);
    lines.append(plantRegex);
    // Shuffled so that the planted lines, appended last, do not sit together at the end, where a
    // search from either side would have an unfair time.
    std::vector<QString> v(lines.begin(), lines.end());
    rnd.shuffle(v);
    return QStringList(v.begin(), v.end());
}

// Fills up to the wanted number with random hashes, a tenth of them in upper case, and mixes the
// planted ones in. With more planted hashes than asked for the noise count would be zero and the
// planted ones all stay.
QStringList DataSetGenerator::Builder::hashBase()
{
    std::vector<QString> v;
    v.reserve(size_t(std::max(o.hashes, 0)));
    const int noise = std::max(0, o.hashes - int(plantHashes.size()));
    for (int i = 0; i < noise; ++i) {
        const QString h = rnd.hex(32);
        v.push_back(rnd.chance(0.1) ? h.toUpper() : h);
    }
    for (const QString& h : plantHashes)
        v.push_back(h);
    rnd.shuffle(v);
    return QStringList(v.begin(), v.end());
}

// Writes a line for each system file, with a syswow64 line right after it where it has a twin. The
// order is kept and not shuffled. A small wanted size does not shorten the list, because clean
// records rely on the core files being in it.
QStringList DataSetGenerator::Builder::systemFileBase()
{
    QStringList lines;
    for (const SystemFile& f : systemFiles) {
        lines.append(f.line);
        if (f.wow64)
            lines.append(QStringLiteral("syswow64\\") + f.name);
    }
    // notepad.exe lives in both places; the base says so.
    lines.append(QStringLiteral("system32\\notepad.exe"));
    // Lines of no known form are ignored by the matcher; hand-edited bases have a few.
    lines.append(QStringLiteral("drivers\\etc\\hosts"));
    // Done before the filling below, so the size is counted without repeats. The names added after
    // it come from uniqueName and are new by themselves.
    lines.removeDuplicates();
    // Up to the wanted size with files no record names.
    while (lines.size() < o.sysfiles)
        lines.append(
            QStringLiteral("system32\\") + uniqueName(QStringLiteral("wx") + rnd.token(4, 8) + QStringLiteral(".dll")));
    return lines;
}

// The folders of real programs in the report come first, then noise up to the wanted number. Only
// after the cut to size is the list shuffled.
QStringList DataSetGenerator::Builder::ignoreBase()
{
    QStringList lines;
    for (const QString& f : ignoredFragments)
        lines.append(f);
    lines.append(plantIgnore);
    while (lines.size() < o.ignore) {
        // 10 in 100 are regexps, 45 folders below Program Files, 25 bare program names and 20
        // single files below Common Files. Random tokens keep them from covering planted files.
        const int kind = rnd.below(100);
        if (kind < 10)
            lines.append(
                QStringLiteral("regexp#\\\\") + rnd.token(5, 9) + QStringLiteral("\\\\[a-z0-9_]+\\.(exe|dll)$"));
        else if (kind < 55)
            lines.append(QStringLiteral("\\Program Files\\") + rnd.token(5, 9) + QLatin1Char('\\'));
        else if (kind < 80)
            lines.append(rnd.token(5, 10) + QStringLiteral(".exe"));
        else
            lines.append(QStringLiteral("\\common files\\") + rnd.token(5, 9) + QLatin1Char('\\') + rnd.token(4, 8)
                + QStringLiteral(".dll"));
    }
    // Cuts from the end when there are more program folders than lines wanted.
    while (lines.size() > o.ignore && !lines.isEmpty())
        lines.removeLast();
    std::vector<QString> v(lines.begin(), lines.end());
    rnd.shuffle(v);
    return QStringList(v.begin(), v.end());
}

QStringList DataSetGenerator::Builder::cmdLineBase()
{
    // Three lines of layout: the two headers and the blank line that ends
    // the process group.
    const int body = std::max(0, o.cmdline - 3);
    const int processLines = body * 6 / 10;
    const int taskLines = body - processLines;
    // Takes the planted fragments by value, tops them up with noise and shuffles within the group,
    // since the header above a line decides what it applies to. Tasks use the first three forms;
    // the last two are for processes alone.
    auto fill = [&](QStringList planted, int count, bool task) {
        while (planted.size() < count) {
            const QString tok = rnd.token(5, 9);
            switch (rnd.below(task ? 3 : 5)) {
            case 0:
                planted.append(tok + QStringLiteral(".dll,") + rnd.token(4, 8));
                break;
            case 1:
                planted.append(QStringLiteral("//e:jscript ") + tok + QLatin1Char('.'));
                break;
            case 2:
                planted.append(QStringLiteral("/c start ") + tok + QStringLiteral(".vbs"));
                break;
            case 3:
                planted.append(QStringLiteral("-o stratum+tcp://") + tok + QLatin1Char('.'));
                break;
            default:
                planted.append(QStringLiteral("--load-extension=") + tok);
                break;
            }
        }
        std::vector<QString> v(planted.begin(), planted.end());
        rnd.shuffle(v);
        return QStringList(v.begin(), v.end());
    };
    // The blank line closes the first group before the second header, so the order of these
    // additions is part of the file format.
    QStringList lines { QStringLiteral("[Process List]") };
    lines.append(fill(plantCmdProcess, processLines, false));
    lines.append(QString());
    lines.append(QStringLiteral("[Task Sheduler]"));
    lines.append(fill(plantCmdTask, taskLines, true));
    return lines;
}

// Two groups under their own headers. The first takes a tenth of the lines, or more if more were
// planted: 200 lines give 20 and 180. The headers and the blank line come on top of the number
// asked for.
QStringList DataSetGenerator::Builder::blackServiceBase()
{
    const int body = std::max(0, o.blackServices);
    const int virusCount = std::max(int(plantBlackVirus.size()), body / 10);
    QStringList virus = plantBlackVirus, ordinary = plantBlack;
    while (virus.size() < virusCount)
        virus.append(rnd.token(5, 9));
    while (virus.size() + ordinary.size() < body)
        ordinary.append(rnd.chance(0.3) ? randomCase(rnd.token(5, 9)) : rnd.token(5, 9));
    std::vector<QString> v(virus.begin(), virus.end()), w(ordinary.begin(), ordinary.end());
    // Each group is shuffled by itself. Mixing them would move services to the other header.
    rnd.shuffle(v);
    rnd.shuffle(w);
    QStringList lines { QStringLiteral("[Службы Файловых вирусов]") };
    lines.append(QStringList(v.begin(), v.end()));
    lines.append(QString());
    lines.append(QStringLiteral("[Обычные вредные службы]"));
    lines.append(QStringList(w.begin(), w.end()));
    return lines;
}

// The hosted services are always listed, even beyond the wanted number, because half of them would
// otherwise be missing from a small base. Services of the report follow while there is room, and
// invented names fill the rest.
QStringList DataSetGenerator::Builder::legalServiceBase()
{
    QStringList lines;
    for (const char* s : kHostedServices)
        lines.append(QString::fromLatin1(s));
    for (const QString& s : legalServices)
        if (lines.size() < o.legalServices)
            lines.append(s);
    while (lines.size() < o.legalServices)
        lines.append(QLatin1String(kLatinSyllables[rnd.below(int(std::size(kLatinSyllables)))]) + rnd.token(3, 6));
    return lines;
}

// Writes the report as text, section by section. It draws random numbers too, for the database
// date, the computer name and the HOSTS lines, so its place among the calls in run() affects the
// bases made after it.
QByteArray DataSetGenerator::Builder::reportXml()
{
    QString x;
    // About 400 characters per record, reserved to avoid copying the growing text again and again.
    // The size is an estimate and the string still grows if it falls short.
    x.reserve(o.records * 400 + 4096);
    x += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- QOR XML Report -->\n");
    // All values from records and machine fields pass through here and are escaped. Paths and
    // command lines contain quotes and may contain ampersands. Names are written as they are.
    auto attr = [&](const QString& name, const QString& value) {
        x += QLatin1Char(' ') + name + QStringLiteral("=\"") + xmlEscape(value) + QLatin1Char('"');
    };
    x += QStringLiteral("<QOR");
    attr(QStringLiteral("Version"), QStringLiteral("4.43"));
    attr(QStringLiteral("LogDate"), scanDateText);
    attr(QStringLiteral("MainDBDate"), scanDate.addDays(-rnd.between(0, 3)).toString(QStringLiteral("dd.MM.yyyy")));
    attr(QStringLiteral("OS_ProductName"), productName);
    // 6.1 is Windows 7 and 5.1 is Windows XP; the minor number is the same for both.
    attr(QStringLiteral("OS_MjVer"), win7 ? QStringLiteral("6") : QStringLiteral("5"));
    attr(QStringLiteral("OS_MiVer"), win7 ? QStringLiteral("1") : QStringLiteral("1"));
    attr(QStringLiteral("OS_Build"), build);
    attr(QStringLiteral("OS_CSDV"), csdv);
    // Written with its trailing backslash, unlike ProfileDir.
    attr(QStringLiteral("WinDir"), winDir);
    attr(QStringLiteral("ProfileDir"), profileDir);
    attr(QStringLiteral("IsAdmin"), QStringLiteral("True"));
    attr(QStringLiteral("IsWow64"), win7 ? QStringLiteral("True") : QStringLiteral("False"));
    attr(QStringLiteral("Session"), QStringLiteral("Console"));
    attr(QStringLiteral("BootMode"), QStringLiteral("0"));
    attr(QStringLiteral("ComputerName"), QStringLiteral("HOME-") + rnd.token(6, 6).toUpper());
    attr(QStringLiteral("UserName"), userName);
    attr(QStringLiteral("Lang"), QStringLiteral("RU"));
    x += QStringLiteral(">\n");
    // Follows the fixed list and not the map, which would sort the sections by name. A section
    // without records is left out altogether instead of being written empty.
    for (const char* name : kSections) {
        const QString section = QLatin1String(name);
        auto it = sections.find(section);
        if (it == sections.end() || it->second.empty())
            continue;
        x += QLatin1Char('<') + section + QStringLiteral(">\n");
        for (const Record& r : it->second) {
            x += QStringLiteral("<ITEM");
            for (const auto& a : r.attrs)
                attr(a.first, a.second);
            x += QStringLiteral("/>\n");
        }
        x += QStringLiteral("</") + section + QStringLiteral(">\n");
    }
    // The last two sections hold no file records.
    x += QStringLiteral("<HOSTS>\n");
    x += QStringLiteral("<ITEM Line=\"# Copyright (c) 1993-2009 Microsoft Corp.\"/>\n");
    x += QStringLiteral("<ITEM Line=\"127.0.0.1       localhost\"/>\n");
    x += QStringLiteral("<ITEM Line=\"::1             localhost\"/>\n");
    // These lines are added without escaping, which works because tokens and the fixed text hold
    // none of the special characters.
    for (int i = 0; i < 10; ++i)
        x += QStringLiteral("<ITEM Line=\"127.0.0.1 ads.") + rnd.token(5, 8) + QStringLiteral(".example\"/>\n");
    x += QStringLiteral("</HOSTS>\n<NET_DIAG>\n<DNS>\n");
    // The addresses of the two lookups are the ones that run() lists in LegalDNS.txt, so both
    // count as known.
    x += QStringLiteral(
        "<ITEM Name=\"www.example.com\" IP=\"93.184.216.34\" PingInfo=\"ping, 12ms, 93.184.216.34\"/>\n");
    x += QStringLiteral(
        "<ITEM Name=\"www.example.org\" IP=\"93.184.216.35\" PingInfo=\"ping, 15ms, 93.184.216.35\"/>\n");
    x += QStringLiteral("</DNS>\n</NET_DIAG>\n</QOR>\n");
    return x.toUtf8();
}

void DataSetGenerator::Builder::run(DataSetGenerator& out)
{
    // The order matters: system files and program folders are built from the machine's paths, and
    // the programs avoid names the system files have already taken.
    chooseMachine();
    buildSystemFiles();
    buildApps();

    const int records = std::max(0, o.records);
    // Rounded to the nearest whole record and never more than there are: 16000 records at a rate
    // of 0.02 give 320. A negative rate counts as none.
    const int plantCount = std::min(records, int(std::lround(records * std::max(0.0, o.hitRate))));
    // The Explorer record comes first so the module records can name its PID.
    const int nSections = int(std::size(kSections));
    std::vector<int> quota(static_cast<size_t>(nSections), 0);
    int assigned = 0;
    for (int i = 0; i < nSections; ++i) {
        // Rounded down, so some records remain. With 1010 records the shares add up to 1007, and
        // the module section takes the other 3.
        quota[size_t(i)] = records * kSectionShare[i] / 1000;
        assigned += quota[size_t(i)];
    }
    quota[1] += records - assigned; // the module section takes the rounding

    addCleanRecords(QStringLiteral("PROCESS"), 1); // the Explorer record
    // Must come after the Explorer record, whose id the pid-control modules name, and before the
    // clean records, whose number depends on how many were planted where.
    addPlanted(plantCount);
    std::map<QString, int> plantedPer;
    for (const auto& p : plantedRecords)
        plantedPer[p.first]++;
    int total = 1 + int(plantedRecords.size());
    for (int i = 0; i < nSections; ++i) {
        const QString section = QLatin1String(kSections[i]);
        // Planted records count towards the quota of their section, and the Explorer record
        // towards that of PROCESS.
        int want = quota[size_t(i)] - plantedPer[section] - (i == 0 ? 1 : 0);
        // A section with more planted records than its quota gets no clean ones. The second limit
        // keeps the total from passing the number asked for when such sections have used up more
        // than their share.
        want = std::max(0, std::min(want, records - total));
        addCleanRecords(section, want);
        total += want;
    }
    // Joined only now, so that addCleanRecords could find AUTORUN empty and start it with the
    // Winlogon entries.
    for (const auto& p : plantedRecords)
        sections[p.first].push_back(p.second);
    for (auto& s : sections) {
        // Shuffle all but a leading Explorer record, so planted records are
        // spread through their section.
        const size_t from = s.first == QLatin1String("PROCESS") ? 1 : 0;
        // Shuffling needs at least two movable records. The tail is shuffled as a copy and written
        // back over the same places, so the Explorer record keeps its position.
        if (s.second.size() > from + 1) {
            std::vector<Record> tail(s.second.begin() + long(from), s.second.end());
            rnd.shuffle(tail);
            std::copy(tail.begin(), tail.end(), s.second.begin() + long(from));
        }
    }
    // Counted from the sections and not taken from the options: with 0 records asked for there is
    // still the Explorer record.
    int count = 0;
    for (const auto& s : sections)
        count += int(s.second.size());

    out.m_recordCount = count;
    out.m_planted = planted;
    // The bases are made after all records, since they contain the lines that planting collected.
    // Each of these calls draws from the common random stream, so changing their order changes the
    // files.
    out.m_files[QStringLiteral("report.xml")] = reportXml();
    // The bases that can hold Cyrillic lines are written in code page 1251. HashBase and LegalDNS
    // contain ASCII alone, so UTF-8 gives the same bytes for them.
    out.m_files[QStringLiteral("Base/Malware.txt")] = joinCrLf(malwareBase(), true);
    out.m_files[QStringLiteral("Base/HashBase.txt")] = joinCrLf(hashBase(), false);
    out.m_files[QStringLiteral("Base/SystemFile.txt")] = joinCrLf(systemFileBase(), true);
    out.m_files[QStringLiteral("Base/IgnoreFiles.txt")] = joinCrLf(ignoreBase(), true);
    out.m_files[QStringLiteral("Base/CmdLineBase.txt")] = joinCrLf(cmdLineBase(), true);
    out.m_files[QStringLiteral("Base/BlackService.txt")] = joinCrLf(blackServiceBase(), true);
    out.m_files[QStringLiteral("Base/LegalService.txt")] = joinCrLf(legalServiceBase(), true);
    // Regexps anchored at both ends with the dots escaped, so each stands for exactly one address
    // of the report's DNS part.
    out.m_files[QStringLiteral("Base/LegalDNS.txt")]
        = joinCrLf({ QStringLiteral("^93\\.184\\.216\\.34$"), QStringLiteral("^93\\.184\\.216\\.35$") }, false);
    // Kind, section and path separated by tabs, the form the bench reads back to count the hits.
    // It is UTF-8, because paths may contain Cyrillic names.
    QStringList manifest;
    for (const PlantedRecord& p : planted)
        manifest.append(p.kind + QLatin1Char('\t') + p.section + QLatin1Char('\t') + p.file);
    out.m_files[QStringLiteral("planted.txt")] = joinCrLf(manifest, false);
    out.m_files[QStringLiteral("dataset.txt")] = o.describe().toUtf8();
}

DataSetGenerator::DataSetGenerator(const DataSetOptions& options)
{
    // The whole set is made here in memory, and writeTo only stores it. The builder is a temporary
    // that refers to options, which is valid because it ends with this statement.
    Builder(options).run(*this);
}

DataSetGenerator::~DataSetGenerator() = default;

bool DataSetGenerator::writeTo(const QString& dir, QString* error) const
{
    // dataset.txt goes last: its presence says the set is complete.
    std::vector<std::pair<QString, QByteArray>> ordered;
    for (const auto& f : m_files)
        if (f.first != QLatin1String("dataset.txt"))
            ordered.push_back(f);
    ordered.push_back({ QStringLiteral("dataset.txt"), m_files.at(QStringLiteral("dataset.txt")) });
    // Removed before anything is overwritten. If writing stops halfway the folder has no
    // dataset.txt and isUpToDate rejects it, instead of an old marker vouching for a mixture of
    // old and new files.
    QFile::remove(dir + QStringLiteral("/dataset.txt"));
    for (const auto& f : ordered) {
        const QString path = dir + QLatin1Char('/') + f.first;
        // Done for each file, because the bases lie in a subfolder; an existing folder counts as
        // success.
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            if (error)
                *error = QStringLiteral("cannot create the folder of ") + path;
            return false;
        }
        QFile file(path);
        // A write that stores fewer bytes than asked for, as on a full disk, counts as failure.
        // error may be null if the caller does not want the reason.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(f.second) != f.second.size()) {
            if (error)
                *error = QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString();
            return false;
        }
    }
    return true;
}

// Compares the stored description with the wanted one in full, so another option or generator
// number makes the set outdated. Beyond that it looks only for the presence of report.xml; bases
// edited or deleted by hand are not noticed, and --regen is the way to get them back.
bool DataSetGenerator::isUpToDate(const QString& dir, const DataSetOptions& options)
{
    QFile f(dir + QStringLiteral("/dataset.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return QString::fromUtf8(f.readAll()) == options.describe()
        && QFileInfo(dir + QStringLiteral("/report.xml")).isFile();
}
