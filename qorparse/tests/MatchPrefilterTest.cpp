#include "qorparse/bases/KnowledgeBase.h"
#include "qorparse/match/AhoCorasick.h"
#include "qorparse/match/BaseRegex.h"
#include "qorparse/match/MatchIndex.h"
#include "qorparse/match/PassError.h"
#include "qorparse/match/RegexPrefilter.h"
#include "qorparse/session/RunState.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(MatchPrefilter, RequiredLiteralsOfPlainConstructs)
{
    const struct {
        const char* pattern;
        std::vector<QByteArray> literals; // empty: no literal can be proven
    } cases[] = {
        { "\\\\temp\\\\.*\\.tmp", { "\\temp\\" } },
        { "abc?d", { "ab" } },
        { "ab*cdef", { "cdef" } },
        { "x+yz", { "yz" } },
        { "x+y", { "x" } },
        { "ab{0,2}cd", { "cd" } },
        { "ab{2}c", { "ab" } },
        { "(abc|def)\\.exe$", { ".exe" } },
        { "svchost|lsass", { "svchost", "lsass" } },
        { "abc|.*", {} },
        { "[a-z]+\\.(exe|dll)", { "." } },
        { "(?i)evil", {} },
        { "\\x41bc", {} },
        { "\\1abc", {} },
        { "\\Qa.b\\E", {} },
        { "\\w+\\s?update", { "update" } },
        { "a+?bcd", { "bcd" } },
        { "[]x]yz", { "yz" } },
        { "[[:alpha:]]qq", { "qq" } },
        { "", {} },
    };
    for (const auto& c : cases) {
        const auto got = requiredLiterals(QByteArray(c.pattern));
        if (c.literals.empty())
            EXPECT_FALSE(got.has_value()) << c.pattern;
        else
            EXPECT_EQ(got.value_or(std::vector<QByteArray> {}), c.literals) << c.pattern;
    }
}

// Random patterns over a tiny alphabet, random texts: whenever a pattern
// finds a text, the text holds one of the pattern's literals.
TEST(MatchPrefilter, EveryMatchHoldsARequiredLiteral)
{
    std::mt19937 random(7);
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const char* atoms[]
        = { "a", "b", "c", "\\.", ".", "[ab]", "(a|bc)", "\\d", "\\\\", "ab", "(?:a)", "\\b", "^", "$" };
    const char* quantifiers[] = { "", "", "", "*", "+", "?", "{0,2}", "{1,2}", "{2}", "*?", "++" };
    const char alphabet[] = "abc.\\1";
    int checked = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray pattern;
        for (int n = 1 + below(6); n > 0; --n) {
            pattern += atoms[below(14)];
            pattern += quantifiers[below(11)];
            if (below(10) == 0)
                pattern += '|';
        }
        const CompiledPattern compiled = compilePattern(QString::fromLatin1(pattern));
        if (!compiled.regex)
            continue;
        const auto literals = requiredLiterals(pattern);
        if (!literals)
            continue;
        for (int t = 0; t < 30; ++t) {
            QByteArray text;
            for (int n = below(12); n > 0; --n)
                text += alphabet[below(6)];
            if (!searchAnsi(*compiled.regex, text, nullptr, -1))
                continue;
            ++checked;
            const bool holds = std::any_of(
                literals->begin(), literals->end(), [&](const QByteArray& l) { return text.contains(l); });
            ASSERT_TRUE(holds) << pattern.constData() << " on " << text.constData();
        }
    }
    EXPECT_GT(checked, 1000);
}

// A run written as text: a letter per character, "[...]" for a set.
QByteArray runText(const ByteRun& run)
{
    QByteArray out;
    for (const ByteSet& set : run) {
        if (set.count() == 1) {
            for (int b = 0; b < 256; ++b)
                if (set.test(size_t(b)))
                    out += char(b);
        }
        else {
            out += '[' + QByteArray::number(int(set.count())) + ']';
        }
    }
    return out;
}

