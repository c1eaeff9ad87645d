/*
 * Feeds short texts to the lexer and compares the kinds, lengths and positions of the tokens that
 * come back. Two helpers do the lexing, one returning whole tokens and one only their kinds. Both
 * keep the closing end-of-file token, so the expected lists and sizes include it.
 */
#include "qor_se/check/Lexer.h"

#include <gtest/gtest.h>

using namespace qorcheck;

namespace {

std::vector<Token> lex(const QString& s)
{
    return Lexer(s).tokenize();
}

std::vector<TokenKind> kinds(const QString& s)
{
    std::vector<TokenKind> k;
    for (const Token& t : lex(s))
        k.push_back(t.kind);
    return k;
}

} // namespace

TEST(Lexer, KeywordsInAnyCaseIdentifiersAndOperators)
{
    using K = TokenKind;
    // "bEgInX" begins like a keyword but is an identifier, so the whole word has to be read before
    // it is looked up.
    EXPECT_EQ(kinds(QStringLiteral("BEGIN End bEgInX x_1 := <> <= >= .. . ^ @")),
        (std::vector<K> { K::KwBegin, K::KwEnd, K::Identifier, K::Identifier, K::Assign, K::NotEqual, K::LessEqual,
            K::GreaterEqual, K::DotDot, K::Dot, K::Caret, K::At, K::EndOfFile }));
}

TEST(Lexer, NumbersAndRanges)
{
    using K = TokenKind;
    // In "1..5" the first dot must not be taken as a decimal point, or the range would start with
    // a real number.
    EXPECT_EQ(kinds(QStringLiteral("12 $FF 1.5 2e3 1.5E-3 1..5")),
        (std::vector<K> { K::IntegerLiteral, K::IntegerLiteral, K::RealLiteral, K::RealLiteral, K::RealLiteral,
            K::IntegerLiteral, K::DotDot, K::IntegerLiteral, K::EndOfFile }));
    EXPECT_EQ(kinds(QStringLiteral("$")).front(), K::ErrInvalidNumber);
    EXPECT_EQ(kinds(QStringLiteral("1e")).front(), K::ErrInvalidNumber);
    EXPECT_EQ(kinds(QStringLiteral("12abc")).front(), K::ErrInvalidNumber);
}

TEST(Lexer, StringsJoinQuotedPartsAndCharacterCodes)
{
    // The source length and the value length differ: 'it''s' takes seven characters in the source,
    // but its doubled quote counts once, giving four. In the mixed case 3 + 6 + 3 source
    // characters give a value of four.
    struct Case {
        const char* text;
        int length; // token length in the source
        int chars; // characters of the value
    } cases[] = {
        { "'abc'", 5, 3 },
        { "'it''s'", 7, 4 },
        { "''", 2, 0 },
        { "#13#10", 6, 2 },
        { "'a'#13#10'b'", 12, 4 },
        { "#$41", 4, 1 },
    };
    for (const Case& c : cases) {
        // The identifier added after each string shows that the token ends where it should and
        // that lexing goes on.
        const auto t = lex(QString::fromUtf8(c.text) + QStringLiteral(" x"));
        ASSERT_EQ(t.front().kind, TokenKind::StringLiteral) << c.text;
        EXPECT_EQ(t.front().length, c.length) << c.text;
        EXPECT_EQ(t.front().charCount, c.chars) << c.text;
        EXPECT_EQ(t[1].kind, TokenKind::Identifier) << c.text;
    }
    // A line end stops the string, so the quote on the next line does not close it.
    EXPECT_EQ(kinds(QStringLiteral("'abc\n'")).front(), TokenKind::ErrUnterminatedString);
    EXPECT_EQ(kinds(QStringLiteral("#")).front(), TokenKind::ErrInvalidNumber);
}

TEST(Lexer, CommentsAreSkippedAndUnterminatedOnesMarked)
{
    using K = TokenKind;
    EXPECT_EQ(kinds(QStringLiteral("a { b } (* c *) // d\n e")),
        (std::vector<K> { K::Identifier, K::Identifier, K::EndOfFile }));
    // In "(*)" the star of the opening cannot also serve for the closing, so the comment stays
    // open. The error token stands at column 3, where the comment starts, not where the text ends.
    for (const char* s : { "a { b", "a (* b *", "a (*)" }) {
        const auto t = lex(QString::fromLatin1(s));
        ASSERT_EQ(t.size(), 3u) << s;
        EXPECT_EQ(t[1].kind, K::ErrUnterminatedComment) << s;
        EXPECT_EQ(t[1].column, 3) << s;
    }
}

TEST(Lexer, PositionsCountLinesAndCharactersFromOne)
{
    // The literal is split after the byte order mark because the "a" that follows is a hex digit
    // and would join the escape. The mark takes no column and a tab takes one, so "a" is at 1:1
    // and "b" at 2:2. The comment runs over a line end that still counts, which puts "c" at 3:6.
    const auto t = lex(QStringLiteral("\xFEFF"
                                      "a\r\n\tb { x\r\n y } c\r'Ж😀' d"));
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(std::make_pair(t[0].line, t[0].column), std::make_pair(1, 1));
    EXPECT_EQ(std::make_pair(t[1].line, t[1].column), std::make_pair(2, 2));
    EXPECT_EQ(std::make_pair(t[2].line, t[2].column), std::make_pair(3, 6));
    EXPECT_EQ(std::make_pair(t[3].line, t[3].column), std::make_pair(4, 1));
    // The emoji is one character although it takes two UTF-16 units.
    EXPECT_EQ(std::make_pair(t[4].line, t[4].column), std::make_pair(4, 6));
}

// Nothing after the bad character is read: "b" gives no token, and the end-of-file token follows
// the error directly.
TEST(Lexer, IllegalCharacterEndsTheTokens)
{
    const auto t = lex(QStringLiteral("a ? b"));
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1].kind, TokenKind::ErrIllegalCharacter);
    EXPECT_EQ(t[1].column, 3);
    EXPECT_EQ(t[2].kind, TokenKind::EndOfFile);
}
