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

#include "common/LowerCase.h"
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
// The keys as the lower-cased key path of an entry is compared with them.
const QString kPoliciesRunKeyLower = kPoliciesRunKey.toLower();
const QString kRunKeyLower = kRunKey.toLower();
const QString kWindowsKeyLower = kWindowsKey.toLower();
const QString kMsConfigKeyLower = kMsConfigKey.toLower();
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
    bool hasValueRef = false;
    mutable QString valueRefText;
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
        const auto readUsable = [&](AttributeName name, QString& into) {
            if (auto v = record.attribute(name); v && !v->isEmpty())
                into = std::move(*v);
        };
        readUsable("X1", keyRoot);
        readUsable("X2", keyPath);
        readUsable("X3", valueName);
    }

    // From here on the value has a reference; it is written out only when a
    // finding needs it, which few entries do.
    void buildValueRef() { hasValueRef = true; }

    // The reference is script text: an apostrophe in a key or value name
    // must not end the string literal. Empty before buildValueRef.
    const QString& valueRef() const
    {
        if (hasValueRef && valueRefText.isNull())
            valueRefText = QStringLiteral("'") + scriptStringText(keyRoot) + QStringLiteral("','")
                + scriptStringText(keyPath) + QStringLiteral("','") + scriptStringText(valueName) + QStringLiteral("'");
        return valueRefText;
    }

    QString keyText() const
    {
        return QStringLiteral("[") + keyRoot + QStringLiteral("\\") + keyPath + QStringLiteral("] ") + valueName;
    }
};

void addIfNew(AnalysisSession& s, const RecordUnderTest& r)
{
    if (!s.FlaggedFiles.containsFolded(r.lowerFile))
        s.FlaggedFiles.add(r.file);
    else
        s.Provenance.again(s.FlaggedFiles, r.file);
}

// A registry value found malicious is deleted unless it is one whose removal
// would break logon or the shell; those are repaired elsewhere.
void deleteValue(AnalysisSession& s, const Entry& e, bool excluded)
{
    if (e.isReg && !excluded)
        s.RegParamsToDelete.add(e.valueRef());
}

bool pidExclusion(const Entry& e)
{
    return containsAny(lowerCase(e.valueName), { "userinit", "shell" })
        || containsAny(e.valueName, { "AppInit_DLLs", "UIHost" });
}

bool isWinlogonEntry(const Entry& e)
{
    return e.notIgnored && containsAny(e.keyRoot, { "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_USERS" })
        && textContains(e.keyPath, kWinlogonKey) && containsAny(e.valueName, { "Shell", "Userinit", "System" });
}

