/*
 * Turns script text into a token list in one forward pass without backtracking. tokenize() calls
 * next() until the end or the first error token; next() skips blanks and comments, notes the line
 * and column, then chooses a lexing routine by the first character. Those routines share m_pos as
 * their cursor and decide only the kind and, for strings, the character count; next() adds the
 * place and length afterwards. Line starts and low surrogates are tracked along the way, so
 * columns count characters although offsets count UTF-16 units.
 */
#include "qor_se/check/Lexer.h"

#include <QHash>

namespace qorcheck {

namespace {

    struct KeywordEntry {
        const char* text;
        TokenKind kind;
    };

    // Serves both directions: keywordTable() maps text to kind, and tokenKindSpelling() searches
    // it for the text of a kind. Entries must be lower case, since names are lowered before the
    // lookup, and must fit the length bounds in keywordKind(), or they would never be recognised.
    const KeywordEntry kKeywords[] = {
        { "and", TokenKind::KwAnd },
        { "array", TokenKind::KwArray },
        { "as", TokenKind::KwAs },
        { "begin", TokenKind::KwBegin },
        { "break", TokenKind::KwBreak },
        { "case", TokenKind::KwCase },
        { "class", TokenKind::KwClass },
        { "const", TokenKind::KwConst },
        { "constructor", TokenKind::KwConstructor },
        { "continue", TokenKind::KwContinue },
        { "destructor", TokenKind::KwDestructor },
        { "div", TokenKind::KwDiv },
        { "do", TokenKind::KwDo },
        { "downto", TokenKind::KwDownto },
        { "else", TokenKind::KwElse },
        { "end", TokenKind::KwEnd },
        { "except", TokenKind::KwExcept },
        { "exit", TokenKind::KwExit },
        { "finally", TokenKind::KwFinally },
        { "for", TokenKind::KwFor },
        { "function", TokenKind::KwFunction },
        { "if", TokenKind::KwIf },
        { "implementation", TokenKind::KwImplementation },
        { "in", TokenKind::KwIn },
        { "inherited", TokenKind::KwInherited },
        { "interface", TokenKind::KwInterface },
        { "is", TokenKind::KwIs },
        { "mod", TokenKind::KwMod },
        { "nil", TokenKind::KwNil },
        { "not", TokenKind::KwNot },
        { "of", TokenKind::KwOf },
        { "or", TokenKind::KwOr },
        { "procedure", TokenKind::KwProcedure },
        { "program", TokenKind::KwProgram },
        { "property", TokenKind::KwProperty },
        { "raise", TokenKind::KwRaise },
        { "record", TokenKind::KwRecord },
        { "repeat", TokenKind::KwRepeat },
        { "set", TokenKind::KwSet },
        { "shl", TokenKind::KwShl },
        { "shr", TokenKind::KwShr },
        { "string", TokenKind::KwString },
        { "then", TokenKind::KwThen },
        { "to", TokenKind::KwTo },
        { "try", TokenKind::KwTry },
        { "type", TokenKind::KwType },
        { "unit", TokenKind::KwUnit },
        { "until", TokenKind::KwUntil },
        { "uses", TokenKind::KwUses },
        { "var", TokenKind::KwVar },
        { "while", TokenKind::KwWhile },
        { "with", TokenKind::KwWith },
        { "xor", TokenKind::KwXor },
    };

    const QHash<QString, TokenKind>& keywordTable()
    {
        // Built on the first call and only read afterwards. C++ guarantees that a local static is
        // initialised once even when several threads arrive together, so lexers on different
        // threads can share it.
        static const QHash<QString, TokenKind> table = [] {
            QHash<QString, TokenKind> t;
            for (const auto& k : kKeywords)
                t.insert(QString::fromLatin1(k.text), k.kind);
            return t;
        }();
        return table;
    }

    // Only ASCII letters and the underscore start a name, so an accented letter outside strings
    // and comments becomes an illegal character token.
    inline bool isIdentStart(char16_t c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    }

    inline bool isIdentChar(char16_t c)
    {
        return isIdentStart(c) || (c >= '0' && c <= '9');
    }

