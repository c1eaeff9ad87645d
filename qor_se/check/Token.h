#pragma once

#include <cstdint>

namespace qorcheck {

// Keywords are listed between KwFirst and KwLast so the lexer and the parser
// can tell them apart by range.
enum class TokenKind : uint8_t {
    EndOfFile,
    Identifier,
    IntegerLiteral,
    RealLiteral,
    StringLiteral, // quoted parts and #nn codes written together

    // Error tokens: the lexer marks them, the parser reports them.
    ErrUnterminatedString,
    ErrUnterminatedComment,
    ErrIllegalCharacter,
    ErrInvalidNumber,

    Plus,
    Minus,
    Star,
    Slash,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    Assign,
    Dot,
    DotDot,
    Comma,
    Semicolon,
    Colon,
    LParen,
    RParen,
    LBracket,
    RBracket,
    Caret,
    At,

    KwFirst,
    KwAnd = KwFirst,
    KwArray,
    KwAs,
    KwBegin,
    KwBreak,
    KwCase,
    KwClass,
    KwConst,
    KwConstructor,
    KwContinue,
    KwDestructor,
    KwDiv,
    KwDo,
    KwDownto,
    KwElse,
    KwEnd,
    KwExcept,
    KwExit,
    KwFinally,
    KwFor,
    KwFunction,
    KwIf,
    KwImplementation,
    KwIn,
    KwInherited,
    KwInterface,
    KwIs,
    KwMod,
    KwNil,
    KwNot,
    KwOf,
    KwOr,
    KwProcedure,
    KwProgram,
    KwProperty,
    KwRaise,
    KwRecord,
    KwRepeat,
    KwSet,
    KwShl,
    KwShr,
    KwString,
    KwThen,
    KwTo,
    KwTry,
    KwType,
    KwUnit,
    KwUntil,
    KwUses,
    KwVar,
    KwWhile,
    KwWith,
    KwXor,
    KwLast = KwXor,
};

// One token. Its place is stamped by the lexer when the token is made; line and
// column count from 1, the column in characters of the line.
struct Token {
    TokenKind kind = TokenKind::EndOfFile;
    int offset = 0; // into the source text (UTF-16 units)
    int length = 0;
    int line = 1;
    int column = 1;
    int charCount = 0; // string literals: characters of the decoded value
};

inline bool isKeyword(TokenKind k)
{
    return k >= TokenKind::KwFirst && k <= TokenKind::KwLast;
}

inline bool isErrorToken(TokenKind k)
{
    return k >= TokenKind::ErrUnterminatedString && k <= TokenKind::ErrInvalidNumber;
}

// The spelling used in "'x' expected" messages: keywords in lower case.
const char* tokenKindSpelling(TokenKind kind);

} // namespace qorcheck
