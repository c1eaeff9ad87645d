#pragma once

#include "qorparse/bases/KnowledgeBase.h"
#include "qorparse/match/MatchIndex.h"

#include <QHash>
#include <QString>

#include <memory>

// What the index says of a file, asked once per file in a run: a report
// names the same module in process after process, and the answer depends on
// the file and the bases alone. Answers are kept for the bases they came
// from; bases of another load start afresh. A search that stops on an
// invalid pattern is not kept, so it stops again wherever it is asked.
class FileVerdicts {
public:
    // index().firstMalwareLine(lowerFile) of these bases.
    MatchIndex::MalwareHit malware(const std::shared_ptr<const KnowledgeBase>& bases, const QString& lowerFile);
    // index().ignoreBaseHolds(lowerFile) of these bases.
    bool ignored(const std::shared_ptr<const KnowledgeBase>& bases, const QString& lowerFile);
    void clear();

private:
    void use(const std::shared_ptr<const KnowledgeBase>& bases);
    // Held, not only compared: bases loaded later can never take the address
    // of the ones these answers came from.
    std::shared_ptr<const KnowledgeBase> m_bases;
    QHash<QString, MatchIndex::MalwareHit> m_malware;
    QHash<QString, bool> m_ignored;
};
