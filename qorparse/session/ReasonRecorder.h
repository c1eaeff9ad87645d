#pragma once

#include "qorparse/session/Reason.h"

#include <QHash>
#include <QString>

#include <array>
#include <vector>

class AnalysisSession;
class StringList;

// Keeps, for every item of the lists the script is written from, why it is
// there: the pass, the report record, the rule and its base line.
//
// The passes are not asked to say so at each of their many adding points.
// Every pass reads its section record by record and steps the progress bar
// once per record; at that step the recorder looks at what the record added
// to the script's lists and at the log lines it wrote. Each log line names
// its rule by its tag ("[Malware]", "[HashBase]", "[PID Control]" ...), and
// the matchers note the base line that decided beside it. An item takes the
// rules of the log lines that name it, or of all the record's log lines when
// none does. An item added again gains the later record's reasons; so does
// one a pass leaves out because it is listed already, where the pass says so
// (again).
class ReasonRecorder {
public:
    // How many lists the script is written from: those the recorder watches.
    static constexpr size_t kWatchedLists = 17;
    // Off, nothing is kept (the benchmark times a run both ways).
    bool Enabled = true;

    // A new run: no reasons, every list empty.
    void clear();
    void passBegins(AnalysisSession& s, const char* pass);
    // A pass has finished reading one record of its section.
    void recordEnds(AnalysisSession& s);
    void passEnds(AnalysisSession& s);

    // For a pass whose progress step does not fall once per record: the
    // record about to end is this one.
    void noteRecord(int index) { m_notedRecord = index; }
    // The base line (0-based index in the base list) behind the log line
    // just written; the pass that looked the record up names it, since the
    // recorder never sees the record's MD5 or service name.
    void noteSource(const AnalysisSession& s, const char* baseFile, int lineIndex);
    // A decision of the record under test that writes no log line.
    void noteRule(const QString& rule);
    // The record under test decided on an item that is listed already: it
    // gains this record's reasons too.
    void again(const StringList& list, const QString& item);

    // Direct entry, for what the composer adds itself.
    void add(const StringList& list, const QString& item, const ReasonList& reasons);
    // The reasons of an item, in the order they were recorded.
    ReasonList reasons(const StringList& list, const QString& item) const;
    // The reasons of every item of the list, in list order.
    ReasonList reasonsOfList(const StringList& list) const;
    // An item rewritten in place keeps what it had.
    void rename(const StringList& list, const QString& from, const QString& to);

private:
    struct Decision {
        QString logLine; // folded; empty for a noted rule
        QString rule;
        QString source;
    };
    void collect(AnalysisSession& s, int record);
    Reason recordReason(const AnalysisSession& s, int record) const;
    std::vector<Decision> decisions(const AnalysisSession& s) const;
    void syncCounts(const AnalysisSession& s);
    // What syncCounts does besides the counts: the notes of the record end.
    void forgetNotes(const AnalysisSession& s);
    void explain(const StringList& list, const QString& item, const Reason& base, const std::vector<Decision>& made);

    QString m_pass;
    QString m_lastSection;
    int m_recordCounter = 0;
    int m_notedRecord = -1;
    QList<QPair<int, QString>> m_sources; // log line index -> base line
    QStringList m_notedRules;
    QList<QPair<const StringList*, QString>> m_again;
    std::array<int, kWatchedLists> m_seen {}; // per watched list: items already attributed
    int m_logSeen = 0;
    QHash<const StringList*, QHash<QString, ReasonList>> m_book;
};
