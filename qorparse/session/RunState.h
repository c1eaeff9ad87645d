#pragma once

#include "common/LowerCase.h"
#include "common/StringList.h"
#include "qorparse/bases/ScriptFiles.h"
#include "qorparse/match/MatchIndex.h"
#include "qorparse/session/LogDocument.h"
#include "qorparse/session/TextMemo.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KnowledgeBase;

// Every named list of a run: X(name, cleared). A cleared list is emptied by
// ClearList at the start of every run; the others hold the loaded HTM log or
// are working lists each pass fills before use. The names, the clearing and
// the JSON output all come from this table, so a new list is one line here.
#define QOR_RUN_LISTS(X)                                                                                               \
    X(HtmLogLines, false)                                                                                              \
    X(ImagePathScript, true)                                                                                           \
    X(MonitorCleanScript, true)                                                                                        \
    X(SfcServiceScript, true)                                                                                          \
    X(AutorunValueParts, false)                                                                                        \
    X(ModuleUserPids, false)                                                                                           \
    X(BaseLineFields, false)                                                                                           \
    X(PathParts, false)                                                                                                \
    X(PingInfoLines, true)                                                                                             \
    X(Recommendations, true)                                                                                           \
    X(MaskingFindings, true)                                                                                           \
    X(DebuggerFindings, true)                                                                                          \
    X(AutorunFiles, true)                                                                                              \
    X(PidFlaggedModules, true)                                                                                         \
    X(PidWatchedModules, true)                                                                                         \
    X(MonitorScriptLines, true)                                                                                        \
    X(ImagePathFindings, true)                                                                                         \
    X(RecentFiles, true)                                                                                               \
    X(AnalysisLog, true)                                                                                               \
    X(ScratchList, false)                                                                                              \
    X(RemoteMd5List, true)                                                                                             \
    X(DnsInfo, true)                                                                                                   \
    X(FlaggedFiles, true)                                                                                              \
    X(ProcessesToTerminate, true)                                                                                      \
    X(ServicesToStop, true)                                                                                            \
    X(ServicesToDelete, true)                                                                                          \
    X(BootDeleteServices, true)                                                                                        \
    X(RegParamsToDelete, true)                                                                                         \
    X(RegIntParamWrites, true)                                                                                         \
    X(RegStrParamWrites, true)                                                                                         \
    X(RegParamWrites, true)                                                                                            \
    X(NoCopyrightFiles, true)                                                                                          \
    X(SuspiciousObjects, true)                                                                                         \
    X(SystemFileDateMismatch, true)                                                                                    \
    X(BhoToDelete, true)                                                                                               \
    X(ClsidToDelete, true)                                                                                             \
    X(RepairCommands, true)                                                                                            \
    X(TaskFilesToDelete, true)                                                                                         \
    X(FoldersToDelete, true)                                                                                           \
    /* Whole registry keys to remove (a downloaded control's registration): */                                         \
    /* arguments of RegKeyDel, which a value deletion cannot express. */                                               \
    X(RegKeysToDelete, true)

// What one analysis writes as it goes: the named lists, the section being
// walked, the run's flags and the passes that failed. Nothing outside the run
// touches it, so a run may go on while the window shows another's result.
class RunState {
public:
#define QOR_DECLARE_RUN_LIST(name, cleared) StringList name;
    QOR_RUN_LISTS(QOR_DECLARE_RUN_LIST)
#undef QOR_DECLARE_RUN_LIST

    struct NamedList {
        const char* name;
        StringList RunState::*list;
        bool cleared; // emptied by ClearList at the start of every run
    };
    static const std::vector<NamedList>& namedLists();

    // Empties every cleared list and the failed passes.
    void clearRunLists();

    // The section being walked. The record under test is the pass's own
    // (RecordUnderTest); the section stays here because the reason recorder
    // names each progress step's record by its index in it.
    QString CurrentSection;
    XmlNode CurrentSectionNode;
    // The shell's PID, noted by the process pass for the module pass.
    QString ExplorerPid;

    // Flags of the run.
    bool ScriptWritten = false;
    bool PrivateBuild = false;
    bool QorVersionCurrent = true;
    bool BasesFresh = false;
    bool SfcScriptUsed = false;
    bool ImagePathScriptUsed = false;
    bool ItemUnverifiedRead = false;
    bool ItemResult3Read = false;

    // The prepared script files as they stood when the run began.
    ScriptFiles Snippets;

    // Passes that ended on an error during the current run, each as
    // "<pass>: <reason>"; a non-empty list marks the analysis incomplete.
    QStringList PassErrors;

    // The day number of the scan date text, read once per text: every record
    // with a creation date is aged against it.
    qint64 scanDay(const QString& scanDate);

    // What the bases answer about one folded path, each answer found by the
    // first test that asks. A report names the same file in many sections (a
    // service's program is also a process, an autorun, a module), and every
    // answer depends on the path and the bases alone, so it is kept while
    // the bases stay the same. A reference is good until the next call.
    struct PathAnswers {
        std::optional<MatchIndex::PathHits> hits;
        std::optional<bool> ignored;
        std::optional<MatchIndex::MalwareHit> malware;
        std::optional<std::vector<int>> systemFileLines;
    };
    PathAnswers& pathAnswers(const std::shared_ptr<const KnowledgeBase>& bases, const QString& lowerPath);
    // The bases' search of a folder, made once for all its files: a report
    // lists hundreds of files of a few folders. Kept with the path answers,
    // for the same bases; a reference is good until the next call.
    const MatchIndex::FolderScan& folderScan(const MatchIndex& index, QStringView lowerFolder);

    // The profile folders (0: the profile itself) and the Windows folder
    // lower-cased, each made once: the heuristics and the SystemFile rule
    // test every path against them.
    std::array<LowerCaseCache, 20> LowerProfileFolders;
    LowerCaseCache LowerWinDir;

private:
    void forgetPathAnswers();

    TextMemo<PathAnswers> m_pathAnswers;
    QString m_lastPath;
    PathAnswers* m_lastAnswers = nullptr;
    TextMemo<MatchIndex::FolderScan> m_folderScans;
    static constexpr int kLevelsKept = 12;
    const MatchIndex::FolderScan* m_lastFolder = nullptr;
    std::u16string m_lastFolderName;
    // Tells whether the answers are those of the current bases; it never
    // keeps them loaded.
    std::weak_ptr<const KnowledgeBase> m_pathAnswersBases;
    QString m_scanDayText;
    qint64 m_scanDay = 0;
};