TEST(MatchPrefilter, RequiredRunsOfPlainConstructs)
{
    const struct {
        const char* pattern;
        std::vector<QByteArray> runs; // per branch; empty: none strong enough
    } cases[] = {
        { R"(\\[a-f0-9]{32}\.(exe|dll)$)", { R"(\[16][16][16][16][16][16][16][16][16][16][16][16][16][16][16])" } },
        { R"(\\~[0-9a-f]{12,16}\.exe$)", { "[16][16][16][16][16][16][16][16][16][16][16][16].exe" } },
        { R"(\\[a-z]{2}[0-9]{9,12}\.(exe|com)$)", { R"(\[26][26][10][10][10][10][10][10][10][10][10])" } },
        // \d keeps the bytes above ASCII, which the locale decides.
        { R"(qq\d{4}\w?zz|[^a]bcdefg)", { "qq[138][138][138][138]", "bcdefg" } },
        { "ab{,3}cdefgh", { "cdefgh" } }, // not a count: b may be absent
        { R"(\{[0-9a-f]{8}}xyz)", { "{[16][16][16][16][16][16][16][16]" } },
        { R"(x\+?abcdef)", { "abcdef" } }, // the escaped plus is optional
        { R"(abc\bdefghi)", { "defghi" } }, // a test of position ends a run
        { R"([\.-z]abcdef)", { "abcdef" } }, // a range from an escape is the engine's
        { "(?i)abcdefgh", {} },
        { "ab|.*", {} },
        { R"(\x41bcdefgh)", {} },
        { "a.b.c.d", {} },
    };
    for (const auto& c : cases) {
        const auto got = requiredRuns(QByteArray(c.pattern), 16, 6);
        if (c.runs.empty()) {
            EXPECT_FALSE(got.has_value()) << c.pattern;
            continue;
        }
        std::vector<QByteArray> texts;
        for (const ByteRun& run : got.value_or(std::vector<ByteRun> {}))
            texts.push_back(runText(run));
        EXPECT_EQ(texts, c.runs) << c.pattern;
    }
}

// Random patterns over a tiny alphabet, random texts: whenever a pattern
// finds a text, the filter holding its runs names it. Many patterns share
// one filter, across several words.
TEST(MatchPrefilter, EveryMatchHoldsARequiredRun)
{
    std::mt19937 random(11);
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const char* atoms[] = { "a", "b", "c", "\\.", ".", "[ab]", "[^a]", "(a|bc)", "\\d", "\\\\", "ab", "\\b", "^", "$",
        "{", "}", "[a-c]" };
    const char* quantifiers[] = { "", "", "", "*", "+", "?", "{0,2}", "{1,2}", "{2}", "{2,}", "*?", "++", "{,2}" };
    const char alphabet[] = "abc.\\1{}";
    int checked = 0, filtered = 0;
    for (int round = 0; round < 300; ++round) {
        RunFilter filter;
        std::vector<CompiledPattern> patterns;
        for (int tries = 0; tries < 40; ++tries) {
            QByteArray pattern;
            for (int n = 1 + below(7); n > 0; --n) {
                pattern += atoms[below(int(std::size(atoms)))];
                pattern += quantifiers[below(int(std::size(quantifiers)))];
                if (below(12) == 0)
                    pattern += '|';
            }
            CompiledPattern compiled = compilePattern(QString::fromLatin1(pattern));
            const auto runs = requiredRuns(pattern, 1 + below(8), 1);
            if (!compiled.regex || !runs || !filter.add(*runs, int(patterns.size())))
                continue;
            patterns.push_back(std::move(compiled));
        }
        filtered += int(patterns.size());
        for (int t = 0; t < 40; ++t) {
            QByteArray text;
            for (int n = below(14); n > 0; --n)
                text += alphabet[below(int(std::size(alphabet)) - 1)];
            std::vector<bool> named(patterns.size());
            filter.scan(text.constData(), size_t(text.size()), [&](int owner) { named[size_t(owner)] = true; });
            for (size_t p = 0; p < patterns.size(); ++p) {
                if (!searchAnsi(*patterns[p].regex, text, nullptr, -1))
                    continue;
                ++checked;
                ASSERT_TRUE(named[p]) << patterns[p].regex->str() << " on " << text.constData();
            }
        }
    }
    EXPECT_GT(filtered, 3000);
    EXPECT_GT(checked, 3000);
}

