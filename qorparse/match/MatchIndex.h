#pragma once

#include "qorparse/match/AhoCorasick.h"
#include "qorparse/match/BaseRegex.h"
#include "qorparse/match/MatchRules.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class AnalysisSession;
class StringList;

// The bases prepared once for fast matching: every pattern compiled, every
// path fragment, file name and command-line fragment in a multi-pattern
// automaton, extensions in a hash. A search finds the few base lines that can
// match and confirms them in base order, so the first matching line, the
// verdict, the log line and the point where an invalid pattern stops the
// search are those of a walk over every line.
//
// Each part remembers the base it was built from; a base changed since (tests
// and tools may edit the lists after start-up) is prepared again on its next
// use. An invalid pattern is found when its line is prepared, remembered, and
// reported only when a search reaches that line.
class MatchIndex {
public:
    explicit MatchIndex(const AnalysisSession& s);
    ~MatchIndex();
    MatchIndex(const MatchIndex&) = delete;
    MatchIndex& operator=(const MatchIndex&) = delete;

    // One Malware line read once.
    struct MalwareLine {
        enum Chain { Fragment, Folder, FolderBelow, Extension };
        Chain chain = Fragment;
        QString entry;   // what the chain kind tests: fragment, folder or extension
        bool isPattern = false;
        QString pattern; // for "regexp#" lines
    };
    struct MalwareHit {
        int line = -1;          // -1: no line matches
        bool byPattern = false; // the line's pattern matched (else its chain kind)
    };
    MalwareHit firstMalwareLine(const AnalysisSession& s, const QString& file);
    const MalwareLine& malwareLine(int i) const { return m_malware->lines[size_t(i)]; }

    // True when a line of the ignore base holds the file.
    bool ignoreBaseHolds(const AnalysisSession& s, const QString& file);

    // The first line of the section's range that the lower-cased command line
    // contains; -1 when none.
    int firstCmdLine(const AnalysisSession& s, const QString& lowerCmdLine, const QString& section);

    // The SystemFile lines, past the first, whose file name the lower-cased
    // file contains, in base order. Only these can do more than the first
    // line has done.
    void systemFileLinesNaming(const AnalysisSession& s, const QString& lowerFile, std::vector<int>& out);
    // Every SystemFile line, read once.
    const std::vector<SystemFileLine>& systemFileLines(const AnalysisSession& s);

private:
    // Lines of a base that carry a pattern, with their literals.
    struct PatternLines {
        std::vector<int> line;                 // base line of each pattern, ascending
        std::vector<CompiledPattern> compiled; // per pattern
        std::vector<QString> text;             // per pattern
        std::vector<int> invalid;              // did not compile, or cannot join the gate: always tried
        std::vector<int> unfiltered;           // no useful literal: run when the gate finds the text
        // All unfiltered patterns as one alternation: one search tells
        // whether any of them can match. Null when they do not combine.
        std::shared_ptr<const boost::regex> gate;
        AhoCorasick literals;                  // over the patterns' code-page literals
        std::vector<std::vector<int>> byLiteral; // literal id -> patterns
        void add(int baseLine, const QString& pattern);
        void build();
        // The first pattern, on a line before limit, found in text; throws
        // PassError naming baseFile and the line when an invalid pattern is
        // reached first.
        int firstFinding(const QString& lowerText, int limit, const char* baseFile) const;
    };
    // Distinct texts searched for as substrings, each with the first line
    // that holds it.
    struct Fragments {
        AhoCorasick automaton;
        std::vector<int> firstLine;
        void build(const QHash<QString, int>& firstLineOf);
    };

    struct Malware {
        QStringList source;
        std::vector<MalwareLine> lines;
        Fragments fragments;
        QHash<QString, int> extensions;
        PatternLines patterns;
        mutable std::vector<quint32> seen;
        mutable quint32 stamp = 0;
    };
    struct Ignore {
        QStringList source;
        Fragments fragments;
        PatternLines patterns;
    };
    struct CmdLine {
        QStringList source;
        CmdLineRange processRange, taskRange;
        Fragments process, task;
    };
    struct SystemFile {
        QStringList source;
        std::vector<SystemFileLine> lines;
        AhoCorasick names;
        std::vector<std::vector<int>> linesOfName;
    };

    static bool stale(const QStringList& source, const StringList& base);
    void prepareMalware(const StringList& base);
    void prepareIgnore(const StringList& base);
    void prepareCmdLine(const StringList& base);
    void prepareSystemFile(const StringList& base);

    std::unique_ptr<Malware> m_malware;
    std::unique_ptr<Ignore> m_ignore;
    std::unique_ptr<CmdLine> m_cmdLine;
    std::unique_ptr<SystemFile> m_systemFile;
};

// The session's index, prepared on first use when the session has none.
MatchIndex& matchIndex(AnalysisSession& s);
