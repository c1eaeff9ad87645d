/*
 * Flattens a session into one JSON object: plain string lists become arrays through jsonLines(),
 * findings and messages become arrays of small objects. The panes come from the session's
 * PanesModel, the load errors and run lists from the session itself, and the knowledge bases
 * through its Bases pointer. The session is only read, so the report shows whatever it holds at
 * the time of the call.
 */
#include "qorparse/cli/JsonReport.h"

#include "qorparse/output/ScriptExplanation.h"
#include "qorparse/session/AnalysisSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonArray jsonLines(const QStringList& lines)
{
    QJsonArray a;
    for (const QString& l : lines)
        a.append(l);
    return a;
}

} // namespace

QByteArray jsonReport(const AnalysisSession& s, bool withBases)
{
    const PanesModel& p = s.Panes;
    QJsonObject o;
    o.insert(QStringLiteral("script"), jsonLines(p.script));
    o.insert(QStringLiteral("explain"), scriptExplanationJson(p));
    QJsonArray findings;
    for (const FindingLine& f : p.findings) {
        QJsonObject fo;
        fo.insert(QStringLiteral("text"), f.text);
        // An empty colour is written as null; the key is present either way.
        fo.insert(QStringLiteral("color"), f.color.isEmpty() ? QJsonValue() : QJsonValue(f.color));
        findings.append(fo);
    }
    o.insert(QStringLiteral("findings"), findings);
    o.insert(QStringLiteral("log"), jsonLines(p.log));
    QJsonArray status;
    for (const QString& t : p.status)
        status.append(t);
    o.insert(QStringLiteral("status"), status);
    QJsonObject ind;
    ind.insert(QStringLiteral("HTM"), p.htmIndicator);
    ind.insert(QStringLiteral("XML"), p.xmlIndicator);
    o.insert(QStringLiteral("indicators"), ind);
    QJsonArray messages;
    for (const MessageRecord& m : p.messages) {
        QJsonObject mo;
        mo.insert(QStringLiteral("caption"), m.caption);
        mo.insert(QStringLiteral("text"), m.text);
        // An icon other than Warning or Error is reported as information.
        mo.insert(QStringLiteral("icon"),
            m.icon == MessageIcon::Warning     ? QStringLiteral("warning")
                : m.icon == MessageIcon::Error ? QStringLiteral("error")
                                               : QStringLiteral("information"));
        messages.append(mo);
    }
    o.insert(QStringLiteral("messages"), messages);
    o.insert(QStringLiteral("loadErrors"), jsonLines(s.LoadErrors));
    QJsonObject lists;
    QJsonObject bases;
    // Each entry pairs a name with a pointer to member, applied here to s; entries not marked
    // cleared are left out.
    for (const auto& l : AnalysisSession::namedLists())
        if (l.cleared)
            lists.insert(QLatin1String(l.name), jsonLines((s.*l.list).lines()));
    // Bases is dereferenced only when asked for, so it must be set if withBases is true; otherwise
    // the report has no "bases" key at all, not an empty one.
    if (withBases)
        for (const auto& l : KnowledgeBase::namedLists())
            bases.insert(QLatin1String(l.name), jsonLines(((*s.Bases).*l.list).lines()));
    o.insert(QStringLiteral("lists"), lists);
    if (withBases)
        o.insert(QStringLiteral("bases"), bases);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}