void winlogonControl(AnalysisSession& s, const Entry& e, RecordUnderTest& r)
{
    const QString lower = r.lowerFile;
    const bool single = !textContains(r.file, QStringLiteral(",")) && !textContains(lower, QStringLiteral(".exe "));
    if (single) {
        if (e.valueName == QLatin1String("Userinit")
            && !textContains(lower, QStringLiteral("system32\\userinit.exe"))) {
            if (!s.FlaggedFiles.containsFolded(r.lowerFile)) {
                s.FlaggedFiles.add(r.file);
                s.AnalysisLog.add(QStringLiteral("[Userinit Control Key] ") + r.file);
            }
        }
        else if (e.valueName == QLatin1String("Shell")) {
            // Anything but the bare name is suspect, except the system's own
            // shell under its full path: that one must never be deleted.
            const bool genuineShell = lower == lowerCase(s.WinDir) + QStringLiteral("explorer.exe");
            const bool suspect = !textContains(lower, QStringLiteral("explorer.exe"))
                || textContains(lower, QStringLiteral("\\explorer.exe"));
            if (suspect && !genuineShell && !s.FlaggedFiles.containsFolded(r.lowerFile)) {
                s.FlaggedFiles.add(r.file);
                const QString national
                    = e.record.usable("NationalName") ? e.record.text("NationalName") : kUnknownNationalName;
                s.AnalysisLog.add(QStringLiteral("[Shell Control Key] ") + r.file
                    + QStringLiteral(" >>> NationalName = ") + national);
            }
        }
        else if (e.valueName == QLatin1String("System") && !s.FlaggedFiles.containsFolded(r.lowerFile)) {
            s.FlaggedFiles.add(r.file);
            s.AnalysisLog.add(QStringLiteral("[System Control Key] ") + r.file);
        }
        return;
    }

    // Several programs in one value: each one but the system's own is flagged,
    // and Userinit is reset to the system's userinit.exe.
    QString programs = lower;
    programs.replace(QStringLiteral(", "), QStringLiteral(","));
    programs.replace(QStringLiteral(".tmp "), QStringLiteral(".tmp,"));
    programs.replace(QStringLiteral(".exe "), QStringLiteral(".exe,"));
    r.setFile(programs);
    s.AutorunValueParts = StringList(splitDelimited(r.file, QStringLiteral(",")));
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

void generalTests(AnalysisSession& s, Entry& e, RecordUnderTest& r)
{
    // A copy command names its source file between the first two colons.
    if (textContains(r.lowerFile, QStringLiteral("copy "))) {
        const QStringList pieces = splitDelimited(r.file, QStringLiteral(":"));
        if (pieces.size() == 3)
            r.setFile(s.WinDir.left(2) + pieces[1].left(std::max<qsizetype>(0, pieces[1].size() - 2)));
    }

    if (e.isReg) {
        e.buildValueRef();
        // The misspelt variable is the mark of a known event-log hijack.
        if (textContains(r.lowerFile, QStringLiteral("%systenroot%"))) {
            s.Provenance.noteRule(QStringLiteral("event log source hijack"));
            s.RegParamWrites.add(kEventlogRepair);
        }
    }

    const bool eventlogException = textContains(e.keyPath, kEventlogExceptionKey);
    const QString lowerName = lowerCase(e.valueName);

    if (e.notIgnored && !s.FlaggedFiles.containsFolded(r.lowerFile) && bHeuristic(s, r)) {
        s.FlaggedFiles.add(r.file);
        s.AnalysisLog.add(QStringLiteral("[Heuristic] ") + r.file);
        AddListOfRemoteMD5(s, r.md5);
        e.notByHeuristics = false;
        deleteValue(s, e, containsAny(lowerName, { "userinit", "shell", "load", "appinit_dlls", "system" }));
    }

    if (e.notIgnored && !eventlogException && e.notByHeuristics && bSearchMalware(s, r)) {
        AddListOfRemoteMD5(s, r.md5);
        e.notByMalware = false;
        deleteValue(s, e,
            containsAny(lowerName, { "userinit", "shell" })
                || containsAny(e.valueName, { "AppInit_DLLs", "UIHost", "EventMessageFile" })
                || textContains(e.keyPath, kSecurityProvidersKey));
        addIfNew(s, r);
    }

    if (e.notByHeuristics && e.notByMalware && s.PidFlaggedModules.containsFolded(r.lowerFile)) {
        deleteValue(s, e, pidExclusion(e));
        addIfNew(s, r);
        s.AnalysisLog.add(QStringLiteral("[PID Control] ") + r.file);
        e.notByPid = false;
    }

    // An empty MD5 identifies nothing.
    if (e.notByHeuristics && e.notByMalware && e.notByPid && s.SearchMd5 && !r.md5.isEmpty()) {
        QString tag;
        if (s.Bases->HashBase.contains(r.md5))
            tag = QStringLiteral("[HashBase] ");
        else if (s.RemoteMd5List.contains(r.md5) && !eventlogException)
            tag = QStringLiteral("[Common MD5] ");
        if (!tag.isEmpty()) {
            addIfNew(s, r);
            logHashFinding(s, r, tag);
            e.notByHash = false;
            deleteValue(s, e, pidExclusion(e));
        }
    }

    if (e.notIgnored && e.notByHeuristics && e.notByMalware && e.notByPid && e.notByHash
        && bSearchSystemFile(s, r, QStringLiteral("AUTORUN"))) {
        s.FlaggedFiles.add(r.file);
        deleteValue(s, e, containsAny(lowerName, { "userinit", "shell" }));
    }
}

void closingSteps(AnalysisSession& s, Entry& e, const RecordUnderTest& r)
{
    // The anti-virus's own event-log source is never removed, whoever flagged it.
    if (textContains(e.keyPath, kEventlogExceptionKey)) {
        for (int at = s.FlaggedFiles.indexOfFolded(r.lowerFile); at >= 0;
             at = s.FlaggedFiles.indexOfFolded(r.lowerFile))
            s.FlaggedFiles.removeAt(at);
    }

    if (!e.notIgnored || s.FlaggedFiles.containsFolded(r.lowerFile))
        return;

    if (e.record.equals("Type", QStringLiteral("INI")) && e.record.usable("X1"))
        e.iniFile = e.record.text("X1");

    const QString lowerPath = lowerCase(e.keyPath);
    const bool msConfig = textContains(lowerPath, kMsConfigKeyLower);
    if (textContains(lowerPath, kPoliciesRunKeyLower) || textContains(lowerPath, kRunKeyLower) || msConfig) {
        if (r.lowerFile == QLatin1String("iexplore.exe")) {
            s.Provenance.noteRule(QStringLiteral("bare iexplore.exe started at logon"));
            s.RegParamsToDelete.add(e.valueRef());
        }
        if (!msConfig)
            s.AutorunFiles.add(QStringLiteral("[Run] ") + r.file + QStringLiteral(" >>> ") + e.keyText());
    }

    if (textContains(lowerPath, kWindowsKeyLower)) {
        if (s.PidWatchedModules.containsFolded(r.lowerFile)) {
            s.FlaggedFiles.add(r.file);
            s.AnalysisLog.add(QStringLiteral("[PID Control] ") + r.file);
        }
        if (!s.FlaggedFiles.containsFolded(r.lowerFile))
            s.AutorunFiles.add(QStringLiteral("[Load] ") + r.file + QStringLiteral(" >>> ") + e.keyText());
    }

    if (textContains(lowerCase(e.iniFile), QStringLiteral("win.ini")))
        s.AutorunFiles.add(
            QStringLiteral("[WIN.INI] ") + r.file + QStringLiteral(" >>> [") + e.iniFile + QStringLiteral("]"));

    // The entry's record is the record under test.
    recentFileTest(s, r);
}

bool outsideRunOnce(const Entry& e)
{
    return !textContains(e.keyPath, kRunOnceKey) && !textContains(e.keyPath, kRunOnceExKey)
        && !textContains(e.keyPath, kRunServicesOnceKey);
}

// A start-up entry that opens a web address: the registry value goes, and a
// shortcut to one is the mark of a link infection.
void webAddressRules(AnalysisSession& s, Entry& e, const RecordUnderTest& r)
{
    if (!textContains(r.lowerFile, QStringLiteral("http://")))
        return;
    e.readKey();
    if (e.isReg && outsideRunOnce(e)) {
        e.buildValueRef();
        s.AnalysisLog.add(QStringLiteral("[http://] ") + r.file);
        s.RegParamsToDelete.add(e.valueRef());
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
        s.ItemUnverifiedRead = false;
        s.ItemResult3Read = false;
        RecordUnderTest r;
        if (GetNameFileMD5(s, i, r)) {
            if (record.equals("CheckResult", QStringLiteral("-1"))) {
                e.readKey();
                e.notIgnored = bSearchIgnoreFile(s, r);
                if (isWinlogonEntry(e))
                    winlogonControl(s, e, r);
                else
                    generalTests(s, e, r);
                closingSteps(s, e, r);
            }
            else {
                webAddressRules(s, e, r);
            }
        }
        s.progressStep();
    }
}