TEST(MatchPrefilter, AutomatonReportsEveryOccurrence)
{
    const std::vector<std::u16string> patterns = { u"he", u"she", u"his", u"hers", u"вир", u"\\" };
    const AhoCorasick automaton(patterns);
    const std::u16string text = u"ushers\\вирус\\his";
    std::vector<std::pair<int, std::ptrdiff_t>> found;
    automaton.scan(text.data(), text.size(), [&](int id, std::ptrdiff_t start) { found.push_back({ id, start }); });
    std::sort(found.begin(), found.end());
    const std::vector<std::pair<int, std::ptrdiff_t>> expected
        = { { 0, 2 }, { 1, 1 }, { 2, 13 }, { 3, 2 }, { 4, 7 }, { 5, 6 }, { 5, 12 } };
    EXPECT_EQ(found, expected);
    EXPECT_EQ(automaton.patternLength(3), 4);
}

TEST(MatchPrefilter, AutomatonKeepsTheFirstOfEqualPatterns)
{
    const std::vector<std::u16string> patterns = { u"evil", u"", u"abc", u"evil", u"abc" };
    const AhoCorasick automaton(patterns);
    const std::u16string text = u"xevilabc";
    std::vector<int> ids;
    automaton.scan(text.data(), text.size(), [&](int id, std::ptrdiff_t) { ids.push_back(id); });
    EXPECT_EQ(ids, (std::vector<int> { 0, 2 }));
}

// Over a three-letter alphabet patterns overlap, nest and repeat, so fail
// chains are long; one unit above the root table's range and outside the
// dense nodes' alphabet. Every occurrence
// of the first of each text, and nothing else, is reported.
TEST(MatchPrefilter, AutomatonAgreesWithADirectSearch)
{
    std::mt19937 random(7);
    // Texts also hold a unit no pattern has.
    const std::u16string alphabet = u"ab\x0416", textAlphabet = alphabet + u"z";
    auto text = [&](size_t most, const std::u16string& from) {
        std::u16string t(1 + random() % most, u'a');
        for (char16_t& c : t)
            c = from[random() % from.size()];
        return t;
    };
    for (int round = 0; round < 20; ++round) {
        // Every fourth round has more nodes than the automaton keeps dense.
        const bool large = round % 4 == 3;
        std::vector<std::u16string> patterns;
        for (int i = 0; i < (large ? 600 : 60); ++i)
            patterns.push_back(text(large ? 14 : 6, alphabet));
        const AhoCorasick automaton(patterns);
        const std::u16string t = text(300, textAlphabet);
        std::vector<std::pair<int, std::ptrdiff_t>> found, expected;
        automaton.scan(t.data(), t.size(), [&](int id, std::ptrdiff_t start) { found.push_back({ id, start }); });
        for (size_t id = 0; id < patterns.size(); ++id) {
            if (std::find(patterns.begin(), patterns.begin() + std::ptrdiff_t(id), patterns[id])
                != patterns.begin() + std::ptrdiff_t(id))
                continue;
            for (size_t at = t.find(patterns[id]); at != std::u16string::npos; at = t.find(patterns[id], at + 1))
                expected.push_back({ int(id), std::ptrdiff_t(at) });
        }
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(found, expected) << "round " << round;
    }
}

