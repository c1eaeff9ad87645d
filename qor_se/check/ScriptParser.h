#pragma once

// The front end of the script language: a recursive-descent parser that checks
// as it reads. Design decision: check only. No syntax tree is kept; each
// construct is resolved against the scopes and its operand type computed while
// the parser stands on it, and the first fault ends the parse with one
// diagnostic at the offending token. The cost: no error recovery (one message
// per check, as the editor shows one) and nothing for later tools to reuse;
// the gain is a small parser that checks a 10,000-line script in milliseconds.
//
// Types are followed only as far as a verdict needs them: the categories of
// Symbols.h, class identity for members and ancestry. Whatever the check cannot
// know (variants, untyped parameters, members of unknown objects) is Variant
// and never reported: a false alarm on a correct script costs the consultant
// more than a mismatch left for the engine to find.
//
// The same parser reads the declarations the check is made against: the
// standard library source and the catalogue's routine headings (Library mode:
// headings without bodies, classes allowed), then scripts (Script mode).

#include "qor_se/check/CheckMessages.h"
#include "qor_se/check/Symbols.h"
#include "qor_se/check/Token.h"

#include <QString>
#include <vector>

namespace qorcheck {

struct Diagnostic {
    CheckMessage message = CheckMessage::ExpressionExpected;
    QString argument;
    int line = 0;
    int column = 0;
    QString text() const { return checkMessageText(message, argument); }
};

// The types every parse needs for literals and operators, made once per checker.
struct CoreTypes {
    const PascalType* variant = nullptr;
    const PascalType* integer = nullptr;
    const PascalType* real = nullptr;
    const PascalType* string = nullptr;
    const PascalType* character = nullptr;
    const PascalType* boolean = nullptr;
    const PascalType* nil = nullptr;
    const PascalType* pointer = nullptr;
    const PascalType* set = nullptr;
    Symbol* unknownValue = nullptr; // what a name inside `with <unknown>` resolves to
};

class ScriptParser {
public:
    enum class Mode { Script, Library };

    // Declarations land in `scope` (Library) or in a new program scope inside it (Script).
    ScriptParser(const QString& source, SymbolArena& arena, Scope* scope, const CoreTypes& core, Mode mode);

    // Unknown type names in headings read as Variant instead of failing: catalogue
    // headings may name types the check does not model.
    void setLenientTypes(bool lenient) { m_lenientTypes = lenient; }

    bool parseProgram(); // a script: [program X;] [uses ...;] block '.'
    bool parseLibrary(); // [unit X; interface] declaration sections [end.]
    bool parseDeclaration(); // one routine heading (a catalogue command)

    const Diagnostic& diagnostic() const { return m_diagnostic; }

private:
    struct Operand {
        enum class Form : unsigned char { Value, Variable, Constant, TypeRef, NoValue };
        Form form = Form::Value;
        const PascalType* type = nullptr;
        bool charLiteral = false;
        bool called = false; // a routine was called: may stand as a statement
        bool maybeCall = false; // a member of an object the check cannot see
    };
    struct WithFrame {
        const PascalType* type; // null: unknown, every name may be a member
    };
    class DepthGuard;
    struct Failure { };

    // Tokens.
    const Token& cur() const { return m_tokens[m_pos]; }
    const Token& peek(int n = 1) const;
    void advance();
    bool accept(TokenKind k);
    void expect(TokenKind k);
    const Token& expectIdentifier();
    QString textOf(const Token& t) const;
    bool isContextWord(const Token& t, const char* word) const;
    [[noreturn]] void fail(CheckMessage m, const Token& at, const QString& argument = QString());

    // Declarations.
    void parseBlock();
    void parseUses();
    void parseDeclarationSections(bool headingsOnly);
    void parseConstSection();
    void parseVarSection();
    void parseTypeSection();
    void parseRoutine(bool headingOnly);
    Symbol* parseRoutineHeading(RoutineKind kind, const PascalType* ownerClass);
    void parseParameters(Symbol* routine, TokenKind close);
    const PascalType* parseTypeRef();
    const PascalType* parseTypeDef(const QString& name);
    const PascalType* parseArrayType();
    const PascalType* parseRecordType(const QString& name);
    void parseClassBody(PascalType* cls);
    void parseProperty(PascalType* cls);
    const PascalType* typeOfName(const Token& nameToken, bool allowSubrange);
    void declare(Scope* scope, Symbol* sym, const Token& at);
    void checkForwards(const Scope* scope);

    // Statements.
    void parseStatement();
    void parseStatementList(TokenKind end1, TokenKind end2 = TokenKind::EndOfFile);
    void parseCompound();
    void parseSimpleStatement();
    void parseIf();
    void parseCase();
    void parseFor();
    void parseWhile();
    void parseRepeat();
    void parseTry();
    void parseWith();
    void parseRaise();
    void parseExit();

    // Expressions.
    Operand parseExpression();
    Operand parseSimpleExpression();
    Operand parseTerm();
    Operand parseFactor();
    Operand parseSetConstructor();
    Operand parseDesignator();
    Operand parseSuffixes(Operand op, const Token* lastName);
    Operand operandOfSymbol(Symbol* sym, const Token& nameToken, const PascalType* viaTypeRef);
    Operand callRoutine(const Symbol* routine, const Token& nameToken, const PascalType* viaTypeRef);
    void parseArguments(const std::vector<Parameter>* params, int required, const Token& nameToken, TokenKind close);
    void parseUncheckedArguments(TokenKind close);
    void requireValue(const Operand& op, const Token& at);
    void checkCondition(const Operand& op, const Token& at);
    void checkAssignable(const PascalType* target, const Operand& value, const Token& at);

    Symbol* lookup(const QString& key) const;
    TypeKind kindOf(const Operand& op) const;
    bool compatible(const PascalType* target, const Operand& value) const;
    const PascalType* arithmeticResult(TokenKind op, const Operand& l, const Operand& r) const;
    const PascalType* makeSubrange(const Operand& low);

    const QString& m_source;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    SymbolArena& m_arena;
    Scope* m_scope;
    const CoreTypes& m_core;
    Mode m_mode;
    bool m_lenientTypes = false;
    int m_depth = 0;
    int m_loopDepth = 0;
    std::vector<const Symbol*> m_openFunctions;
    std::vector<WithFrame> m_with;
    int m_permissiveWith = 0;
    Diagnostic m_diagnostic;
};

} // namespace qorcheck
