/*
 * Turns a diagnostic code and its optional argument into the single line of text a person reads. A
 * switch picks a template, and the argument goes in only where the template holds %1, shortened
 * first if it is long.
 */
#include "qor_se/check/CheckMessages.h"

#include "qor_se/check/CheckLimits.h"

namespace qorcheck {

QString checkMessageText(CheckMessage message, const QString& argument)
{
    const char* text = "";
    // There is no default case, so compilers that warn about unhandled enumerators can point at a
    // code without a text. Such a code would leave the text empty and yield an empty string.
    switch (message) {
    case CheckMessage::UndeclaredIdentifier:
        text = "Undeclared identifier: '%1'";
        break;
    case CheckMessage::Expected:
        text = "'%1' expected";
        break;
    case CheckMessage::IdentifierExpected:
        text = "Identifier expected";
        break;
    case CheckMessage::ExpressionExpected:
        text = "Expression expected";
        break;
    case CheckMessage::StatementExpected:
        text = "Statement expected";
        break;
    case CheckMessage::TypeIdentifierExpected:
        text = "Type identifier expected";
        break;
    case CheckMessage::NotEnoughParameters:
        text = "Not enough actual parameters";
        break;
    case CheckMessage::TooManyParameters:
        text = "Too many actual parameters";
        break;
    case CheckMessage::IncompatibleTypes:
        text = "Incompatible types";
        break;
    case CheckMessage::IdentifierRedeclared:
        text = "Identifier redeclared: '%1'";
        break;
    case CheckMessage::CannotAssign:
        text = "Left side cannot be assigned to";
        break;
    case CheckMessage::VariableRequired:
        text = "Variable required";
        break;
    case CheckMessage::QualifierNeedsStructure:
        text = "Record, object or class type required";
        break;
    case CheckMessage::ArrayRequired:
        text = "Array type required";
        break;
    case CheckMessage::BreakOutsideLoop:
        text = "BREAK or CONTINUE outside of loop";
        break;
    case CheckMessage::UnterminatedString:
        text = "Unterminated string";
        break;
    case CheckMessage::UnterminatedComment:
        text = "Unterminated comment";
        break;
    case CheckMessage::IllegalCharacter:
        text = "Illegal character in input file: '%1'";
        break;
    case CheckMessage::InvalidNumber:
        text = "Invalid number";
        break;
    case CheckMessage::NestingTooDeep:
        text = "Nesting too deep";
        break;
    case CheckMessage::ClassInScript:
        text = "Class types cannot be declared in a script";
        break;
    case CheckMessage::UnresolvedForward:
        text = "Unsatisfied forward declaration: '%1'";
        break;
    case CheckMessage::SemicolonBeforeElse:
        text = "';' not allowed before 'else'";
        break;
    }
    QString s = QString::fromLatin1(text);
    // Templates without a place marker return here, because QString::arg logs a warning when it
    // finds none. An argument passed along with such a code is dropped.
    if (!s.contains(QLatin1String("%1")))
        return s;
    // The limit counts UTF-16 units: a name of 100 letters is quoted as its first 80 plus three
    // dots, while one of exactly 80 stays whole.
    if (argument.size() > kMaxQuotedLength)
        return s.arg(argument.left(kMaxQuotedLength) + QStringLiteral("..."));
    // A single arg call does not look inside what it inserted, so an argument that itself contains
    // %1 comes through unchanged.
    return s.arg(argument);
}

} // namespace qorcheck
