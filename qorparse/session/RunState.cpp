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
}

qint64 RunState::scanDay(const QString& scanDate)
{
    if (m_scanDayText.isNull() || m_scanDayText != scanDate) {
        m_scanDay = reportDayNumber(scanDate);
        m_scanDayText = scanDate;
    }
    return m_scanDay;
}
