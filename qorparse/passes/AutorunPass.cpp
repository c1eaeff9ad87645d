// The autorun pass: every start-up point QOR lists. The Winlogon Shell,
// Userinit and System values get a control of their own, because malware
// chains itself behind the system programs there and the value must be
// repaired rather than deleted. Every other entry runs the general tests
// (heuristics, malware base, the module pass's PID control, hash, system-file
// places); a hit flags the file and, for a registry value, deletes the value,
// except for values whose deletion would break logon or the shell. Entries
// that survive are listed for the consultant when they start from Run, Load
// or win.ini. Entries that point at a web address instead of a file are
// removed from the registry, and shortcuts to one raise the link advice.
#include "qorparse/passes/PassSupport.h"
#include "qorparse/passes/Passes.h"

#include "qorparse/common/AnalyserTexts.h"
#include "qorparse/match/TextTests.h"
#include "qorparse/passes/HashHeuristics.h"
#include "qorparse/passes/ListMatchers.h"
#include "qorparse/passes/PathNormalisation.h"
#include "qorparse/session/AnalysisSession.h"

#include <algorithm>
#include <initializer_list>

namespace {

const QString kWinlogonKey = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon");
const QString kPoliciesRunKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\Run");
const QString kRunKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString kWindowsKey = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows");
const QString kMsConfigKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSConfig\\startupreg");
const QString kRunOnceKey = QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce");
const QString kRunServicesOnceKey = QStringLiteral("\\Microsoft\\Windows\\CurrentVersion\\RunServicesOnce");
const QString kRunOnceExKey = QStringLiteral("\\Microsoft\\Windows\\CurrentVersion\\RunOnceEx");
const QString kEventlogExceptionKey = QStringLiteral("SYSTEM\\CurrentControlSet\\Services\\Eventlog\\Doctor Web\\");
const QString kSecurityProvidersKey = QStringLiteral("System\\CurrentControlSet\\Control\\SecurityProviders");
const QString kUserinitRestore
    = QStringLiteral("'HKLM', 'SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon', 'UserInit', "
                     "GetEnvironmentVariable('WinDir')+'\\system32\\userinit.exe,'");
const QString kEventlogRepair
    = QStringLiteral("'HKEY_LOCAL_MACHINE', 'SYSTEM\\CurrentControlSet\\Services\\Eventlog\\System\\ip100Avista', "
                     "'EventMessageFile', 'REG_EXPAND_SZ', '%SystemRoot%\\System32\\netevent.dll'");
const QString kUnknownNationalName = analyserText(AnalyserText::UnknownNationalName);

bool containsAny(const QString& text, std::initializer_list<const char*> needles)
{
    for (const char* n : needles)
        if (textContains(text, QLatin1String(n)))
            return true;
    return false;
}

// One start-up entry as the pass sees it.
struct Entry {
    const XmlNode& record;
    int index;
    bool isReg = false;
    QString keyRoot;
    QString keyPath;
    QString valueName;
    QString iniFile;
    QString valueRef;
    bool notIgnored = true;
    bool notByHeuristics = true;
    bool notByMalware = true;
    bool notByPid = true;
    bool notByHash = true;

    Entry(const XmlNode& r, int i)
        : record(r)
        , index(i)
    {
    }

    void readKey()
    {
        isReg = record.equals("Type", QStringLiteral("REG"));
        if (!isReg)
            return;
        if (record.usable("X1"))
            keyRoot = record.text("X1");
        if (record.usable("X2"))
            keyPath = record.text("X2");
        if (record.usable("X3"))
            valueName = record.text("X3");
    }

    // The reference is script text: an apostrophe in a key or value name
    // must not end the string literal.
    void buildValueRef()
    {
        valueRef = QStringLiteral("'") + scriptStringText(keyRoot) + QStringLiteral("','") + scriptStringText(keyPath)
            + QStringLiteral("','") + scriptStringText(valueName) + QStringLiteral("'");
    }

