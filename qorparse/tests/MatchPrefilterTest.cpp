#include "qorparse/bases/KnowledgeBase.h"
#include "qorparse/match/AhoCorasick.h"
#include "qorparse/match/BaseRegex.h"
#include "qorparse/match/MatchIndex.h"
#include "qorparse/match/PassError.h"
#include "qorparse/match/RegexPrefilter.h"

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
    const std::u16string alphabet = u"ab\x0416";
    auto text = [&](size_t most) {
        std::u16string t(1 + random() % most, u'a');
        for (char16_t& c : t)
            c = alphabet[random() % alphabet.size()];
        return t;
    };
    for (int round = 0; round < 20; ++round) {
        // Every fourth round has more nodes than the automaton keeps dense.
        const bool large = round % 4 == 3;
        std::vector<std::u16string> patterns;
        for (int i = 0; i < (large ? 600 : 60); ++i)
            patterns.push_back(text(large ? 14 : 6));
        const AhoCorasick automaton(patterns);
        const std::u16string t = text(300);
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

} // namespace
