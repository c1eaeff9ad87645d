#include "qorparse/session/RunState.h"

#include "qorparse/session/ReportDate.h"

#include <algorithm>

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
    forgetPathAnswers();
}

void RunState::forgetPathAnswers()
{
    m_pathAnswers.clear();
    m_lastAnswers = nullptr;
    m_folderScans.clear();
    m_lastFolder = nullptr;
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
        forgetPathAnswers();
        m_pathAnswersBases = bases;
    }
    // The tests of a record ask about its path one after another. The kept
    // copy holds the path's data, so the same data and length mean the same
    // path; and only this function inserts, so the last answers have not
    // moved since.
    if (m_lastAnswers && lowerPath.constData() == m_lastPath.constData() && lowerPath.size() == m_lastPath.size())
        return *m_lastAnswers;
    m_lastPath = lowerPath;
    m_lastAnswers = &m_pathAnswers[lowerPath];
    return *m_lastAnswers;
}

const MatchIndex::FolderScan& RunState::folderScan(const MatchIndex& index, QStringView lowerFolder)
{
    const std::u16string_view name(lowerFolder.utf16(), size_t(lowerFolder.size()));
    // Files of one folder tend to come one after another.
    if (m_lastFolder && name == m_lastFolderName)
        return *m_lastFolder;
    MatchIndex::FolderScan& scan = m_folderScans[lowerFolder];
    // A folder searched has its length; a new entry has none. Folders share
    // their first levels: each level above is searched once, going on from
    // the one above it. Only the first few are kept, so that a folder of
    // thousands of levels keeps a few copies of its start, not one a level.
    if (scan.length == 0) {
        static const MatchIndex::FolderScan root;
        const MatchIndex::FolderScan* above = &root;
        // The end of each level: the unit after its backslash, 0 for none.
        const auto levelEnd = [&](qsizetype from) {
            const auto* const at = std::find(lowerFolder.begin() + from, lowerFolder.end(), QLatin1Char('\\'));
            return at == lowerFolder.end() ? 0 : at - lowerFolder.begin() + 1;
        };
        qsizetype end = levelEnd(0);
        for (int levels = 0; end > 0 && end < lowerFolder.size() && levels < kLevelsKept; ++levels) {
            const QStringView level = lowerFolder.left(end);
            MatchIndex::FolderScan& known = m_folderScans[level];
            if (known.length == 0)
                known = index.scanFolder(level, *above);
            above = &known;
            end = levelEnd(end);
        }
        scan = index.scanFolder(lowerFolder, *above);
    }
    m_lastFolder = &scan;
    m_lastFolderName = name;
    return scan;
}
