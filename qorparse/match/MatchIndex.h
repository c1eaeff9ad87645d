#pragma once

#include "qorparse/match/AhoCorasick.h"
#include "qorparse/match/BaseRegex.h"
#include "qorparse/match/MatchRules.h"
#include "qorparse/match/RegexPrefilter.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class BaseText;
class ImageReader;
class ImageWriter;

// The bases prepared once for fast matching: every pattern compiled, every
// path fragment, file name and command-line fragment in a multi-pattern
// automaton, extensions in a hash. A search finds the few base lines that can
// match and confirms them in base order, so the first matching line, the
// verdict, the log line and the point where an invalid pattern stops the
// search are those of a walk over every line.
//
// Built once from the bases and never changed afterwards, so runs on several
// threads may search it at once. An invalid pattern is found when its line is
// prepared, remembered, and reported only when a search reaches that line.
class MatchIndex {
public:
    // automata: a compiled index image holding the automata of Malware and
    // IgnoreFiles as saveAutomata wrote them for these very bases; they are
    // taken from it instead of built. When it does not hold sound ones, the
    // reader is marked bad and they are built.
    MatchIndex(const BaseText& malware, const BaseText& ignoreFiles, const BaseText& cmdLines,
        const BaseText& systemFiles, ImageReader* automata = nullptr);
    ~MatchIndex();
    MatchIndex(const MatchIndex&) = delete;
    MatchIndex& operator=(const MatchIndex&) = delete;

    // What one search of a lower-cased path found of every text that paths
    // are searched for (Malware and IgnoreFiles entries, SystemFile names,
    // the literals of both bases' patterns), in the order of their ends. A
    // record's path is searched once and the hits handed to each look-up.
    struct PathHits {
        struct Hit {
            int text, start;
        };
        std::vector<Hit> hits;
        // Where the searches for the stretches of both bases' patterns stand
        // at the path's end.
        RunFilter::Progress malwareRuns, ignoreRuns;
    };
    PathHits scanPath(const QString& lowerFile) const;
    // The same search in two steps, for the many files of one folder: the
    // folder is searched once, and each of its files goes on from where that
    // search stopped, with what it found.
    struct FolderScan {
        int length = 0; // of the folder searched
        int state = 0;
        std::vector<PathHits::Hit> hits;
        RunFilter::Progress malwareRuns, ignoreRuns;
    };
    FolderScan scanFolder(QStringView lowerFolder) const;
    // The same going on from the search of a folder that lowerFolder
    // begins with (its parent), over the rest only.
    FolderScan scanFolder(QStringView lowerFolder, const FolderScan& parent) const;
    // lowerFile begins with the folder that was searched.
    PathHits scanPath(const QString& lowerFile, const FolderScan& folder) const;

    // One Malware line read once.
    struct MalwareLine {
        enum Chain : uint8_t { Fragment, Folder, FolderBelow, Extension };
        QString entry; // what the chain kind tests: fragment, folder or extension
        Chain chain = Fragment;
        bool isPattern = false; // a "regexp#" line: its pattern is malwarePattern
    };
    struct MalwareHit {
        int line = -1; // -1: no line matches
        bool byPattern = false; // the line's pattern matched (else its chain kind)
    };
    // lowerFile: the file lower-cased (the caller folds it once per record);
    // hits: what scanPath found in it, when the caller has them.
    MalwareHit firstMalwareLine(const QString& lowerFile) const;
    MalwareHit firstMalwareLine(const QString& lowerFile, const PathHits& hits) const;
    const MalwareLine& malwareLine(int i) const { return m_malware->lines[size_t(i)]; }
    void saveAutomata(ImageWriter& out) const;

    // The pattern of a "regexp#" line.
    QString malwarePattern(int line) const;

    // True when a line of the ignore base holds the lower-cased file.
    bool ignoreBaseHolds(const QString& lowerFile) const;
    bool ignoreBaseHolds(const QString& lowerFile, const PathHits& hits) const;

    // The first line of the section's range that the lower-cased command line
    // contains; -1 when none.
    int firstCmdLine(const QString& lowerCmdLine, const QString& section) const;

