#include "qorparse/session/ReasonRecorder.h"

#include "common/LowerCase.h"
#include "common/StringList.h"
#include "qorparse/match/TextTests.h"
#include "qorparse/session/AnalysisSession.h"

#include <QSet>

#include <array>
#include <utility>

namespace {

// The lists the composer writes script lines from, or whose items make it
// paste a snippet.
using S = AnalysisSession;
constexpr std::array<StringList S::*, ReasonRecorder::kWatchedLists> kWatched = {
    &S::FlaggedFiles,
    &S::ProcessesToTerminate,
    &S::ServicesToStop,
    &S::ServicesToDelete,
    &S::BootDeleteServices,
    &S::RegParamsToDelete,
    &S::RegKeysToDelete,
    &S::RegIntParamWrites,
    &S::RegStrParamWrites,
    &S::RegParamWrites,
    &S::BhoToDelete,
    &S::ClsidToDelete,
    &S::RepairCommands,
    &S::TaskFilesToDelete,
    &S::FoldersToDelete,
    &S::MonitorScriptLines,
    &S::ImagePathFindings,
};

template <size_t... I>
bool countsDiffer(const AnalysisSession& s, const std::array<int, kWatched.size()>& seen, std::index_sequence<I...>)
{
    return (((s.*kWatched[I]).count() != seen[I]) | ...);
}

// The attributes that say which record it is, in the order they are shown.
constexpr AttributeName kKeyFields[] = { "File", "Name", "CLSID", "RegKey", "X1", "X2", "X3", "Type", "JobName",
    "CmdLine", "FullCmd", "Line", "ID", "MD5" };

// "[PID Control] [3] c:\x.dll" -> "PID Control"; "[Malware]-[x] - y" -> "Malware".
QString logTag(const QString& line)
{
    if (!line.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype close = line.indexOf(QLatin1Char(']'));
    // An empty pair of brackets puts the close at 1 and gives no tag, so decisions skips that
    // line.
    return close > 1 ? line.mid(1, close - 1) : QString();
}

QString baseLine(const char* baseFile, int lineIndex)
{
    // Index 1311 in Malware.txt becomes "Malware.txt:1312", the line number a text editor shows.
    return QLatin1String(baseFile) + QLatin1Char(':') + QString::number(lineIndex + 1);
}

} // namespace

void ReasonRecorder::clear()
{
    m_book.clear();
    m_seen.fill(0);
    m_logSeen = 0;
    m_sources.clear();
    m_notedRules.clear();
    m_again.clear();
    m_notedRecord = -1;
    m_pass.clear();
}

void ReasonRecorder::syncCounts(const AnalysisSession& s)
{
    for (size_t i = 0; i < kWatched.size(); ++i)
        m_seen[i] = (s.*kWatched[i]).count();
    forgetNotes(s);
}

void ReasonRecorder::forgetNotes(const AnalysisSession& s)
{
    m_logSeen = s.AnalysisLog.count();
    m_sources.clear();
    m_notedRules.clear();
    m_again.clear();
    m_notedRecord = -1;
}

void ReasonRecorder::passBegins(AnalysisSession& s, const char* pass)
{
    if (!Enabled)
        return;
    m_pass = QLatin1String(pass);
    m_lastSection.clear();
    m_recordCounter = 0;
    syncCounts(s);
}

void ReasonRecorder::recordEnds(AnalysisSession& s)
{
    if (!Enabled || m_pass.isEmpty())
        return;
    // A pass may go through several sections, and record indexes start at 0 in each.
    if (s.CurrentSection != m_lastSection) {
        m_lastSection = s.CurrentSection;
        m_recordCounter = 0;
    }
    // A noted index wins over the count; otherwise the third record end in a section gives record
    // 2. The counter moves on either way.
    const int record = m_notedRecord >= 0 ? m_notedRecord : m_recordCounter;
    ++m_recordCounter;
    collect(s, record);
}

void ReasonRecorder::passEnds(AnalysisSession& s)
{
    if (!Enabled || m_pass.isEmpty())
        return;
    // Picks up what was added after the last record; without a noted index the reason then names
    // no record.
    collect(s, m_notedRecord);
    m_pass.clear();
}

void ReasonRecorder::noteSource(const AnalysisSession& s, const char* baseFile, int lineIndex)
{
    // The newest log line is the one the source belongs to, so this must follow the write to the
    // log and come before the record's end.
    if (Enabled)
        m_sources.append({ s.AnalysisLog.count() - 1, baseLine(baseFile, lineIndex) });
}

void ReasonRecorder::noteRule(const QString& rule)
{
    if (Enabled)
        m_notedRules.append(rule);
}

void ReasonRecorder::again(const StringList& list, const QString& item)
{
    if (Enabled)
        m_again.append({ &list, item });
}

std::vector<ReasonRecorder::Decision> ReasonRecorder::decisions(const AnalysisSession& s) const
{
    std::vector<Decision> out;
    for (int i = m_logSeen; i < s.AnalysisLog.count(); ++i) {
        const QString& line = s.AnalysisLog.at(i);
        Decision d { lowerCase(line), logTag(line), QString() };
        if (d.rule.isEmpty() || d.rule == QLatin1String("Error"))
            continue;
        // With several sources for one log line, the last one noted wins.
        for (const auto& [at, source] : m_sources)
            if (at == i)
                d.source = source;
        out.push_back(d);
    }
    for (const QString& rule : m_notedRules)
        out.push_back({ QString(), rule, QString() });
    return out;
}

Reason ReasonRecorder::recordReason(const AnalysisSession& s, int record) const
{
    Reason r;
    r.pass = m_pass;
    r.record = record;
    if (m_pass == QLatin1String("PrepareLogHTM")) {
        // The HTM page has lines, not records.
        r.section = QStringLiteral("HTM");
        if (record >= 0 && record < s.HtmLogLines.count())
            r.fields.append({ QStringLiteral("Line"), s.HtmLogLines.at(record) });
        return r;
    }
    r.section = s.CurrentSection;
    if (record < 0 || s.CurrentSectionNode.isNull())
        return r;
    const XmlNode node = s.CurrentSectionNode.child(record);
    if (node.isNull())
        return r;
    // The names made once: a record that put something on a list names its
    // fields for every item.
    static const auto names = [] {
        std::array<QString, std::size(kKeyFields)> n;
        for (size_t i = 0; i < n.size(); ++i)
            n[i] = QLatin1String(kKeyFields[i].text());
        return n;
    }();
    for (size_t i = 0; i < names.size(); ++i) {
        std::optional<QString> spare;
        if (const QString* value = node.attributeRef(kKeyFields[i], spare); value && !value->isEmpty())
            r.fields.append({ names[i], *value });
    }
    return r;
}

void ReasonRecorder::explain(
    const StringList& list, const QString& item, const Reason& base, const std::vector<Decision>& made)
{
    const QString folded = StringList::foldKey(item);
    // QString's rule: an empty item is in every line.
    const auto names = [&](const Decision& d) { return folded.isEmpty() || textContains(d.logLine, folded); };
    bool named = false;
    for (const Decision& d : made)
        named = named || (!d.logLine.isEmpty() && names(d));
    ReasonList found;
    for (const Decision& d : made) {
        if (named && !names(d))
            continue;
        Reason r = base;
        r.rule = d.rule;
        r.source = d.source;
        found.append(r);
    }
    if (found.isEmpty()) {
        // Nothing was logged or noted: the pass's own rule decided.
        Reason r = base;
        r.rule = m_pass;
        found.append(r);
    }
    m_book[&list][folded].append(found);
}

void ReasonRecorder::collect(AnalysisSession& s, int record)
{
    // Every count is the one seen already for nearly every record: one
    // test of them all, unrolled, without a branch per list.
    const bool changed = !m_again.isEmpty() || countsDiffer(s, m_seen, std::make_index_sequence<kWatchedLists>());
    bool grown = !m_again.isEmpty();
    if (changed) {
        for (size_t i = 0; i < kWatched.size(); ++i) {
            const int count = (s.*kWatched[i]).count();
            if (count < m_seen[i])
                m_seen[i] = count; // something was taken off: nothing new to explain
            grown = grown || count > m_seen[i];
        }
    }
    if (!grown) {
        forgetNotes(s);
        return;
    }
    const Reason base = recordReason(s, record);
    const std::vector<Decision> made = decisions(s);
    for (size_t i = 0; i < kWatched.size(); ++i) {
        const StringList& list = s.*kWatched[i];
        for (int at = m_seen[i]; at < list.count(); ++at)
            explain(list, list.at(at), base, made);
    }
    for (const auto& [list, item] : std::as_const(m_again))
        explain(*list, item, base, made);
    syncCounts(s);
}

void ReasonRecorder::add(const StringList& list, const QString& item, const ReasonList& reasons)
{
    if (Enabled)
        m_book[&list][StringList::foldKey(item)].append(reasons);
}

ReasonList ReasonRecorder::reasons(const StringList& list, const QString& item) const
{
    const auto l = m_book.constFind(&list);
    if (l == m_book.constEnd())
        return {};
    return l->value(StringList::foldKey(item));
}

ReasonList ReasonRecorder::reasonsOfList(const StringList& list) const
{
    ReasonList out;
    QSet<QString> done;
    for (const QString& item : list) {
        const QString folded = StringList::foldKey(item);
        // Reasons are stored per folded text, so a repeated item would otherwise bring the same
        // reasons again.
        if (done.contains(folded))
            continue;
        done.insert(folded);
        out.append(reasons(list, item));
    }
    return out;
}

void ReasonRecorder::rename(const StringList& list, const QString& from, const QString& to)
{
    const QString f = StringList::foldKey(from);
    const QString t = StringList::foldKey(to);
    if (!Enabled || f == t)
        return;
    auto l = m_book.find(&list);
    if (l == m_book.end() || !l->contains(f))
        return;
    // The new text may have reasons already; the moved ones go after them.
    const ReasonList moved = l->take(f);
    (*l)[t].append(moved);
}
