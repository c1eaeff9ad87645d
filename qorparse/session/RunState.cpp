#include "qorparse/session/RunState.h"

#include "qorparse/session/ReportDate.h"

const std::vector<RunState::NamedList>& RunState::namedLists()
{
    static const std::vector<NamedList> lists = {
#define QOR_NAME_RUN_LIST(name, cleared) { #name, &RunState::name, cleared },
        QOR_RUN_LISTS(QOR_NAME_RUN_LIST)
#undef QOR_NAME_RUN_LIST
    };
    return lists;
}

void RunState::clearRunLists()
{
    for (const NamedList& l : namedLists())
        if (l.cleared)
            (this->*l.list).clear();
    PassErrors.clear();
    // A run keeps only the answers about its own report's paths.
    m_pathAnswers.clear();
}

qint64 RunState::scanDay(const QString& scanDate)
{
    if (m_scanDayText.isNull() || m_scanDayText != scanDate) {
        m_scanDay = reportDayNumber(scanDate);
        m_scanDayText = scanDate;
    }
    return m_scanDay;
}

RunState::PathAnswers& RunState::pathAnswers(
    const std::shared_ptr<const KnowledgeBase>& bases, const QString& lowerPath)
{
    // The weak pointer holds its control block, so bases loaded later can
    // never be taken for the ones the answers came from.
    if (m_pathAnswersBases.owner_before(bases) || bases.owner_before(m_pathAnswersBases)) {
        m_pathAnswers.clear();
        m_pathAnswersBases = bases;
    }
    return m_pathAnswers[lowerPath];
}

