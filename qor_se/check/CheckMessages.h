#pragma once

#include <QString>

namespace qorcheck {

// Every diagnostic the check can give. The texts, in the style of a Pascal
// compiler, are in one table in CheckMessages.cpp.
enum class CheckMessage {
    UndeclaredIdentifier, // %1 = the name as written
    Expected, // %1 = the token that should stand here
    IdentifierExpected,
    ExpressionExpected,
    StatementExpected,
    TypeIdentifierExpected,
    NotEnoughParameters,
    TooManyParameters,
    IncompatibleTypes,
    IdentifierRedeclared, // %1 = the name
    CannotAssign,
    VariableRequired,
    QualifierNeedsStructure,
    ArrayRequired,
    BreakOutsideLoop,
    UnterminatedString,
    UnterminatedComment,
    IllegalCharacter, // %1 = the character, or #nn for a control character
    InvalidNumber,
    NestingTooDeep,
    ClassInScript,
    UnresolvedForward, // %1 = the name
    SemicolonBeforeElse,
};

QString checkMessageText(CheckMessage message, const QString& argument = QString());

} // namespace qorcheck