    inline bool isDigit(char16_t c)
    {
        return c >= '0' && c <= '9';
    }

    inline bool isHexDigit(char16_t c)
    {
        return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

} // namespace

// Gives the wording for a kind rather than for a particular token: integer and real literals both
// read "number". Keywords come from the table by linear search, and error kinds, which have no
// entry, end up as "?".
const char* tokenKindSpelling(TokenKind kind)
{
    switch (kind) {
    case TokenKind::EndOfFile:
        return "end of file";
    case TokenKind::Identifier:
        return "identifier";
    case TokenKind::IntegerLiteral:
    case TokenKind::RealLiteral:
        return "number";
    case TokenKind::StringLiteral:
        return "string";
    case TokenKind::Plus:
        return "+";
    case TokenKind::Minus:
        return "-";
    case TokenKind::Star:
        return "*";
    case TokenKind::Slash:
        return "/";
    case TokenKind::Equal:
        return "=";
    case TokenKind::NotEqual:
        return "<>";
    case TokenKind::Less:
        return "<";
    case TokenKind::Greater:
        return ">";
    case TokenKind::LessEqual:
        return "<=";
    case TokenKind::GreaterEqual:
        return ">=";
    case TokenKind::Assign:
        return ":=";
    case TokenKind::Dot:
        return ".";
    case TokenKind::DotDot:
        return "..";
    case TokenKind::Comma:
        return ",";
    case TokenKind::Semicolon:
        return ";";
    case TokenKind::Colon:
        return ":";
    case TokenKind::LParen:
        return "(";
    case TokenKind::RParen:
        return ")";
    case TokenKind::LBracket:
        return "[";
    case TokenKind::RBracket:
        return "]";
    case TokenKind::Caret:
        return "^";
    case TokenKind::At:
        return "@";
    default:
        break;
    }
    for (const auto& k : kKeywords)
        if (k.kind == kind)
            return k.text;
    return "?";
}

// Matching ignores case, so "Begin" and "BEGIN" both give KwBegin. Anything not in the table is an
// ordinary identifier.
TokenKind keywordKind(QStringView identifier)
{
    // No keyword is longer than "implementation"; longer names skip the lookup.
    if (identifier.size() < 2 || identifier.size() > 14)
        return TokenKind::Identifier;
    const auto& table = keywordTable();
    auto it = table.constFind(identifier.toString().toLower());
    return it == table.constEnd() ? TokenKind::Identifier : it.value();
}

Lexer::Lexer(const QString& source)
    : m_text(source.constData())
    , m_size(int(source.size()))
{
    // A byte-order mark that survived decoding is no part of the text.
    if (m_size > 0 && m_text[0] == QChar(0xFEFF)) {
        // Both values move together so that the first real character still gets column 1 (1 - 1 +
        // 1). Offsets keep counting the mark, so that character has offset 1.
        m_pos = 1;
        m_lineStart = 1;
    }
}

std::vector<Token> Lexer::tokenize()
{
    std::vector<Token> tokens;
    // A guess of one token per four characters to save reallocations; the vector still grows when
    // the text is denser.
    tokens.reserve(size_t(m_size / 4) + 1);
    for (;;) {
        tokens.push_back(next());
        const TokenKind k = tokens.back().kind;
        // Nothing after an error token matters: the parser stops there.
        if (k == TokenKind::EndOfFile || isErrorToken(k))
            break;
    }
    // After an error the list still needs its closing EndOfFile, so a reader can rely on finding
    // one. It takes the line and column of the error token, but its offset is the end of the text.
    if (tokens.back().kind != TokenKind::EndOfFile) {
        Token eof;
        eof.kind = TokenKind::EndOfFile;
        eof.offset = m_size;
        eof.line = tokens.back().line;
        eof.column = tokens.back().column;
        tokens.push_back(eof);
    }
    return tokens;
}

// Expects m_pos on the first character of the break. The position must advance before m_lineStart
// copies it, otherwise the break itself would count as a column of the new line.
void Lexer::newLine(int breakLength)
{
    m_pos += breakLength;
    ++m_line;
    m_lineStart = m_pos;
    m_surrogatesInLine = 0;
}

// Call this only when m_pos already stands behind the token, because the length is the distance
// from start to m_pos.
void Lexer::stamp(Token& t, int start) const
{
    t.offset = start;
    t.length = m_pos - start;
}

// On failure errorOut is a complete error token for the open comment. On success it may still hold
// the details of a comment that did close, so the caller must not use it then.
void Lexer::skipBlanksAndComments(Token& errorOut, bool& failed)
{
    failed = false;
    while (m_pos < m_size) {
        const char16_t c = m_text[m_pos].unicode();
        if (c == '\r') {
            // CR LF counts as one break of length 2, while a lone CR or a lone LF counts as one of
            // length 1, so line numbers agree for all three styles.
            newLine(m_pos + 1 < m_size && m_text[m_pos + 1] == QLatin1Char('\n') ? 2 : 1);
        }
        else if (c == '\n') {
            newLine(1);
        }
        else if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
            ++m_pos;
        }
        else if (c == '{' || (c == '(' && m_pos + 1 < m_size && m_text[m_pos + 1] == QLatin1Char('*'))) {
            const bool brace = c == '{';
            // The start is recorded before the comment is scanned, since newLine() changes the
            // line and column state and the opening place could not be recovered at the end of the
            // text.
            errorOut.kind = TokenKind::ErrUnterminatedComment;
            errorOut.line = m_line;
            errorOut.column = m_pos - m_lineStart + 1 - m_surrogatesInLine;
            errorOut.offset = m_pos;
            // Skipping both characters of "(*" keeps its star from also serving as the start of
            // "*)": "(*)" opens a comment and does not close it.
            m_pos += brace ? 1 : 2;
            bool closed = false;
            while (m_pos < m_size) {
                const char16_t d = m_text[m_pos].unicode();
                // Each comment form ends only at its own closing mark, and comments do not nest:
                // "{ a (* b }" is complete at the brace.
                if (brace && d == '}') {
                    ++m_pos;
                    closed = true;
                    break;
                }
                if (!brace && d == '*' && m_pos + 1 < m_size && m_text[m_pos + 1] == QLatin1Char(')')) {
                    m_pos += 2;
                    closed = true;
                    break;
                }
                if (d == '\r')
                    newLine(m_pos + 1 < m_size && m_text[m_pos + 1] == QLatin1Char('\n') ? 2 : 1);
                else if (d == '\n')
                    newLine(1);
                else {
                    if (QChar::isLowSurrogate(d))
                        ++m_surrogatesInLine;
                    ++m_pos;
                }
            }
            if (!closed) {
                errorOut.length = m_pos - errorOut.offset;
                failed = true;
                return;
            }
        }
        else if (c == '/' && m_pos + 1 < m_size && m_text[m_pos + 1] == QLatin1Char('/')) {
            // The line break is left in place for the outer loop, which counts the line.
            while (m_pos < m_size && m_text[m_pos] != QLatin1Char('\r') && m_text[m_pos] != QLatin1Char('\n')) {
                if (m_text[m_pos].isLowSurrogate())
                    ++m_surrogatesInLine;
                ++m_pos;
            }
        }
        else {
            return;
        }
    }
}

// Produces one token and leaves m_pos behind it. At the end of the text it yields EndOfFile
// without moving.
Token Lexer::next()
{
    Token t;
    bool failed = false;
    skipBlanksAndComments(t, failed);
    if (failed)
        return t;
    // Clears what a closed comment may have left in t, including its error kind.
    t = Token();
    t.line = m_line;
    // The place is taken before lexing, because a string can raise m_surrogatesInLine. In a line
    // with a quoted emoji, a blank and x, the x is at unit index 5 after one low surrogate: 5 - 0
    // + 1 - 1 gives column 5, as a reader would count.
    t.column = m_pos - m_lineStart + 1 - m_surrogatesInLine;
    const int start = m_pos;
    if (m_pos >= m_size) {
        t.kind = TokenKind::EndOfFile;
        t.offset = m_size;
        return t;
    }
    const char16_t c = m_text[m_pos].unicode();
    Token r;
    if (isIdentStart(c))
        r = lexIdentifier(start);
    else if (isDigit(c))
        r = lexNumber(start);
    else if (c == '$')
        r = lexHexNumber(start);
    else if (c == '\'' || c == '#')
        r = lexString(start);
    else {
        auto two = [&](char16_t second) { return m_pos + 1 < m_size && m_text[m_pos + 1].unicode() == second; };
        // A character that no case below claims keeps this kind and ends the token list.
        TokenKind k = TokenKind::ErrIllegalCharacter;
        int len = 1;
        switch (c) {
        case '+':
            k = TokenKind::Plus;
            break;
        case '-':
            k = TokenKind::Minus;
            break;
        case '*':
            k = TokenKind::Star;
            break;
        case '/':
            k = TokenKind::Slash;
            break;
        case '=':
            k = TokenKind::Equal;
            break;
        case '<':
            if (two('>')) {
                k = TokenKind::NotEqual;
                len = 2;
            }
            else if (two('=')) {
                k = TokenKind::LessEqual;
                len = 2;
            }
            else
                k = TokenKind::Less;
            break;
        case '>':
            if (two('=')) {
                k = TokenKind::GreaterEqual;
                len = 2;
            }
            else
                k = TokenKind::Greater;
            break;
        case ':':
            if (two('=')) {
                k = TokenKind::Assign;
                len = 2;
            }
            else
                k = TokenKind::Colon;
            break;
        case '.':
            // Two dots are taken together before a single one is considered, so the range in
            // "1..5" becomes one DotDot.
            if (two('.')) {
                k = TokenKind::DotDot;
                len = 2;
            }
            else
                k = TokenKind::Dot;
            break;
        case ',':
            k = TokenKind::Comma;
            break;
        case ';':
            k = TokenKind::Semicolon;
            break;
        case '(':
            k = TokenKind::LParen;
            break;
        case ')':
            k = TokenKind::RParen;
            break;
        case '[':
            k = TokenKind::LBracket;
            break;
        case ']':
            k = TokenKind::RBracket;
            break;
        case '^':
            k = TokenKind::Caret;
            break;
        case '@':
            k = TokenKind::At;
            break;
        default:
            // A character outside the basic plane occupies two units; taking both lets the error
            // token cover the whole character instead of half of it.
            if (QChar::isHighSurrogate(c) && m_pos + 1 < m_size && m_text[m_pos + 1].isLowSurrogate())
                len = 2;
            break;
        }
        m_pos += len;
        r.kind = k;
    }
    // The lexing routines return fresh tokens without a place, so line, column, offset and length
    // are filled in here for all of them.
    r.line = t.line;
    r.column = t.column;
    stamp(r, start);
    return r;
}

Token Lexer::lexIdentifier(int start)
{
    Token t;
    while (m_pos < m_size && isIdentChar(m_text[m_pos].unicode()))
        ++m_pos;
    t.kind = keywordKind(QStringView(m_text + start, m_pos - start));
    return t;
}

// Accepts digits, an optional fraction and an optional exponent. A dot is consumed only when a
// digit follows, so "1." gives the integer 1 and then a Dot.
Token Lexer::lexNumber(int start)
{
    Token t;
    t.kind = TokenKind::IntegerLiteral;
    while (m_pos < m_size && isDigit(m_text[m_pos].unicode()))
        ++m_pos;
    // "1..5" is a range, not the real "1." followed by ".5".
    if (m_pos + 1 < m_size && m_text[m_pos] == QLatin1Char('.') && isDigit(m_text[m_pos + 1].unicode())) {
        t.kind = TokenKind::RealLiteral;
        ++m_pos;
        while (m_pos < m_size && isDigit(m_text[m_pos].unicode()))
            ++m_pos;
    }
    if (m_pos < m_size && (m_text[m_pos] == QLatin1Char('e') || m_text[m_pos] == QLatin1Char('E'))) {
        // A separate index looks past the "e" and an optional sign before the exponent is
        // accepted. "1e5" and "2.5E-3" are real, even without a fraction in the first; "1e+" has
        // no exponent digit and becomes an invalid number three units long.
        int p = m_pos + 1;
        if (p < m_size && (m_text[p] == QLatin1Char('+') || m_text[p] == QLatin1Char('-')))
            ++p;
        if (p < m_size && isDigit(m_text[p].unicode())) {
            t.kind = TokenKind::RealLiteral;
            m_pos = p;
            while (m_pos < m_size && isDigit(m_text[m_pos].unicode()))
                ++m_pos;
        }
        else {
            m_pos = p;
            t.kind = TokenKind::ErrInvalidNumber;
            return t;
        }
    }
    // Letters glued to a number ("12abc") make no token of the language.
    if (m_pos < m_size && isIdentStart(m_text[m_pos].unicode())) {
        // The rest of the word is consumed too, so for "12abc" the error token covers all five
        // characters.
        while (m_pos < m_size && isIdentChar(m_text[m_pos].unicode()))
            ++m_pos;
        t.kind = TokenKind::ErrInvalidNumber;
    }
    return t;
}

Token Lexer::lexHexNumber(int start)
{
    Token t;
    ++m_pos;
    // Remembers where the digits begin, so that a "$" with nothing usable behind it can be told
    // from a number. "$1F" is an integer literal; "$" alone and "$1G" are invalid.
    const int digits = m_pos;
    while (m_pos < m_size && isHexDigit(m_text[m_pos].unicode()))
        ++m_pos;
    t.kind = m_pos == digits ? TokenKind::ErrInvalidNumber : TokenKind::IntegerLiteral;
    if (t.kind == TokenKind::IntegerLiteral && m_pos < m_size && isIdentStart(m_text[m_pos].unicode())) {
        while (m_pos < m_size && isIdentChar(m_text[m_pos].unicode()))
            ++m_pos;
        t.kind = TokenKind::ErrInvalidNumber;
    }
    return t;
}

// Loops over touching parts, quoted text or character codes, and counts the characters they stand
// for rather than the units they occupy. For 'ab'#13'c' the count runs 2, 3, 4 and charCount is 4.
// The error returns leave charCount at its default.
Token Lexer::lexString(int start)
{
    Token t;
    t.kind = TokenKind::StringLiteral;
    int chars = 0;
    for (;;) {
        if (m_pos >= m_size)
            break;
        const char16_t c = m_text[m_pos].unicode();
        if (c == '\'') {
            ++m_pos;
            for (;;) {
                if (m_pos >= m_size || m_text[m_pos] == QLatin1Char('\r') || m_text[m_pos] == QLatin1Char('\n')) {
                    // A quoted part ends on its own line.
                    t.kind = TokenKind::ErrUnterminatedString;
                    return t;
                }
                const QChar d = m_text[m_pos];
                if (d == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote inside the text and does not close the
                    // part: 'it''s' counts 4 characters.
                    if (m_pos + 1 < m_size && m_text[m_pos + 1] == QLatin1Char('\'')) {
                        m_pos += 2;
                        ++chars;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                // The high half of a surrogate pair has already been counted as the character, so
                // the low half only corrects later columns.
                if (d.isLowSurrogate())
                    ++m_surrogatesInLine;
                else
                    ++chars;
                ++m_pos;
            }
        }
        else if (c == '#') {
            ++m_pos;
            // Marks the first digit after "#" or "#$"; if the cursor has not moved past it, the
            // code has no digits and the literal is an invalid number.
            int digits = m_pos;
            if (m_pos < m_size && m_text[m_pos] == QLatin1Char('$')) {
                ++m_pos;
                digits = m_pos;
                while (m_pos < m_size && isHexDigit(m_text[m_pos].unicode()))
                    ++m_pos;
            }
            else {
                while (m_pos < m_size && isDigit(m_text[m_pos].unicode()))
                    ++m_pos;
            }
            if (m_pos == digits) {
                t.kind = TokenKind::ErrInvalidNumber;
                return t;
            }
            // A code counts as one character however many digits it has, so #13#10 adds 2.
            ++chars;
        }
        else {
            // Anything else, even a blank, ends the literal: 'a' 'b' gives two string tokens,
            // while 'a'#32'b' gives one.
            break;
        }
    }
    t.charCount = chars;
    return t;
}

} // namespace qorcheck