    QString keyText() const
    {
        return QStringLiteral("[") + keyRoot + QStringLiteral("\\") + keyPath + QStringLiteral("] ") + valueName;
    }
};

void addIfNew(AnalysisSession& s)
{
    if (!s.FlaggedFiles.contains(s.CurrentFile))
        s.FlaggedFiles.add(s.CurrentFile);
    else
        s.Provenance.again(s.FlaggedFiles, s.CurrentFile);
}

// A registry value found malicious is deleted unless it is one whose removal
// would break logon or the shell; those are repaired elsewhere.
void deleteValue(AnalysisSession& s, const Entry& e, bool excluded)
{
    if (e.isReg && !excluded)
        s.RegParamsToDelete.add(e.valueRef);
}

bool pidExclusion(const Entry& e)
{
    return containsAny(e.valueName.toLower(), { "userinit", "shell" })
        || containsAny(e.valueName, { "AppInit_DLLs", "UIHost" });
}

bool isWinlogonEntry(const Entry& e)
{
    return e.notIgnored && containsAny(e.keyRoot, { "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_USERS" })
        && textContains(e.keyPath, kWinlogonKey) && containsAny(e.valueName, { "Shell", "Userinit", "System" });
}

void winlogonControl(AnalysisSession& s, const Entry& e)
{
    const QString lower = s.CurrentFile.toLower();
    const bool single
        = !textContains(s.CurrentFile, QStringLiteral(",")) && !textContains(lower, QStringLiteral(".exe "));
    if (single) {
        if (e.valueName == QLatin1String("Userinit")
            && !textContains(lower, QStringLiteral("system32\\userinit.exe"))) {
            if (!s.FlaggedFiles.contains(s.CurrentFile)) {
                s.FlaggedFiles.add(s.CurrentFile);
                s.AnalysisLog.add(QStringLiteral("[Userinit Control Key] ") + s.CurrentFile);
            }
        }
        else if (e.valueName == QLatin1String("Shell")) {
            // Anything but the bare name is suspect, except the system's own
            // shell under its full path: that one must never be deleted.
            const bool genuineShell = lower == s.WinDir.toLower() + QStringLiteral("explorer.exe");
            const bool suspect = !textContains(lower, QStringLiteral("explorer.exe"))
                || textContains(lower, QStringLiteral("\\explorer.exe"));
            if (suspect && !genuineShell && !s.FlaggedFiles.contains(s.CurrentFile)) {
                s.FlaggedFiles.add(s.CurrentFile);
                const QString national
                    = e.record.usable("NationalName") ? e.record.text("NationalName") : kUnknownNationalName;
                s.AnalysisLog.add(QStringLiteral("[Shell Control Key] ") + s.CurrentFile
                    + QStringLiteral(" >>> NationalName = ") + national);
            }
        }
        else if (e.valueName == QLatin1String("System") && !s.FlaggedFiles.contains(s.CurrentFile)) {
            s.FlaggedFiles.add(s.CurrentFile);
            s.AnalysisLog.add(QStringLiteral("[System Control Key] ") + s.CurrentFile);
        }
        return;
    }

    // Several programs in one value: each one but the system's own is flagged,
    // and Userinit is reset to the system's userinit.exe.
    s.CurrentFile = lower;
    s.CurrentFile.replace(QStringLiteral(", "), QStringLiteral(","));
    s.CurrentFile.replace(QStringLiteral(".tmp "), QStringLiteral(".tmp,"));
    s.CurrentFile.replace(QStringLiteral(".exe "), QStringLiteral(".exe,"));
    s.AutorunValueParts = StringList(splitDelimited(s.CurrentFile, QStringLiteral(",")));
    for (const QString& piece : s.AutorunValueParts) {
        if (textContains(piece, QStringLiteral("explorer.exe")) || textContains(piece, QStringLiteral("userinit.exe"))
            || s.FlaggedFiles.contains(piece))
            continue;
        s.AnalysisLog.add(QStringLiteral("[Shell Control] ") + piece);
        s.FlaggedFiles.add(piece);
        if (e.valueName == QLatin1String("Userinit") && !s.RegStrParamWrites.contains(kUserinitRestore))
            s.RegStrParamWrites.add(kUserinitRestore);
    }
}

void generalTests(AnalysisSession& s, Entry& e)
{
    // A copy command names its source file between the first two colons.
    if (textContains(s.CurrentFile.toLower(), QStringLiteral("copy "))) {
        const QStringList pieces = splitDelimited(s.CurrentFile, QStringLiteral(":"));
        if (pieces.size() == 3)
            s.CurrentFile = s.WinDir.left(2) + pieces[1].left(std::max<qsizetype>(0, pieces[1].size() - 2));
    }

    if (e.isReg) {
        e.buildValueRef();
        // The misspelt variable is the mark of a known event-log hijack.
        if (textContains(s.CurrentFile.toLower(), QStringLiteral("%systenroot%"))) {
            s.Provenance.noteRule(QStringLiteral("event log source hijack"));
            s.RegParamWrites.add(kEventlogRepair);
        }
    }

    const bool eventlogException = textContains(e.keyPath, kEventlogExceptionKey);
    const QString lowerName = e.valueName.toLower();

    if (e.notIgnored && !s.FlaggedFiles.contains(s.CurrentFile) && bHeuristic(s, s.CurrentFile)) {
        s.FlaggedFiles.add(s.CurrentFile);
        s.AnalysisLog.add(QStringLiteral("[Heuristic] ") + s.CurrentFile);
        AddListOfRemoteMD5(s, s.CurrentMd5);
        e.notByHeuristics = false;
        deleteValue(s, e, containsAny(lowerName, { "userinit", "shell", "load", "appinit_dlls", "system" }));
    }

    if (e.notIgnored && !eventlogException && e.notByHeuristics && bSearchMalware(s, s.CurrentFile)) {
        AddListOfRemoteMD5(s, s.CurrentMd5);
        e.notByMalware = false;
        deleteValue(s, e,
            containsAny(lowerName, { "userinit", "shell" })
                || containsAny(e.valueName, { "AppInit_DLLs", "UIHost", "EventMessageFile" })
                || textContains(e.keyPath, kSecurityProvidersKey));
        addIfNew(s);
    }

    if (e.notByHeuristics && e.notByMalware && s.PidFlaggedModules.contains(s.CurrentFile)) {
        deleteValue(s, e, pidExclusion(e));
        addIfNew(s);
        s.AnalysisLog.add(QStringLiteral("[PID Control] ") + s.CurrentFile);
        e.notByPid = false;
    }

    // An empty MD5 identifies nothing.
    if (e.notByHeuristics && e.notByMalware && e.notByPid && s.SearchMd5 && !s.CurrentMd5.isEmpty()) {
        QString tag;
        if (s.Bases->HashBase.contains(s.CurrentMd5))
            tag = QStringLiteral("[HashBase] ");
        else if (s.RemoteMd5List.contains(s.CurrentMd5) && !eventlogException)
            tag = QStringLiteral("[Common MD5] ");
        if (!tag.isEmpty()) {
            addIfNew(s);
            s.AnalysisLog.add(tag + s.CurrentFile + QStringLiteral(" = ") + s.CurrentMd5);
            e.notByHash = false;
            deleteValue(s, e, pidExclusion(e));
        }
    }

    if (e.notIgnored && e.notByHeuristics && e.notByMalware && e.notByPid && e.notByHash
        && bSearchSystemFile(s, s.CurrentFile, QString(), QStringLiteral("AUTORUN"), e.index)) {
        s.FlaggedFiles.add(s.CurrentFile);
        deleteValue(s, e, containsAny(lowerName, { "userinit", "shell" }));
    }
}

void closingSteps(AnalysisSession& s, Entry& e)
{
    // The anti-virus's own event-log source is never removed, whoever flagged it.
    if (textContains(e.keyPath, kEventlogExceptionKey)) {
        for (int at = s.FlaggedFiles.indexOf(s.CurrentFile); at >= 0; at = s.FlaggedFiles.indexOf(s.CurrentFile))
            s.FlaggedFiles.removeAt(at);
    }

    if (!e.notIgnored || s.FlaggedFiles.contains(s.CurrentFile))
        return;

    if (e.record.equals("Type", QStringLiteral("INI")) && e.record.usable("X1"))
        e.iniFile = e.record.text("X1");

    const QString lowerPath = e.keyPath.toLower();
    const bool msConfig = textContains(lowerPath, kMsConfigKey.toLower());
    if (textContains(lowerPath, kPoliciesRunKey.toLower()) || textContains(lowerPath, kRunKey.toLower()) || msConfig) {
        if (s.CurrentFile.toLower() == QLatin1String("iexplore.exe")) {
            s.Provenance.noteRule(QStringLiteral("bare iexplore.exe started at logon"));
            s.RegParamsToDelete.add(e.valueRef);
        }
        if (!msConfig)
            s.AutorunFiles.add(QStringLiteral("[Run] ") + s.CurrentFile + QStringLiteral(" >>> ") + e.keyText());
    }

    if (textContains(lowerPath, kWindowsKey.toLower())) {
        if (s.PidWatchedModules.contains(s.CurrentFile)) {
            s.FlaggedFiles.add(s.CurrentFile);
            s.AnalysisLog.add(QStringLiteral("[PID Control] ") + s.CurrentFile);
        }
        if (!s.FlaggedFiles.contains(s.CurrentFile))
            s.AutorunFiles.add(QStringLiteral("[Load] ") + s.CurrentFile + QStringLiteral(" >>> ") + e.keyText());
    }

    if (textContains(e.iniFile.toLower(), QStringLiteral("win.ini")))
        s.AutorunFiles.add(
            QStringLiteral("[WIN.INI] ") + s.CurrentFile + QStringLiteral(" >>> [") + e.iniFile + QStringLiteral("]"));

    if (e.record.usable("CreateDate") && !s.FlaggedFiles.contains(s.CurrentFile))
        SearchCreateToNMounth(s, e.record.text("CreateDate"), s.CurrentFile);
}

bool outsideRunOnce(const Entry& e)
{
    return !textContains(e.keyPath, kRunOnceKey) && !textContains(e.keyPath, kRunOnceExKey)
        && !textContains(e.keyPath, kRunServicesOnceKey);
}

// A start-up entry that opens a web address: the registry value goes, and a
// shortcut to one is the mark of a link infection.
void webAddressRules(AnalysisSession& s, Entry& e)
{
    if (!textContains(s.CurrentFile.toLower(), QStringLiteral("http://")))
        return;
    e.readKey();
    if (e.isReg && outsideRunOnce(e)) {
        e.buildValueRef();
        s.AnalysisLog.add(QStringLiteral("[http://] ") + s.CurrentFile);
        s.RegParamsToDelete.add(e.valueRef);
    }
    else if (e.record.equals("Type", QStringLiteral("LNK")) && outsideRunOnce(e)) {
        if (!s.Recommendations.contains(s.LinkInfectionText))
            s.Recommendations.add(s.LinkInfectionText);
    }
}

} // namespace

void SearchAutorun(AnalysisSession& s)
{
    if (!enterSection(s, QStringLiteral("AUTORUN")))
        return;
    const XmlNode section = s.CurrentSectionNode;

    for (int i = 0; i < section.childCount(); ++i) {
        const XmlNode record = section.child(i);
        Entry e(record, i);
        s.CurrentMd5.clear();
        s.CurrentIs64.clear();
        s.ItemUnverifiedRead = false;
        s.ItemResult3Read = false;
        if (GetNameFileMD5(s, i)) {
            if (record.equals("CheckResult", QStringLiteral("-1"))) {
                e.readKey();
                e.notIgnored = bSearchIgnoreFile(s, s.CurrentFile);
                if (isWinlogonEntry(e))
                    winlogonControl(s, e);
                else
                    generalTests(s, e);
                closingSteps(s, e);
            }
            else {
                webAddressRules(s, e);
            }
        }
        s.progressStep();
    }
}