// A pattern written on several lines runs once, yet every line keeps its
// place: the first matching line wins, and an invalid pattern stops the
// search where a walk over the lines would meet it.
TEST(MatchPrefilter, RepeatedPatternsAnswerAsAWalkOverTheLines)
{
    const QString noLiteral = QStringLiteral("regexp#\\\\[a-f0-9]{8}\\.(exe|dll)$");
    const QString shortLiteral = QStringLiteral("regexp#[0-9]{3}x");
    KnowledgeBase kb;
    for (const QString& l : { noLiteral, QStringLiteral("clean.txt"), noLiteral, shortLiteral, shortLiteral,
             QStringLiteral("regexp#\\\\temp\\\\[0-9]+\\.tmp"), QStringLiteral("regexp#\\\\temp\\\\[0-9]+\\.tmp"),
             QStringLiteral("regexp#("), QStringLiteral("regexp#(") })
        kb.MalwareBase.add(l);
    const auto bases = KnowledgeBase::prepare(kb);
    const MatchIndex& index = bases->index();
    const struct {
        const char* file;
        int line;
    } cases[] = {
        { "c:\\0123abcd.dll", 0 },
        { "c:\\clean.txt", 1 },
        { "c:\\a\\123x.txt", 3 },
        { "c:\\temp\\42.tmp", 5 },
    };
    for (const auto& c : cases) {
        const MatchIndex::MalwareHit hit = index.firstMalwareLine(QString::fromUtf8(c.file));
        EXPECT_EQ(hit.line, c.line) << c.file;
    }
    try {
        index.firstMalwareLine(QStringLiteral("c:\\nothing.txt"));
        ADD_FAILURE() << "the invalid pattern was not reached";
    }
    catch (const PassError& e) {
        EXPECT_TRUE(e.reason().startsWith(QStringLiteral("Malware.txt line 8: "))) << e.reason().toStdString();
    }
}

// One search of a path serves every base: a text in several bases counts in
// each, and a literal with a character beyond ASCII is found as the character
// its code-page byte stands for, while one that could stand for a character
// the code page lacks ('?') is left to the pattern itself.
TEST(MatchPrefilter, OneSearchOfAPathServesEveryBase)
{
    KnowledgeBase kb;
    // The last line of each base has no literal to search for, only a
    // stretch of characters (a backslash and digits), which begins in the
    // folder and ends in the file name.
    for (const char* l :
        { "shared.exe", "regexp#\\\\вирус[0-9]+\\.exe$", "regexp#x\\?abcdefgh", "regexp#\\\\[a-f0-9]{8}\\.dll$" })
        kb.MalwareBase.add(QString::fromUtf8(l));
    for (const char* l : { "other.dll", "shared.exe", "regexp#\\\\[0-9]{7}\\.log$" })
        kb.IgnoreFilesBase.add(QString::fromUtf8(l));
    for (const char* l : { "system32\\svchost.exe", "system32\\shared.exe" })
        kb.SystemFileBase.add(QString::fromUtf8(l));
    const auto bases = KnowledgeBase::prepare(kb);
    const MatchIndex& index = bases->index();
    const struct {
        const char* file;
        int malwareLine; // -1: none
        bool ignored;
        std::vector<int> systemLines;
    } cases[] = {
        { "c:\\windows\\shared.exe", 0, true, { 1 } },
        { "c:\\вирус42.exe", 1, false, {} },
        { "c:\\xäabcdefgh.txt", 2, false, {} }, // 'ä' is '?' in the code page
        { "c:\\x?abcdefgh.txt", 2, false, {} },
        { "c:\\other.dll", -1, true, {} },
        { "c:\\windows\\system32\\shared.exe", 0, true, { 1 } }, // found across the folder's end
        { "c:\\windows\\0badf00d.dll", 3, false, {} },
        { "c:\\logs\\1234567.log", -1, true, {} },
    };
    for (const auto& c : cases) {
        const QString file = QString::fromUtf8(c.file);
        const MatchIndex::PathHits hits = index.scanPath(file);
        // Going on from the folder's own search finds the same, in the same order.
        const MatchIndex::FolderScan folder
            = index.scanFolder(QStringView(file).left(file.lastIndexOf(QLatin1Char('\\')) + 1));
        const MatchIndex::PathHits resumed = index.scanPath(file, folder);
        ASSERT_EQ(resumed.hits.size(), hits.hits.size()) << c.file;
        for (size_t i = 0; i < hits.hits.size(); ++i)
            EXPECT_TRUE(resumed.hits[i].text == hits.hits[i].text && resumed.hits[i].start == hits.hits[i].start)
                << c.file;
        EXPECT_EQ(index.firstMalwareLine(file, hits).line, c.malwareLine) << c.file;
        EXPECT_EQ(index.ignoreBaseHolds(file, hits), c.ignored) << c.file;
        EXPECT_EQ(index.firstMalwareLine(file, resumed).line, c.malwareLine) << c.file;
        EXPECT_EQ(index.ignoreBaseHolds(file, resumed), c.ignored) << c.file;
        std::vector<int> lines;
        index.systemFileLinesNaming(hits, lines);
        EXPECT_EQ(lines, c.systemLines) << c.file;
    }
}

