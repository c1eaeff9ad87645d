// Components that Internet Explorer and the shell register by class
// identifier: downloaded ActiveX controls (DPF), Active Setup components and
// protocol handlers. A component whose file is malicious loses its file and
// its registration: the control's key for a DPF entry, the class identifier
// for the other two.
//
// Every registration removed is built from the record being judged alone; a
// record that lacks part of it has its file removed and no registration.
#include "qorparse/passes/ActiveXPasses.h"

#include "qorparse/passes/Passes.h"

#include "qorparse/passes/HashHeuristics.h"
#include "qorparse/passes/ListMatchers.h"
#include "qorparse/passes/PassSupport.h"
#include "qorparse/session/AnalysisSession.h"

namespace {

// The hash test; true when it flagged the file.
bool hashFinding(AnalysisSession& s, const RecordUnderTest& r)
{
    if (!s.SearchMd5 || s.FlaggedFiles.containsFolded(r.lowerFile))
        return false;
    const QString tag = hashFindingTag(s, r.md5);
    if (tag.isEmpty())
        return false;
    s.FlaggedFiles.add(r.file);
    logHashFinding(s, r, tag);
    return true;
}

void examineDpf(AnalysisSession& s, const RecordUnderTest& r)
{
    const XmlNode& record = r.node;
    bool notFlaggedByBases = true;
    // Asked even for a file an earlier pass flagged: the control's key must go.
    if (bSearchMalware(s, r)) {
        const QString removal = dpfKeyRemoval(record.text("RegKey"), record.text("CLSID"));
        if (!removal.isEmpty())
            s.RegKeysToDelete.add(removal);
        notFlaggedByBases = false;
        flagWithMd5(s, r);
    }
    // A hash alone does not prove the registration is the control's own.
    if (notFlaggedByBases)
        hashFinding(s, r);
    recentFileTest(s, r);
}

void examineRegisteredComponent(AnalysisSession& s, const RecordUnderTest& r)
{
    const XmlNode& record = r.node;
    const QString clsid = record.usable("CLSID") ? scriptStringText(record.text("CLSID")) : QString();
    bool notFlaggedByBases = true;
    if (bSearchMalware(s, r)) {
        notFlaggedByBases = false;
        if (!clsid.isEmpty() && !s.ClsidToDelete.contains(clsid))
            s.ClsidToDelete.add(clsid);
        flagWithMd5(s, r);
    }
    if (notFlaggedByBases && hashFinding(s, r) && !clsid.isEmpty() && !s.ClsidToDelete.contains(clsid))
        s.ClsidToDelete.add(clsid);
    // Unsigned files are worth a look only when no base judged them.
    const std::optional<QString> copyright = record.attribute("LegalCopyright");
    if (notFlaggedByBases && copyright && copyright->isEmpty() && !s.NoCopyrightFiles.containsFolded(r.lowerFile)
        && !s.FlaggedFiles.containsFolded(r.lowerFile))
        s.NoCopyrightFiles.add(r.file);
    recentFileTest(s, r);
}

// "{" hexadecimal digits and hyphens "}".
bool looksLikeClassId(const QString& text)
{
    if (text.size() < 3 || !text.startsWith(QLatin1Char('{')) || !text.endsWith(QLatin1Char('}')))
        return false;
    for (int i = 1; i < text.size() - 1; ++i) {
        const char16_t c = text.at(i).unicode();
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!hex && c != u'-')
            return false;
    }
    return true;
}

} // namespace

QString dpfControlKey(const QString& regKey, const QString& clsid)
{
    QString key = regKey;
    while (key.endsWith(QLatin1Char('\\')))
        key.chop(1);
    // Half a key would name the whole Distribution Units key, or no key; an
    // identifier never holds a backslash, so one that does names another key.
    if (key.isEmpty() || clsid.isEmpty() || clsid.contains(QLatin1Char('\\')))
        return QString();
    // Some reports give the control's own key, the identifier included. Only
    // a real class identifier is recognised there: a plain name could equal
    // the parent key's own name and widen the removal to every control.
    if (looksLikeClassId(clsid) && key.section(QLatin1Char('\\'), -1).compare(clsid, Qt::CaseInsensitive) == 0)
        return key;
    return key + QLatin1Char('\\') + clsid;
}

QString dpfKeyRemoval(const QString& regKey, const QString& clsid)
{
    const QString key = dpfControlKey(regKey, clsid);
    if (key.isEmpty())
        return QString();
    return QStringLiteral("'HKLM', '") + scriptStringText(key) + QStringLiteral("'");
}

void SearchDPF(AnalysisSession& s)
{
    forEachExaminedRecord(s, QStringLiteral("DPF"), examineDpf);
}

void SearchActivateSetupProtocolExt(AnalysisSession& s, const QString& section)
{
    forEachExaminedRecord(s, section, examineRegisteredComponent);
}

void SearchActivateSetup(AnalysisSession& s)
{
    SearchActivateSetupProtocolExt(s, QStringLiteral("ActiveSetup"));
}

void SearchProtocolExt(AnalysisSession& s)
{
    SearchActivateSetupProtocolExt(s, QStringLiteral("ProtocolExt"));
}
