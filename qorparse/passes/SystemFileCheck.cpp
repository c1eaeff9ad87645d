#include "qorparse/passes/SystemFileCheck.h"

#include "common/LowerCase.h"
#include "qorparse/match/MatchText.h"
#include "qorparse/match/ScriptStringText.h"
#include "qorparse/match/TextTests.h"
#include "qorparse/passes/PathNormalisation.h"
#include "qorparse/passes/RecordUnderTest.h"
#include "qorparse/session/AnalysisSession.h"
#include "qorparse/session/ReportDate.h"

SystemFileCheck::SystemFileCheck(AnalysisSession& session, const RecordUnderTest& r, const QString& sec)
    : s(session)
    , service(r.serviceName)
    , serviceSection(textEquals(sec, QLatin1String("SERVICE")))
    , processOrModule(textEquals(sec, QLatin1String("PROCESS")) || textEquals(sec, QLatin1String("DLL")))
    , record(r.node)
    , lowerWinDir(session.LowerWinDir.of(session.WinDir))
    , m_file(&r.file)
    , m_lowerFile(&r.lowerFile)
{
}

SystemFileCheck::SystemFileCheck(
    AnalysisSession& session, const QString& f, const QString& svc, const QString& sec, int index)
    : s(session)
    , service(svc)
    , serviceSection(textEquals(sec, QLatin1String("SERVICE")))
    , processOrModule(textEquals(sec, QLatin1String("PROCESS")) || textEquals(sec, QLatin1String("DLL")))
    , lowerWinDir(session.LowerWinDir.of(session.WinDir))
    , m_file(&f)
    , m_lowerFile(&m_ownLowerFile)
    , m_ownLowerFile(lowerCase(f))
{
    if (s.CurrentSectionNode)
        record = s.CurrentSectionNode.child(index);
}

SystemFileCheck::Step SystemFileCheck::line(const SystemFileLine& l, int nameFound)
{
    const QString& lf = lowerFile();
    // Every test of the line starts from its name in the file; the expected
    // place is made only for a file that has it.
    const bool named = nameFound == m_replacements || textContains(lf, l.name);
    bool candidate = false;
    switch (l.kind) {
    case SystemFileLine::ProgramFiles:
        if (named) {
            if (lf.contains(QLatin1String(":\\program files (x86)\\"))
                || lf.contains(QLatin1String(":\\program files\\")))
                candidate = !l.placeIn(lf, lowerWinDir);
            else
                candidate = true;
        }
        break;
    case SystemFileLine::SystemFolder:
        if (named && !l.placeIn(lf, lowerWinDir))
            candidate = !s.Bases->SystemFileBase.contains(l.name)
                && !s.Bases->SystemFileBase.contains(QStringLiteral("syswow64\\") + l.name);
        break;
    case SystemFileLine::BareName:
        if (named && !l.placeIn(lf, lowerWinDir))
            candidate = true;
        if (candidate
            && (lf.contains(QStringLiteral("system32\\") + l.name)
                || lf.contains(QStringLiteral("syswow64\\") + l.name)))
            candidate = !s.Bases->SystemFileBase.contains(QStringLiteral("system32\\") + l.name);
        break;
    case SystemFileLine::Other:
        break;
    }

    if (serviceSection) {
        // A service started from an alternate data stream: have it start
        // automatically from a plain file once the stream is gone.
        const QString& file = this->file();
        const QStringList parts = splitDelimited(file, QStringLiteral(":"));
        const QString startWrite = QStringLiteral("'HKLM', 'SYSTEM\\CurrentControlSet\\Services\\")
            + scriptStringText(service) + QStringLiteral("', 'Start', 2");
        if (!file.contains(QLatin1Char('=')) && parts.size() >= 3 && !s.RegIntParamWrites.contains(startWrite)) {
            s.RegIntParamWrites.add(startWrite);
            m_ownFile = s.WinDir.left(2) + parts.at(2);
            m_ownLowerFile = lowerCase(m_ownFile);
            m_file = &m_ownFile;
            m_lowerFile = &m_ownLowerFile;
            ++m_replacements;
        }
    }

    // From here on, the file as the service stream check left it.
    const QString& now = lowerFile();
    if (processOrModule && named && l.isPlace(now, lowerWinDir)) {
        // Both dates are needed to say they differ.
        std::optional<QString> spareCreated, spareChanged;
        const QString* created = record.attributeRef("CreateDate", spareCreated);
        const QString* changed = record.attributeRef("ChangeDate", spareChanged);
        if (created && !created->isEmpty() && changed && !changed->isEmpty()
            && reportSecond(*created) != reportSecond(*changed) && !s.SystemFileDateMismatch.containsFolded(now))
            s.SystemFileDateMismatch.add(file());
    }
    else if (candidate) {
        const qsizetype pos = now.indexOf(l.name);
        const bool afterBackslash = pos >= 0 && now.at(pos == 0 ? 0 : pos - 1) == QLatin1Char('\\');
        if (afterBackslash && !s.FlaggedFiles.containsFolded(now)) {
            s.AnalysisLog.add(QStringLiteral("[SystemFile] ") + file());
            return Found;
        }
    }

    // The file is already normalised; normalising it again would escape its
    // apostrophes twice.
    if (!m_noCopyright)
        m_noCopyright = record.equals("LegalCopyright", QString());
    if (*m_noCopyright && !s.NoCopyrightFiles.containsFolded(now) && !s.FlaggedFiles.containsFolded(now))
        s.NoCopyrightFiles.add(file());
    return Continue;
}