// A run searches each level of a folder once, going on from the level above.
// Literals and stretches that span levels must be found as a search of the
// whole path finds them, at any depth, below folders met before or not.
TEST(MatchPrefilter, FoldersSearchedLevelByLevelFindWhatTheWholePathHolds)
{
    KnowledgeBase kb;
    for (const char* l : { "windows\\system32\\bad", "regexp#\\\\[0-9]{7}\\\\x", "deep.exe" })
        kb.MalwareBase.add(QString::fromUtf8(l));
    for (const char* l : { "regexp#s\\\\[0-9]{3}\\\\t", "keep\\" })
        kb.IgnoreFilesBase.add(QString::fromUtf8(l));
    const auto bases = KnowledgeBase::prepare(kb);
    const MatchIndex& index = bases->index();
    QString deep = QStringLiteral("c:\\");
    for (int i = 0; i < 20; ++i)
        deep += QStringLiteral("l%1\\").arg(i);
    const QString files[] = {
        QStringLiteral("c:\\windows\\system32\\bad\\a.exe"),
        QStringLiteral("c:\\windows\\system32\\bad.dll"),
        QStringLiteral("c:\\logs\\1234567\\x\\b.txt"),
        QStringLiteral("c:\\logs\\1234567\\xy.txt"),
        QStringLiteral("c:\\s\\123\\t\\c.txt"),
        QStringLiteral("c:\\keep\\d.txt"),
        QStringLiteral("c:\\keep\\sub\\g.txt"), // found in a level above the folder's own
        QStringLiteral("c:\\windows\\system32\\bad\\more\\h.exe"),
        deep + QStringLiteral("deep.exe"),
        deep + QStringLiteral("keep\\e.txt"),
        QStringLiteral("\\\\server\\share\\keep\\f.txt"),
    };
    RunState run;
    for (const QString& file : files) {
        const MatchIndex::PathHits whole = index.scanPath(file);
        const MatchIndex::FolderScan& folder
            = run.folderScan(index, QStringView(file).left(file.lastIndexOf(QLatin1Char('\\')) + 1));
        const MatchIndex::PathHits byLevels = index.scanPath(file, folder);
        ASSERT_EQ(byLevels.hits.size(), whole.hits.size()) << qPrintable(file);
        for (size_t i = 0; i < whole.hits.size(); ++i)
            EXPECT_TRUE(byLevels.hits[i].text == whole.hits[i].text && byLevels.hits[i].start == whole.hits[i].start)
                << qPrintable(file);
        EXPECT_EQ(index.firstMalwareLine(file, byLevels).line, index.firstMalwareLine(file, whole).line)
            << qPrintable(file);
        EXPECT_EQ(index.ignoreBaseHolds(file, byLevels), index.ignoreBaseHolds(file, whole)) << qPrintable(file);
    }
}

} // namespace