    // The SystemFile lines, past the first, whose file name the lower-cased
    // file contains, in base order. Only these can do more than the first
    // line has done.
    void systemFileLinesNaming(const QString& lowerFile, std::vector<int>& out) const;
    void systemFileLinesNaming(const PathHits& hits, std::vector<int>& out) const;
    // Every SystemFile line, read once.
    const std::vector<SystemFileLine>& systemFileLines() const { return m_systemFile->lines; }

private:
    // Lines of a base that carry a pattern, with their literals.
    struct PatternLines {
        std::vector<int> line; // base line of each pattern, ascending
        std::vector<CompiledPattern> compiled; // per pattern
        std::vector<QString> text; // per pattern
        std::vector<int> same; // per pattern: the first pattern of equal text
        // Per first pattern of a text: the later ones of that text that are
        // not in the gate (only the first of equal texts joins it).
        std::vector<std::vector<int>> repeats;
        QHash<QString, int> firstWithText; // while adding
        std::vector<int> invalid; // did not compile, or cannot join the gate: always tried
        std::vector<int> unfiltered; // no useful literal: run when the gate finds the text
        // All unfiltered patterns as one alternation: one search tells
        // whether any of them can match. Null when they do not combine.
        std::shared_ptr<const boost::regex> gate;
        // The unfiltered patterns in runs of a few, in base order, each run
        // as its own alternation: when the whole gate finds the text, only
        // the runs whose gate finds it too are tried one by one, so a text
        // costs a search per run rather than one per pattern.
        struct GateRun {
            int first = 0, end = 0; // range of unfiltered
            std::shared_ptr<const boost::regex> gate; // null: try every pattern of the run
        };
        std::vector<GateRun> runs;
        // Literal id -> patterns. The literals are searched for in the
        // path automaton, as the characters their code-page bytes stand for.
        std::vector<std::vector<int>> byLiteral;
        // Patterns whose literals, if any, are in most paths (".exe"), but
        // which need a stretch of characters few paths hold: tried when the
        // text holds it. Owners are first patterns of their text; the later
        // ones are their repeats.
        RunFilter runFilter;
        void add(int baseLine, const QString& pattern);
        // literals: where each literal goes, to be searched for in paths.
        void build(std::vector<std::u16string>& literals);
        // Reads text[from, n) on from where stretches stands, for runFilter.
        void scanRuns(RunFilter::Progress& stretches, const char16_t* text, std::size_t from, std::size_t n) const;
        // The first pattern, on a line before limit, found in text, which
        // holds the literals found and the stretches scanRuns found; throws
        // PassError naming baseFile and the line when an invalid pattern is
        // reached first.
        int firstFinding(const QString& lowerText, const std::vector<int>& found, const RunFilter::Progress& stretches,
            int limit, const char* baseFile) const;
    };
    // Command-line texts searched for as substrings, each with its line; of
    // equal texts the automaton reports the first, which holds the first line.
    struct Fragments {
        AhoCorasick automaton;
        std::vector<int> firstLine; // per text added
        std::vector<std::u16string_view> pending; // until built
        void add(const QString& text, int line);
        void build();
    };

    struct Malware {
        QString text; // every line lower-cased; entries and patterns view it
        std::vector<MalwareLine> lines;
        QHash<QString, int> extensions;
        PatternLines patterns;
    };
    struct Ignore {
        PatternLines patterns;
    };
    struct CmdLine {
        CmdLineRange processRange, taskRange;
        Fragments process, task;
    };
    struct SystemFile {
        std::vector<SystemFileLine> lines;
        std::vector<std::vector<int>> linesOfName;
    };

    // What a text of the path automaton stands for besides a Malware entry
    // (-1: not there). Few texts have such a use.
    struct OtherUse {
        int ignoreLine = -1; // the first IgnoreFiles line with this entry
        int systemName = -1; // a SystemFile name: index into linesOfName
        int malwareLiteral = -1; // a literal of the Malware patterns
        int ignoreLiteral = -1; // a literal of the IgnoreFiles patterns
    };
    // Kept at the id the automaton reports for a text, which is that of the
    // first equal text added.
    struct PathText {
        int malwareLine = -1; // the first Malware line with this entry
        int other = -1; // index into m_otherUses
    };
    enum class UseKind : uint32_t { MalwareLine, IgnoreLine, SystemName, MalwareLiteral, IgnoreLiteral };
    // While the index is built: every path text, each with what it stands
    // for, packed as kind and value.
    struct PathTextList {
        static constexpr int kKindShift = 29;
        std::vector<std::u16string_view> texts;
        std::vector<uint32_t> uses;
        // What the texts view, where the bases do not keep it; a deque's
        // strings never move.
        std::vector<QString> keptLines;
        std::deque<std::u16string> keptUnits;
        void add(std::u16string_view text, UseKind kind, int value);
    };

    void prepareMalware(const BaseText& base, PathTextList& texts);
    void prepareIgnore(const BaseText& base, PathTextList& texts);
    void prepareCmdLine(const BaseText& base);
    void prepareSystemFile(const BaseText& base, PathTextList& texts);
    void buildPathAutomaton(PathTextList& texts, ImageReader* image);
    // The text's other uses; null when it has none.
    const OtherUse* otherUse(int text) const
    {
        const int other = m_pathTexts[size_t(text)].other;
        return other < 0 ? nullptr : &m_otherUses[size_t(other)];
    }
    // The literal ids of one kind (an OtherUse member) among the hits.
    std::vector<int> literalsFound(const PathHits& hits, int OtherUse::*kind) const;

    std::unique_ptr<Malware> m_malware;
    std::unique_ptr<Ignore> m_ignore;
    std::unique_ptr<CmdLine> m_cmdLine;
    std::unique_ptr<SystemFile> m_systemFile;
    AhoCorasick m_pathAutomaton;
    ArrayStore<PathText> m_pathTexts; // by reported id
    ArrayStore<OtherUse> m_otherUses;
};
