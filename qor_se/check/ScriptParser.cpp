#include "qor_se/check/ScriptParser.h"

#include "qor_se/check/CheckLimits.h"
#include "qor_se/check/Lexer.h"

namespace qorcheck {

class ScriptParser::DepthGuard {
public:
    explicit DepthGuard(ScriptParser& p)
        : m_p(p)
    {
        if (++m_p.m_depth > kMaxNestingDepth)
            m_p.fail(CheckMessage::NestingTooDeep, m_p.cur());
    }
    ~DepthGuard() { --m_p.m_depth; }

private:
    ScriptParser& m_p;
};

ScriptParser::ScriptParser(const QString& source, SymbolArena& arena, Scope* scope, const CoreTypes& core, Mode mode)
    : m_source(source)
    , m_tokens(Lexer(source).tokenize())
    , m_arena(arena)
    , m_scope(scope)
    , m_core(core)
    , m_mode(mode)
{
}

// ---------------------------------------------------------------- tokens

const Token& ScriptParser::peek(int n) const
{
    const size_t i = m_pos + size_t(n);
    return i < m_tokens.size() ? m_tokens[i] : m_tokens.back();
}

void ScriptParser::advance()
{
    if (isErrorToken(cur().kind))
        fail(CheckMessage::ExpressionExpected, cur()); // reports the lexical fault
    if (m_pos + 1 < m_tokens.size())
        ++m_pos;
}

bool ScriptParser::accept(TokenKind k)
{
    if (cur().kind != k)
        return false;
    advance();
    return true;
}

void ScriptParser::expect(TokenKind k)
{
    if (cur().kind != k)
        fail(CheckMessage::Expected, cur(), QString::fromLatin1(tokenKindSpelling(k)));
    advance();
}

const Token& ScriptParser::expectIdentifier()
{
    if (cur().kind != TokenKind::Identifier)
        fail(CheckMessage::IdentifierExpected, cur());
    const Token& t = cur();
    advance();
    return t;
}

QString ScriptParser::textOf(const Token& t) const
{
    return m_source.mid(t.offset, t.length);
}

bool ScriptParser::isContextWord(const Token& t, const char* word) const
{
    return t.kind == TokenKind::Identifier
        && QStringView(m_source).mid(t.offset, t.length).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

void ScriptParser::fail(CheckMessage m, const Token& at, const QString& argument)
{
    // A fault of the lexer at this place outranks whatever the parser expected.
    m_diagnostic.message = m;
    m_diagnostic.argument = argument;
    switch (at.kind) {
    case TokenKind::ErrUnterminatedString:
        m_diagnostic.message = CheckMessage::UnterminatedString;
        m_diagnostic.argument.clear();
        break;
    case TokenKind::ErrUnterminatedComment:
        m_diagnostic.message = CheckMessage::UnterminatedComment;
        m_diagnostic.argument.clear();
        break;
    case TokenKind::ErrInvalidNumber:
        m_diagnostic.message = CheckMessage::InvalidNumber;
        m_diagnostic.argument.clear();
        break;
    case TokenKind::ErrIllegalCharacter: {
        m_diagnostic.message = CheckMessage::IllegalCharacter;
        const QString ch = textOf(at);
        const char16_t c = ch.isEmpty() ? 0 : ch.at(0).unicode();
        m_diagnostic.argument = c < 32 || c == 127 ? QStringLiteral("#%1").arg(int(c)) : ch;
        break;
    }
    default:
        break;
    }
    m_diagnostic.line = at.line;
    m_diagnostic.column = at.column;
    throw Failure {};
}

// ---------------------------------------------------------------- entry points

bool ScriptParser::parseProgram()
{
    try {
        Scope* programScope = m_arena.newScope(m_scope);
        m_scope = programScope;
        if (accept(TokenKind::KwProgram)) {
            expectIdentifier();
            if (accept(TokenKind::LParen)) {
                expectIdentifier();
                while (accept(TokenKind::Comma))
                    expectIdentifier();
                expect(TokenKind::RParen);
            }
            expect(TokenKind::Semicolon);
        }
        if (cur().kind == TokenKind::KwUses)
            parseUses();
        parseBlock();
        expect(TokenKind::Dot);
        // Text after the final "end." is no part of the program.
        return true;
    }
    catch (const Failure&) {
        return false;
    }
}

bool ScriptParser::parseLibrary()
{
    try {
        if (accept(TokenKind::KwUnit)) {
            expectIdentifier();
            expect(TokenKind::Semicolon);
        }
        accept(TokenKind::KwInterface);
        if (cur().kind == TokenKind::KwUses)
            parseUses();
        parseDeclarationSections(true);
        if (accept(TokenKind::KwEnd))
            expect(TokenKind::Dot);
        else if (cur().kind != TokenKind::EndOfFile)
            fail(CheckMessage::Expected, cur(), QStringLiteral("end"));
        return true;
    }
    catch (const Failure&) {
        return false;
    }
}

bool ScriptParser::parseDeclaration()
{
    try {
        RoutineKind kind;
        if (cur().kind == TokenKind::KwProcedure)
            kind = RoutineKind::Procedure;
        else if (cur().kind == TokenKind::KwFunction)
            kind = RoutineKind::Function;
        else
            fail(CheckMessage::Expected, cur(), QStringLiteral("procedure"));
        advance();
        const Token& nameTok = cur();
        Symbol* sym = parseRoutineHeading(kind, nullptr);
        accept(TokenKind::Semicolon);
        if (cur().kind != TokenKind::EndOfFile)
            fail(CheckMessage::Expected, cur(), QStringLiteral("end of file"));
        declare(m_scope, sym, nameTok);
        return true;
    }
    catch (const Failure&) {
        return false;
    }
}

// ---------------------------------------------------------------- declarations

void ScriptParser::parseUses()
{
    expect(TokenKind::KwUses);
    for (;;) {
        // Units are named or given as a file; neither adds names the check could see.
        if (cur().kind == TokenKind::StringLiteral)
            advance();
        else
            expectIdentifier();
        if (!accept(TokenKind::Comma))
            break;
    }
    expect(TokenKind::Semicolon);
}

void ScriptParser::parseBlock()
{
    parseDeclarationSections(false);
    // A broken declaration after a forward one is the likelier fault.
    if (cur().kind != TokenKind::KwBegin)
        fail(CheckMessage::Expected, cur(), QStringLiteral("begin"));
    checkForwards(m_scope);
    parseCompound();
}

void ScriptParser::parseDeclarationSections(bool headingsOnly)
{
    for (;;) {
        switch (cur().kind) {
        case TokenKind::KwConst:
            parseConstSection();
            break;
        case TokenKind::KwVar:
            parseVarSection();
            break;
        case TokenKind::KwType:
            parseTypeSection();
            break;
        case TokenKind::KwProcedure:
        case TokenKind::KwFunction:
            parseRoutine(headingsOnly);
            break;
        default:
            return;
        }
    }
}

void ScriptParser::declare(Scope* scope, Symbol* sym, const Token& at)
{
    const QString key = lookupKey(sym->name);
    if (scope->findLocal(key))
        fail(CheckMessage::IdentifierRedeclared, at, sym->name);
    sym->line = at.line;
    sym->column = at.column;
    scope->add(key, sym);
}

void ScriptParser::checkForwards(const Scope* scope)
{
    // The first unresolved one in the text, whatever the table's order.
    const Symbol* first = nullptr;
    for (const Symbol* s : scope->table()) {
        if (s->kind == SymbolKind::Routine && s->forward
            && (!first || s->line < first->line || (s->line == first->line && s->column < first->column)))
            first = s;
    }
    if (first) {
        Token at;
        at.line = first->line;
        at.column = first->column;
        fail(CheckMessage::UnresolvedForward, at, first->name);
    }
}

void ScriptParser::parseConstSection()
{
    expect(TokenKind::KwConst);
    if (cur().kind != TokenKind::Identifier)
        fail(CheckMessage::IdentifierExpected, cur());
    while (cur().kind == TokenKind::Identifier) {
        const Token& nameTok = cur();
        advance();
        Symbol* sym = m_arena.newSymbol(SymbolKind::Constant, textOf(nameTok));
        sym->readOnly = true;
        const PascalType* declared = nullptr;
        if (accept(TokenKind::Colon))
            declared = parseTypeDef(QString());
        expect(TokenKind::Equal);
        const Token& valueTok = cur();
        const Operand value = parseExpression();
        requireValue(value, valueTok);
        if (declared) {
            checkAssignable(declared, value, valueTok);
            sym->type = declared;
        }
        else {
            sym->type = value.type ? value.type : m_core.variant;
            sym->charLiteral = value.charLiteral;
        }
        expect(TokenKind::Semicolon);
        declare(m_scope, sym, nameTok);
    }
}

void ScriptParser::parseVarSection()
{
    expect(TokenKind::KwVar);
    if (cur().kind != TokenKind::Identifier)
        fail(CheckMessage::IdentifierExpected, cur());
    while (cur().kind == TokenKind::Identifier) {
        std::vector<const Token*> names;
        names.push_back(&expectIdentifier());
        while (accept(TokenKind::Comma))
            names.push_back(&expectIdentifier());
        expect(TokenKind::Colon);
        const PascalType* type = parseTypeDef(QString());
        if (accept(TokenKind::Equal)) {
            const Token& valueTok = cur();
            const Operand value = parseExpression();
            requireValue(value, valueTok);
            checkAssignable(type, value, valueTok);
        }
        expect(TokenKind::Semicolon);
        for (const Token* n : names) {
            Symbol* sym = m_arena.newSymbol(SymbolKind::Variable, textOf(*n));
            sym->type = type;
            declare(m_scope, sym, *n);
        }
    }
}

void ScriptParser::parseTypeSection()
{
    expect(TokenKind::KwType);
    if (cur().kind != TokenKind::Identifier)
        fail(CheckMessage::IdentifierExpected, cur());
    while (cur().kind == TokenKind::Identifier) {
        const Token& nameTok = cur();
        advance();
        expect(TokenKind::Equal);
        const QString name = textOf(nameTok);
        Symbol* sym = m_arena.newSymbol(SymbolKind::Type, name);
        if (cur().kind == TokenKind::KwClass && peek().kind != TokenKind::KwOf) {
            if (m_mode == Mode::Script)
                fail(CheckMessage::ClassInScript, cur());
            advance();
            // Declared before its body, so members may name their own class.
            PascalType* cls = m_arena.newType(TypeKind::Class, name);
            cls->members = m_arena.newScope(nullptr);
            cls->members->owner = cls;
            sym->type = cls;
            declare(m_scope, sym, nameTok);
            parseClassBody(cls);
        }
        else {
            sym->type = parseTypeDef(name);
            declare(m_scope, sym, nameTok);
        }
        expect(TokenKind::Semicolon);
    }
}

void ScriptParser::parseRoutine(bool headingOnly)
{
    const RoutineKind kind = cur().kind == TokenKind::KwFunction ? RoutineKind::Function : RoutineKind::Procedure;
    advance();
    const Token& nameTok = cur();
    Symbol* sym = parseRoutineHeading(kind, nullptr);
    expect(TokenKind::Semicolon);
    if (headingOnly) {
        declare(m_scope, sym, nameTok);
        return;
    }
    const QString key = lookupKey(sym->name);
    Symbol* earlier = m_scope->findLocal(key);
    if (isContextWord(cur(), "forward")) {
        advance();
        expect(TokenKind::Semicolon);
        sym->forward = true;
        declare(m_scope, sym, nameTok);
        return;
    }
    if (earlier) {
        if (earlier->kind != SymbolKind::Routine || !earlier->forward)
            fail(CheckMessage::IdentifierRedeclared, nameTok, sym->name);
        // The body may repeat the heading or leave its parameters out.
        if (!sym->params.empty() || sym->routine != earlier->routine) {
            earlier->params = sym->params;
            earlier->requiredParams = sym->requiredParams;
            earlier->type = sym->type;
            earlier->routine = sym->routine;
        }
        earlier->forward = false;
        sym = earlier;
    }
    else {
        declare(m_scope, sym, nameTok);
    }

    DepthGuard guard(*this);
    Scope* outer = m_scope;
    m_scope = m_arena.newScope(outer);
    for (const Parameter& p : sym->params) {
        Symbol* ps = m_arena.newSymbol(SymbolKind::Parameter, p.name);
        ps->type = p.type ? p.type : m_core.variant;
        ps->readOnly = p.mode == ParamMode::Const;
        declare(m_scope, ps, m_tokens[size_t(p.tokenIndex)]);
    }
    if (sym->isFunction() && !m_scope->findLocal(QStringLiteral("result"))) {
        Symbol* result = m_arena.newSymbol(SymbolKind::Variable, QStringLiteral("Result"));
        result->type = sym->type;
        m_scope->add(QStringLiteral("result"), result);
    }
    // Declarations precede statements, so no `with` is open here; loops are
    // counted per routine, as break in a nested routine leaves nothing.
    const int savedLoops = m_loopDepth;
    m_loopDepth = 0;
    m_openFunctions.push_back(sym);
    parseBlock();
    m_openFunctions.pop_back();
    m_loopDepth = savedLoops;
    m_scope = outer;
    expect(TokenKind::Semicolon);
}

Symbol* ScriptParser::parseRoutineHeading(RoutineKind kind, const PascalType* ownerClass)
{
    const Token& nameTok = expectIdentifier();
    Symbol* sym = m_arena.newSymbol(SymbolKind::Routine, textOf(nameTok));
    sym->routine = kind;
    if (accept(TokenKind::LParen))
        parseParameters(sym, TokenKind::RParen);
    if (kind == RoutineKind::Function) {
        if (accept(TokenKind::Colon))
            sym->type = parseTypeRef();
        else if (m_lenientTypes)
            sym->type = m_core.variant;
        else
            fail(CheckMessage::Expected, cur(), QStringLiteral(":"));
    }
    else if (kind == RoutineKind::Constructor) {
        sym->type = ownerClass ? ownerClass : m_core.variant;
    }
    return sym;
}

void ScriptParser::parseParameters(Symbol* routine, TokenKind close)
{
    if (accept(close))
        return;
    bool sawDefault = false;
    for (;;) {
        ParamMode mode = ParamMode::Value;
        if (accept(TokenKind::KwConst))
            mode = ParamMode::Const;
        else if (accept(TokenKind::KwVar))
            mode = ParamMode::Var;
        else if (isContextWord(cur(), "out") && peek().kind == TokenKind::Identifier) {
            advance();
            mode = ParamMode::Out;
        }
        std::vector<const Token*> names;
        names.push_back(&expectIdentifier());
        while (accept(TokenKind::Comma))
            names.push_back(&expectIdentifier());
        const PascalType* type = nullptr;
        if (accept(TokenKind::Colon))
            type = parseTypeRef();
        else if (mode == ParamMode::Value)
            fail(CheckMessage::Expected, cur(), QStringLiteral(":"));
        bool hasDefault = false;
        if (cur().kind == TokenKind::Equal) {
            advance();
            const Token& valueTok = cur();
            const Operand value = parseExpression();
            requireValue(value, valueTok);
            checkAssignable(type, value, valueTok);
            hasDefault = true;
            sawDefault = true;
        }
        else if (sawDefault) {
            // Only trailing parameters may be left out of a call.
            fail(CheckMessage::Expected, cur(), QStringLiteral("="));
        }
        for (const Token* n : names) {
            Parameter p;
            p.name = textOf(*n);
            p.tokenIndex = int(n - m_tokens.data());
            p.mode = mode;
            p.type = type;
            p.hasDefault = hasDefault;
            routine->params.push_back(p);
            if (!hasDefault)
                routine->requiredParams = int(routine->params.size());
        }
        if (accept(TokenKind::Semicolon))
            continue;
        expect(close);
        return;
    }
}

const PascalType* ScriptParser::typeOfName(const Token& nameToken, bool allowSubrange)
{
    const QString name = textOf(nameToken);
    Symbol* sym = lookup(lookupKey(name));
    if (!sym) {
        if (m_lenientTypes)
            return m_core.variant;
        fail(CheckMessage::UndeclaredIdentifier, nameToken, name);
    }
    if (sym->kind != SymbolKind::Type) {
        if (allowSubrange)
            return nullptr;
        fail(CheckMessage::TypeIdentifierExpected, nameToken);
    }
    return sym->type;
}

// A type where Pascal wants a type name: parameters and function results.
const PascalType* ScriptParser::parseTypeRef()
{
    DepthGuard guard(*this);
    if (accept(TokenKind::KwString))
        return m_core.string;
    if (accept(TokenKind::KwArray)) {
        expect(TokenKind::KwOf);
        PascalType* t = m_arena.newType(TypeKind::OpenArray);
        if (accept(TokenKind::KwConst))
            t->element = m_core.variant;
        else
            t->element = parseTypeRef();
        return t;
    }
    if (cur().kind != TokenKind::Identifier)
        fail(CheckMessage::TypeIdentifierExpected, cur());
    const Token& nameTok = cur();
    advance();
    return typeOfName(nameTok, false);
}

const PascalType* ScriptParser::makeSubrange(const Operand& low)
{
    expect(TokenKind::DotDot);
    const Token& highTok = cur();
    const Operand high = parseExpression();
    requireValue(high, highTok);
    const TypeKind k = kindOf(low);
    if (k == TypeKind::Integer || k == TypeKind::Char || k == TypeKind::Boolean)
        return k == TypeKind::Integer ? m_core.integer : k == TypeKind::Char ? m_core.character : m_core.boolean;
    return low.type && k == TypeKind::Enum ? low.type : m_core.variant;
}

const PascalType* ScriptParser::parseTypeDef(const QString& name)
{
    DepthGuard guard(*this);
    switch (cur().kind) {
    case TokenKind::KwString:
        advance();
        if (accept(TokenKind::LBracket)) {
            parseExpression();
            expect(TokenKind::RBracket);
        }
        return m_core.string;
    case TokenKind::KwArray:
        return parseArrayType();
    case TokenKind::KwSet: {
        advance();
        expect(TokenKind::KwOf);
        PascalType* t = m_arena.newType(TypeKind::Set, name);
        t->element = parseTypeDef(QString());
        return t;
    }
    case TokenKind::KwRecord:
        return parseRecordType(name);
    case TokenKind::KwClass:
        if (m_mode == Mode::Script)
            fail(CheckMessage::ClassInScript, cur());
        advance();
        expect(TokenKind::KwOf); // class references: `class of T`
        expectIdentifier();
        return m_core.variant;
    case TokenKind::Caret: {
        advance();
        PascalType* t = m_arena.newType(TypeKind::Pointer, name);
        const Token& target = expectIdentifier();
        // A pointer may name a type declared later in the same section.
        Symbol* s = lookup(lookupKey(textOf(target)));
        t->element = s && s->kind == SymbolKind::Type ? s->type : m_core.variant;
        return t;
    }
    case TokenKind::KwProcedure:
    case TokenKind::KwFunction: {
        // Procedural types: parameters are read for their syntax only.
        const bool isFunction = cur().kind == TokenKind::KwFunction;
        advance();
        Symbol scratch;
        if (accept(TokenKind::LParen))
            parseParameters(&scratch, TokenKind::RParen);
        if (isFunction) {
            expect(TokenKind::Colon);
            parseTypeRef();
        }
        if (accept(TokenKind::KwOf)) {
            if (!isContextWord(cur(), "object"))
                fail(CheckMessage::Expected, cur(), QStringLiteral("object"));
            advance();
        }
        return m_core.variant;
    }
    case TokenKind::LParen: {
        advance();
        std::vector<const Token*> values;
        values.push_back(&expectIdentifier());
        while (accept(TokenKind::Comma))
            values.push_back(&expectIdentifier());
        expect(TokenKind::RParen);
        // The enumeration (False, True) is the Boolean type itself.
        const bool isBoolean
            = values.size() == 2 && isContextWord(*values[0], "false") && isContextWord(*values[1], "true");
        PascalType* t = m_arena.newType(isBoolean ? TypeKind::Boolean : TypeKind::Enum, name);
        for (const Token* v : values) {
            Symbol* c = m_arena.newSymbol(SymbolKind::Constant, textOf(*v));
            c->type = t;
            c->readOnly = true;
            declare(m_scope, c, *v);
        }
        return t;
    }
    case TokenKind::Identifier:
        if (peek().kind != TokenKind::DotDot) {
            const Token& nameTok = cur();
            if (const PascalType* t = typeOfName(nameTok, true)) {
                advance();
                return t;
            }
        }
        [[fallthrough]];
    case TokenKind::IntegerLiteral:
    case TokenKind::StringLiteral:
    case TokenKind::Minus:
    case TokenKind::Plus: {
        const Token& lowTok = cur();
        const Operand low = parseExpression();
        requireValue(low, lowTok);
        return makeSubrange(low);
    }
    default:
        fail(CheckMessage::TypeIdentifierExpected, cur());
    }
}

const PascalType* ScriptParser::parseArrayType()
{
    expect(TokenKind::KwArray);
    int dimensions = 1;
    if (accept(TokenKind::LBracket)) {
        for (;;) {
            parseTypeDef(QString()); // an index type or a range
            if (!accept(TokenKind::Comma))
                break;
            ++dimensions;
        }
        expect(TokenKind::RBracket);
    }
    expect(TokenKind::KwOf);
    const PascalType* element = parseTypeDef(QString());
    for (int i = 0; i < dimensions; ++i) {
        PascalType* t = m_arena.newType(TypeKind::Array);
        t->element = element;
        element = t;
    }
    return element;
}

const PascalType* ScriptParser::parseRecordType(const QString& name)
{
    expect(TokenKind::KwRecord);
    PascalType* t = m_arena.newType(TypeKind::Record, name);
    t->members = m_arena.newScope(nullptr);
    t->members->owner = t;
    while (cur().kind == TokenKind::Identifier) {
        std::vector<const Token*> names;
        names.push_back(&expectIdentifier());
        while (accept(TokenKind::Comma))
            names.push_back(&expectIdentifier());
        expect(TokenKind::Colon);
        const PascalType* ft = parseTypeDef(QString());
        for (const Token* n : names) {
            Symbol* f = m_arena.newSymbol(SymbolKind::Field, textOf(*n));
            f->type = ft;
            declare(t->members, f, *n);
        }
        if (!accept(TokenKind::Semicolon))
            break;
    }
    expect(TokenKind::KwEnd);
    return t;
}

void ScriptParser::parseClassBody(PascalType* cls)
{
    if (accept(TokenKind::LParen)) {
        const Token& ancTok = expectIdentifier();
        const PascalType* anc = typeOfName(ancTok, false);
        if (anc->kind != TypeKind::Class)
            fail(CheckMessage::TypeIdentifierExpected, ancTok);
        cls->ancestor = anc;
        expect(TokenKind::RParen);
    }
    else if (Symbol* root = lookup(QStringLiteral("tobject"));
             root && root->kind == SymbolKind::Type && root->type != cls && root->type->kind == TypeKind::Class) {
        cls->ancestor = root->type;
    }
    for (;;) {
        const Token& t = cur();
        if (t.kind == TokenKind::KwEnd)
            break;
        if (isContextWord(t, "private") || isContextWord(t, "protected") || isContextWord(t, "public")
            || isContextWord(t, "published")) {
            advance();
            continue;
        }
        if (t.kind == TokenKind::KwClass) // class methods read like the others
            advance();
        const TokenKind k = cur().kind;
        if (k == TokenKind::KwProcedure || k == TokenKind::KwFunction || k == TokenKind::KwConstructor
            || k == TokenKind::KwDestructor) {
            const RoutineKind rk = k == TokenKind::KwFunction ? RoutineKind::Function
                : k == TokenKind::KwConstructor               ? RoutineKind::Constructor
                : k == TokenKind::KwDestructor                ? RoutineKind::Destructor
                                                              : RoutineKind::Procedure;
            advance();
            const Token& nameTok = cur();
            Symbol* m = parseRoutineHeading(rk, cls);
            expect(TokenKind::Semicolon);
            while (isContextWord(cur(), "virtual") || isContextWord(cur(), "override")
                || isContextWord(cur(), "abstract") || isContextWord(cur(), "overload")
                || isContextWord(cur(), "reintroduce") || isContextWord(cur(), "dynamic")) {
                advance();
                expect(TokenKind::Semicolon);
            }
            declare(cls->members, m, nameTok);
        }
        else if (k == TokenKind::KwProperty) {
            parseProperty(cls);
        }
        else if (k == TokenKind::Identifier) {
            std::vector<const Token*> names;
            names.push_back(&expectIdentifier());
            while (accept(TokenKind::Comma))
                names.push_back(&expectIdentifier());
            expect(TokenKind::Colon);
            const PascalType* ft = parseTypeDef(QString());
            expect(TokenKind::Semicolon);
            for (const Token* n : names) {
                Symbol* f = m_arena.newSymbol(SymbolKind::Field, textOf(*n));
                f->type = ft;
                declare(cls->members, f, *n);
            }
        }
        else {
            fail(CheckMessage::Expected, cur(), QStringLiteral("end"));
        }
    }
    expect(TokenKind::KwEnd);
}

void ScriptParser::parseProperty(PascalType* cls)
{
    expect(TokenKind::KwProperty);
    const Token& nameTok = expectIdentifier();
    Symbol* prop = m_arena.newSymbol(SymbolKind::Property, textOf(nameTok));
    if (accept(TokenKind::LBracket))
        parseParameters(prop, TokenKind::RBracket);
    expect(TokenKind::Colon);
    prop->type = parseTypeRef();
    // Access specifiers (read, write, stored, ...) name things the check does not follow.
    while (cur().kind != TokenKind::Semicolon && cur().kind != TokenKind::EndOfFile && !isErrorToken(cur().kind))
        advance();
    expect(TokenKind::Semicolon);
    if (isContextWord(cur(), "default") && peek().kind == TokenKind::Semicolon) {
        advance();
        advance();
        cls->defaultProperty = prop;
    }
    declare(cls->members, prop, nameTok);
}

// ---------------------------------------------------------------- statements

void ScriptParser::parseStatement()
{
    DepthGuard guard(*this);
    const Token& t = cur();
    switch (t.kind) {
    case TokenKind::KwBegin:
        parseCompound();
        break;
    case TokenKind::Identifier:
    case TokenKind::LParen:
        parseSimpleStatement();
        break;
    case TokenKind::KwIf:
        parseIf();
        break;
    case TokenKind::KwCase:
        parseCase();
        break;
    case TokenKind::KwFor:
        parseFor();
        break;
    case TokenKind::KwWhile:
        parseWhile();
        break;
    case TokenKind::KwRepeat:
        parseRepeat();
        break;
    case TokenKind::KwTry:
        parseTry();
        break;
    case TokenKind::KwWith:
        parseWith();
        break;
    case TokenKind::KwRaise:
        parseRaise();
        break;
    case TokenKind::KwExit:
        parseExit();
        break;
    case TokenKind::KwBreak:
    case TokenKind::KwContinue:
        if (m_loopDepth == 0)
            fail(CheckMessage::BreakOutsideLoop, t);
        advance();
        break;
    default:
        break; // the empty statement; whoever called decides what may follow
    }
}

void ScriptParser::parseStatementList(TokenKind end1, TokenKind end2)
{
    for (;;) {
        const size_t before = m_pos;
        parseStatement();
        const TokenKind k = cur().kind;
        if (k == TokenKind::Semicolon) {
            advance();
            continue;
        }
        if (k == end1 || (end2 != TokenKind::EndOfFile && k == end2))
            return;
        if (k == TokenKind::EndOfFile || k == TokenKind::Dot)
            fail(CheckMessage::Expected, cur(), QString::fromLatin1(tokenKindSpelling(end1)));
        if (m_pos == before && !isErrorToken(k)) {
            // Nothing here can start a statement.
            if (k == TokenKind::KwElse && before > 0 && m_tokens[before - 1].kind == TokenKind::Semicolon)
                fail(CheckMessage::SemicolonBeforeElse, m_tokens[before - 1]);
            fail(CheckMessage::StatementExpected, cur());
        }
        fail(CheckMessage::Expected, cur(), QStringLiteral(";"));
    }
}

void ScriptParser::parseCompound()
{
    expect(TokenKind::KwBegin);
    parseStatementList(TokenKind::KwEnd);
    expect(TokenKind::KwEnd);
}

void ScriptParser::parseSimpleStatement()
{
    const Token& start = cur();
    // "(O as TStringList).Add(S)" starts with a bracket; everything else with a name.
    const Operand target = start.kind == TokenKind::LParen ? parseFactor() : parseDesignator();
    if (cur().kind == TokenKind::Assign) {
        if (target.form != Operand::Form::Variable)
            fail(CheckMessage::CannotAssign, start);
        advance();
        const Token& valueTok = cur();
        const Operand value = parseExpression();
        requireValue(value, valueTok);
        checkAssignable(target.type, value, valueTok);
        return;
    }
    if (target.called || target.maybeCall)
        return;
    if (target.form == Operand::Form::Variable)
        fail(CheckMessage::Expected, cur(), QStringLiteral(":="));
    fail(CheckMessage::StatementExpected, start);
}

void ScriptParser::parseIf()
{
    // An "else if" chain is read in a loop, so its length costs no depth.
    for (;;) {
        expect(TokenKind::KwIf);
        const Token& condTok = cur();
        checkCondition(parseExpression(), condTok);
        expect(TokenKind::KwThen);
        parseStatement();
        if (!accept(TokenKind::KwElse))
            return;
        if (cur().kind != TokenKind::KwIf) {
            parseStatement();
            return;
        }
    }
}

void ScriptParser::parseCase()
{
    expect(TokenKind::KwCase);
    const Token& selTok = cur();
    const Operand selector = parseExpression();
    requireValue(selector, selTok);
    expect(TokenKind::KwOf);
    while (cur().kind != TokenKind::KwEnd && cur().kind != TokenKind::KwElse) {
        if (cur().kind == TokenKind::EndOfFile)
            fail(CheckMessage::Expected, cur(), QStringLiteral("end"));
        for (;;) {
            const Token& labelTok = cur();
            const Operand label = parseExpression();
            requireValue(label, labelTok);
            checkAssignable(selector.type, label, labelTok);
            if (accept(TokenKind::DotDot)) {
                const Token& highTok = cur();
                const Operand high = parseExpression();
                requireValue(high, highTok);
                checkAssignable(selector.type, high, highTok);
            }
            if (!accept(TokenKind::Comma))
                break;
        }
        expect(TokenKind::Colon);
        parseStatement();
        if (accept(TokenKind::Semicolon))
            continue;
        if (cur().kind != TokenKind::KwEnd && cur().kind != TokenKind::KwElse)
            fail(CheckMessage::Expected, cur(), QStringLiteral(";"));
    }
    if (accept(TokenKind::KwElse))
        parseStatementList(TokenKind::KwEnd);
    expect(TokenKind::KwEnd);
}

void ScriptParser::parseFor()
{
    expect(TokenKind::KwFor);
    const Token& varTok = cur();
    const Token& nameTok = expectIdentifier();
    Symbol* sym = lookup(lookupKey(textOf(nameTok)));
    if (!sym)
        fail(CheckMessage::UndeclaredIdentifier, nameTok, textOf(nameTok));
    if (sym->kind != SymbolKind::Variable && sym->kind != SymbolKind::Parameter)
        fail(CheckMessage::VariableRequired, varTok);
    expect(TokenKind::Assign);
    const Token& fromTok = cur();
    const Operand from = parseExpression();
    requireValue(from, fromTok);
    checkAssignable(sym->type, from, fromTok);
    if (cur().kind != TokenKind::KwTo && cur().kind != TokenKind::KwDownto)
        fail(CheckMessage::Expected, cur(), QStringLiteral("to"));
    advance();
    const Token& toTok = cur();
    const Operand to = parseExpression();
    requireValue(to, toTok);
    checkAssignable(sym->type, to, toTok);
    expect(TokenKind::KwDo);
    ++m_loopDepth;
    parseStatement();
    --m_loopDepth;
}

void ScriptParser::parseWhile()
{
    expect(TokenKind::KwWhile);
    const Token& condTok = cur();
    checkCondition(parseExpression(), condTok);
    expect(TokenKind::KwDo);
    ++m_loopDepth;
    parseStatement();
    --m_loopDepth;
}

void ScriptParser::parseRepeat()
{
    expect(TokenKind::KwRepeat);
    ++m_loopDepth;
    parseStatementList(TokenKind::KwUntil);
    --m_loopDepth;
    expect(TokenKind::KwUntil);
    const Token& condTok = cur();
    checkCondition(parseExpression(), condTok);
}

void ScriptParser::parseTry()
{
    expect(TokenKind::KwTry);
    parseStatementList(TokenKind::KwExcept, TokenKind::KwFinally);
    if (accept(TokenKind::KwFinally)) {
        parseStatementList(TokenKind::KwEnd);
    }
    else {
        expect(TokenKind::KwExcept);
        auto isHandler = [&] {
            return isContextWord(cur(), "on") && peek().kind == TokenKind::Identifier
                && (peek(2).kind == TokenKind::Colon || peek(2).kind == TokenKind::KwDo);
        };
        if (isHandler()) {
            while (isHandler()) {
                advance();
                const Token* varTok = nullptr;
                if (peek().kind == TokenKind::Colon) {
                    varTok = &expectIdentifier();
                    advance();
                }
                const Token& typeTok = expectIdentifier();
                const PascalType* type = typeOfName(typeTok, false);
                expect(TokenKind::KwDo);
                Scope* outer = m_scope;
                if (varTok) {
                    m_scope = m_arena.newScope(outer);
                    Symbol* e = m_arena.newSymbol(SymbolKind::Variable, textOf(*varTok));
                    e->type = type;
                    declare(m_scope, e, *varTok);
                }
                parseStatement();
                m_scope = outer;
                if (!accept(TokenKind::Semicolon))
                    break;
            }
            if (accept(TokenKind::KwElse))
                parseStatementList(TokenKind::KwEnd);
        }
        else {
            parseStatementList(TokenKind::KwEnd);
        }
    }
    expect(TokenKind::KwEnd);
}

void ScriptParser::parseWith()
{
    expect(TokenKind::KwWith);
    const size_t frames = m_with.size();
    const int permissive = m_permissiveWith;
    for (;;) {
        const Token& t = cur();
        const Operand obj = parseExpression();
        requireValue(obj, t);
        const TypeKind k = kindOf(obj);
        if (obj.form != Operand::Form::TypeRef && (k == TypeKind::Class || k == TypeKind::Record)) {
            m_with.push_back({ obj.type });
        }
        else if (k == TypeKind::Variant || obj.form == Operand::Form::TypeRef) {
            m_with.push_back({ nullptr });
            ++m_permissiveWith;
        }
        else {
            fail(CheckMessage::QualifierNeedsStructure, t);
        }
        if (!accept(TokenKind::Comma))
            break;
    }
    expect(TokenKind::KwDo);
    parseStatement();
    m_with.resize(frames);
    m_permissiveWith = permissive;
}

void ScriptParser::parseRaise()
{
    expect(TokenKind::KwRaise);
    const TokenKind k = cur().kind;
    if (k == TokenKind::Semicolon || k == TokenKind::KwEnd || k == TokenKind::KwElse || k == TokenKind::KwUntil
        || k == TokenKind::KwExcept || k == TokenKind::KwFinally)
        return;
    const Token& t = cur();
    requireValue(parseExpression(), t);
    if (isContextWord(cur(), "at")) {
        advance();
        const Token& at = cur();
        requireValue(parseExpression(), at);
    }
}

void ScriptParser::parseExit()
{
    expect(TokenKind::KwExit);
    if (accept(TokenKind::LParen)) {
        const Token& t = cur();
        const Operand value = parseExpression();
        requireValue(value, t);
        if (!m_openFunctions.empty() && m_openFunctions.back()->isFunction())
            checkAssignable(m_openFunctions.back()->type, value, t);
        expect(TokenKind::RParen);
    }
}

// ---------------------------------------------------------------- expressions

Symbol* ScriptParser::lookup(const QString& key) const
{
    for (auto it = m_with.rbegin(); it != m_with.rend(); ++it)
        if (it->type && it->type->members)
            if (Symbol* s = it->type->members->findMember(key))
                return s;
    for (const Scope* s = m_scope; s; s = s->parent)
        if (Symbol* sym = s->findLocal(key))
            return sym;
    if (m_permissiveWith > 0)
        return m_core.unknownValue;
    return nullptr;
}

TypeKind ScriptParser::kindOf(const Operand& op) const
{
    return op.type ? op.type->kind : TypeKind::Variant;
}

bool ScriptParser::compatible(const PascalType* target, const Operand& value) const
{
    if (!target || value.form == Operand::Form::TypeRef)
        return true;
    const TypeKind t = target->kind;
    const TypeKind s = kindOf(value);
    if (t == TypeKind::Variant || s == TypeKind::Variant)
        return true;
    auto among = [s](std::initializer_list<TypeKind> kinds) {
        for (TypeKind k : kinds)
            if (k == s)
                return true;
        return false;
    };
    switch (t) {
    case TypeKind::Integer:
        return !among(
            { TypeKind::Real, TypeKind::String, TypeKind::Char, TypeKind::Boolean, TypeKind::Class, TypeKind::Nil });
    case TypeKind::Real:
        return !among({ TypeKind::String, TypeKind::Char, TypeKind::Boolean, TypeKind::Class, TypeKind::Nil });
    case TypeKind::String:
        return !among({ TypeKind::Integer, TypeKind::Real, TypeKind::Boolean, TypeKind::Class });
    case TypeKind::Char:
        return !among(
            { TypeKind::String, TypeKind::Integer, TypeKind::Real, TypeKind::Boolean, TypeKind::Class, TypeKind::Nil });
    case TypeKind::Boolean:
        return !among(
            { TypeKind::Integer, TypeKind::Real, TypeKind::String, TypeKind::Char, TypeKind::Class, TypeKind::Nil });
    case TypeKind::Class:
        if (s == TypeKind::Class) {
            for (const PascalType* c = value.type; c; c = c->ancestor)
                if (c == target)
                    return true;
            return false;
        }
        return !among({ TypeKind::Integer, TypeKind::Real, TypeKind::String, TypeKind::Char, TypeKind::Boolean });
    case TypeKind::Enum:
        // Integers are left alone: some engines take enumerations as numbers.
        return !among(
            { TypeKind::Real, TypeKind::String, TypeKind::Char, TypeKind::Boolean, TypeKind::Class, TypeKind::Nil });
    default:
        return true;
    }
}

void ScriptParser::checkAssignable(const PascalType* target, const Operand& value, const Token& at)
{
    if (!compatible(target, value))
        fail(CheckMessage::IncompatibleTypes, at);
}

void ScriptParser::requireValue(const Operand& op, const Token& at)
{
    if (op.form == Operand::Form::NoValue)
        fail(CheckMessage::IncompatibleTypes, at);
}

void ScriptParser::checkCondition(const Operand& op, const Token& at)
{
    requireValue(op, at);
    const TypeKind k = kindOf(op);
    if (k != TypeKind::Boolean && k != TypeKind::Variant && op.form != Operand::Form::TypeRef)
        fail(CheckMessage::IncompatibleTypes, at);
}

const PascalType* ScriptParser::arithmeticResult(TokenKind op, const Operand& l, const Operand& r) const
{
    const TypeKind a = kindOf(l), b = kindOf(r);
    if (a == TypeKind::Variant || b == TypeKind::Variant)
        return m_core.variant;
    const bool ai = a == TypeKind::Integer, bi = b == TypeKind::Integer;
    const bool an = ai || a == TypeKind::Real, bn = bi || b == TypeKind::Real;
    const bool as = a == TypeKind::String || a == TypeKind::Char, bs = b == TypeKind::String || b == TypeKind::Char;
    switch (op) {
    case TokenKind::Plus:
        if (as && bs)
            return m_core.string;
        [[fallthrough]];
    case TokenKind::Minus:
    case TokenKind::Star:
        if (ai && bi)
            return m_core.integer;
        if (an && bn)
            return m_core.real;
        if (a == TypeKind::Set && b == TypeKind::Set)
            return l.type;
        return m_core.variant;
    case TokenKind::Slash:
        return an && bn ? m_core.real : m_core.variant;
    case TokenKind::KwDiv:
    case TokenKind::KwMod:
    case TokenKind::KwShl:
    case TokenKind::KwShr:
        return ai && bi ? m_core.integer : m_core.variant;
    case TokenKind::KwAnd:
    case TokenKind::KwOr:
    case TokenKind::KwXor:
        if (a == TypeKind::Boolean && b == TypeKind::Boolean)
            return m_core.boolean;
        return ai && bi ? m_core.integer : m_core.variant;
    default:
        return m_core.variant;
    }
}

ScriptParser::Operand ScriptParser::parseExpression()
{
    const Token& leftTok = cur();
    Operand left = parseSimpleExpression();
    const TokenKind k = cur().kind;
    if (k == TokenKind::Equal || k == TokenKind::NotEqual || k == TokenKind::Less || k == TokenKind::Greater
        || k == TokenKind::LessEqual || k == TokenKind::GreaterEqual || k == TokenKind::KwIn || k == TokenKind::KwIs) {
        requireValue(left, leftTok);
        advance();
        const Token& rightTok = cur();
        const Operand right = parseSimpleExpression();
        if (k != TokenKind::KwIs)
            requireValue(right, rightTok);
        else if (right.form != Operand::Form::TypeRef)
            fail(CheckMessage::TypeIdentifierExpected, rightTok);
        Operand r;
        r.type = m_core.boolean;
        return r;
    }
    return left;
}

ScriptParser::Operand ScriptParser::parseSimpleExpression()
{
    const Token& firstTok = cur();
    Operand left = parseTerm();
    for (;;) {
        const TokenKind k = cur().kind;
        if (k != TokenKind::Plus && k != TokenKind::Minus && k != TokenKind::KwOr && k != TokenKind::KwXor)
            return left;
        requireValue(left, firstTok);
        advance();
        const Token& rightTok = cur();
        const Operand right = parseTerm();
        requireValue(right, rightTok);
        Operand r;
        r.type = arithmeticResult(k, left, right);
        left = r;
    }
}

ScriptParser::Operand ScriptParser::parseTerm()
{
    const Token& firstTok = cur();
    Operand left = parseFactor();
    for (;;) {
        const TokenKind k = cur().kind;
        if (k != TokenKind::Star && k != TokenKind::Slash && k != TokenKind::KwDiv && k != TokenKind::KwMod
            && k != TokenKind::KwAnd && k != TokenKind::KwShl && k != TokenKind::KwShr && k != TokenKind::KwAs)
            return left;
        requireValue(left, firstTok);
        advance();
        const Token& rightTok = cur();
        const Operand right = parseFactor();
        Operand r;
        if (k == TokenKind::KwAs) {
            if (right.form != Operand::Form::TypeRef)
                fail(CheckMessage::TypeIdentifierExpected, rightTok);
            r.type = right.type;
        }
        else {
            requireValue(right, rightTok);
            r.type = arithmeticResult(k, left, right);
        }
        left = r;
    }
}

ScriptParser::Operand ScriptParser::parseFactor()
{
    DepthGuard guard(*this);
    const Token& t = cur();
    Operand op;
    switch (t.kind) {
    case TokenKind::IntegerLiteral:
        advance();
        op.form = Operand::Form::Constant;
        op.type = m_core.integer;
        return op;
    case TokenKind::RealLiteral:
        advance();
        op.form = Operand::Form::Constant;
        op.type = m_core.real;
        return op;
    case TokenKind::StringLiteral:
        advance();
        op.form = Operand::Form::Constant;
        op.charLiteral = t.charCount == 1;
        op.type = op.charLiteral ? m_core.character : m_core.string;
        return op;
    case TokenKind::KwNil:
        advance();
        op.form = Operand::Form::Constant;
        op.type = m_core.nil;
        return op;
    case TokenKind::LParen: {
        advance();
        const Token& inner = cur();
        op = parseExpression();
        requireValue(op, inner);
        expect(TokenKind::RParen);
        op.form = Operand::Form::Value;
        op.charLiteral = false;
        return parseSuffixes(op, nullptr);
    }
    case TokenKind::KwNot: {
        advance();
        const Token& inner = cur();
        const Operand v = parseFactor();
        requireValue(v, inner);
        const TypeKind k = kindOf(v);
        op.type = k == TypeKind::Boolean ? m_core.boolean : k == TypeKind::Integer ? m_core.integer : m_core.variant;
        return op;
    }
    case TokenKind::Plus:
    case TokenKind::Minus: {
        advance();
        const Token& inner = cur();
        const Operand v = parseFactor();
        requireValue(v, inner);
        const TypeKind k = kindOf(v);
        op.form = v.form == Operand::Form::Constant ? Operand::Form::Constant : Operand::Form::Value;
        op.type = k == TypeKind::Integer ? m_core.integer : k == TypeKind::Real ? m_core.real : m_core.variant;
        return op;
    }
    case TokenKind::LBracket:
        return parseSetConstructor();
    case TokenKind::At:
        advance();
        parseDesignator();
        op.type = m_core.pointer;
        return op;
    case TokenKind::KwString: {
        advance();
        expect(TokenKind::LParen);
        const Token& inner = cur();
        requireValue(parseExpression(), inner);
        expect(TokenKind::RParen);
        op.type = m_core.string;
        return parseSuffixes(op, nullptr);
    }
    case TokenKind::Identifier:
        op = parseDesignator();
        if (op.form == Operand::Form::NoValue)
            fail(CheckMessage::IncompatibleTypes, t);
        return op;
    default:
        fail(CheckMessage::ExpressionExpected, t);
    }
}

ScriptParser::Operand ScriptParser::parseSetConstructor()
{
    expect(TokenKind::LBracket);
    if (cur().kind != TokenKind::RBracket) {
        for (;;) {
            const Token& t = cur();
            requireValue(parseExpression(), t);
            if (accept(TokenKind::DotDot)) {
                const Token& h = cur();
                requireValue(parseExpression(), h);
            }
            if (!accept(TokenKind::Comma))
                break;
        }
    }
    expect(TokenKind::RBracket);
    Operand op;
    op.type = m_core.set;
    return op;
}

ScriptParser::Operand ScriptParser::parseDesignator()
{
    if (cur().kind != TokenKind::Identifier)
        fail(CheckMessage::IdentifierExpected, cur());
    const Token& nameTok = cur();
    const QString name = textOf(nameTok);
    Symbol* sym = lookup(lookupKey(name));
    if (!sym)
        fail(CheckMessage::UndeclaredIdentifier, nameTok, name);
    advance();
    Operand op = operandOfSymbol(sym, nameTok, nullptr);
    if (sym == m_core.unknownValue)
        op.maybeCall = true;
    return parseSuffixes(op, &nameTok);
}

ScriptParser::Operand ScriptParser::operandOfSymbol(Symbol* sym, const Token& nameToken, const PascalType* viaTypeRef)
{
    Operand op;
    switch (sym->kind) {
    case SymbolKind::Constant:
        op.form = Operand::Form::Constant;
        op.type = sym->type;
        op.charLiteral = sym->charLiteral;
        return op;
    case SymbolKind::Variable:
    case SymbolKind::Parameter:
    case SymbolKind::Field:
        op.form = sym->readOnly ? Operand::Form::Value : Operand::Form::Variable;
        op.type = sym->type ? sym->type : m_core.variant;
        return op;
    case SymbolKind::Property:
        if (!sym->params.empty()) {
            if (cur().kind != TokenKind::LBracket)
                fail(CheckMessage::Expected, cur(), QStringLiteral("["));
            advance();
            parseArguments(&sym->params, sym->requiredParams, nameToken, TokenKind::RBracket);
        }
        op.form = Operand::Form::Variable;
        op.type = sym->type;
        return op;
    case SymbolKind::Type:
        op.form = Operand::Form::TypeRef;
        op.type = sym->type;
        return op;
    case SymbolKind::Routine:
        return callRoutine(sym, nameToken, viaTypeRef);
    }
    return op;
}

ScriptParser::Operand ScriptParser::callRoutine(
    const Symbol* routine, const Token& nameToken, const PascalType* viaTypeRef)
{
    Operand op;
    // Inside a function its own name before ":=" is its result.
    if (cur().kind == TokenKind::Assign && routine->isFunction()) {
        for (const Symbol* f : m_openFunctions) {
            if (f == routine) {
                op.form = Operand::Form::Variable;
                op.type = routine->type;
                return op;
            }
        }
    }
    if (accept(TokenKind::LParen))
        parseArguments(&routine->params, routine->requiredParams, nameToken, TokenKind::RParen);
    else if (routine->requiredParams > 0)
        fail(CheckMessage::NotEnoughParameters, nameToken);
    op.called = true;
    if (routine->routine == RoutineKind::Constructor && viaTypeRef)
        op.type = viaTypeRef;
    else if (routine->isFunction())
        op.type = routine->type ? routine->type : m_core.variant;
    else
        op.form = Operand::Form::NoValue;
    return op;
}

void ScriptParser::parseArguments(
    const std::vector<Parameter>* params, int required, const Token& nameToken, TokenKind close)
{
    int count = 0;
    if (cur().kind != close) {
        for (;;) {
            const Token& argTok = cur();
            if (count >= int(params->size()))
                fail(CheckMessage::TooManyParameters, argTok);
            const Operand arg = parseExpression();
            requireValue(arg, argTok);
            const Parameter& param = (*params)[size_t(count)];
            // A var or out parameter writes back: it needs something to write to.
            if ((param.mode == ParamMode::Var || param.mode == ParamMode::Out) && arg.form != Operand::Form::Variable)
                fail(CheckMessage::VariableRequired, argTok);
            checkAssignable(param.type, arg, argTok);
            ++count;
            if (!accept(TokenKind::Comma))
                break;
        }
    }
    expect(close);
    if (count < required)
        fail(CheckMessage::NotEnoughParameters, nameToken);
}

void ScriptParser::parseUncheckedArguments(TokenKind close)
{
    if (cur().kind != close) {
        for (;;) {
            const Token& argTok = cur();
            requireValue(parseExpression(), argTok);
            if (!accept(TokenKind::Comma))
                break;
        }
    }
    expect(close);
}

ScriptParser::Operand ScriptParser::parseSuffixes(Operand op, const Token* lastName)
{
    for (;;) {
        const TokenKind k = cur().kind;
        if (k == TokenKind::Dot) {
            advance();
            const Token& memberTok = expectIdentifier();
            const PascalType* type = op.type;
            const TypeKind tk = type ? type->kind : TypeKind::Variant;
            if (op.form == Operand::Form::NoValue)
                fail(CheckMessage::QualifierNeedsStructure, memberTok);
            if ((tk == TypeKind::Class || tk == TypeKind::Record) && type->members) {
                Symbol* m = type->members->findMember(lookupKey(textOf(memberTok)));
                if (!m)
                    fail(CheckMessage::UndeclaredIdentifier, memberTok, textOf(memberTok));
                const PascalType* via = op.form == Operand::Form::TypeRef ? type : nullptr;
                if (m->kind == SymbolKind::Routine && m->routine == RoutineKind::Constructor && !via)
                    via = type;
                op = operandOfSymbol(m, memberTok, via);
            }
            else if (tk == TypeKind::Variant || tk == TypeKind::Pointer || op.form == Operand::Form::TypeRef) {
                // A member of something the check cannot see into.
                op = Operand();
                op.form = Operand::Form::Variable;
                op.type = m_core.variant;
                op.maybeCall = true;
            }
            else {
                fail(CheckMessage::QualifierNeedsStructure, memberTok);
            }
            lastName = &memberTok;
        }
        else if (k == TokenKind::LBracket) {
            const Token& open = cur();
            const TypeKind tk = kindOf(op);
            if (op.form == Operand::Form::NoValue || op.form == Operand::Form::TypeRef)
                return op;
            if (tk == TypeKind::Class) {
                const Symbol* prop = nullptr;
                for (const PascalType* c = op.type; c && !prop; c = c->ancestor)
                    prop = c->defaultProperty;
                if (!prop)
                    fail(CheckMessage::ArrayRequired, open);
                advance();
                parseArguments(&prop->params, prop->requiredParams, lastName ? *lastName : open, TokenKind::RBracket);
                op = Operand();
                op.form = Operand::Form::Variable;
                op.type = prop->type;
                continue;
            }
            advance();
            const PascalType* type = op.type;
            for (;;) {
                const Token& idxTok = cur();
                requireValue(parseExpression(), idxTok);
                const TypeKind ik = type ? type->kind : TypeKind::Variant;
                if (ik == TypeKind::Array || ik == TypeKind::OpenArray)
                    type = type->element;
                else if (ik == TypeKind::String)
                    type = m_core.character;
                else if (ik == TypeKind::Variant || ik == TypeKind::Pointer)
                    type = m_core.variant;
                else
                    fail(CheckMessage::ArrayRequired, open);
                if (!accept(TokenKind::Comma))
                    break;
            }
            expect(TokenKind::RBracket);
            const bool writable = op.form == Operand::Form::Variable;
            op = Operand();
            op.form = writable ? Operand::Form::Variable : Operand::Form::Value;
            op.type = type ? type : m_core.variant;
        }
        else if (k == TokenKind::LParen) {
            if (op.form == Operand::Form::TypeRef) {
                // A type cast: one value, read as the type named.
                const PascalType* target = op.type;
                advance();
                const Token& inner = cur();
                requireValue(parseExpression(), inner);
                expect(TokenKind::RParen);
                op = Operand();
                op.type = target;
                continue;
            }
            if (op.maybeCall || (kindOf(op) == TypeKind::Variant && op.form != Operand::Form::NoValue && !op.called)) {
                advance();
                parseUncheckedArguments(TokenKind::RParen);
                op = Operand();
                op.type = m_core.variant;
                op.called = true;
                continue;
            }
            return op;
        }
        else if (k == TokenKind::Caret) {
            advance();
            const PascalType* target = op.type && op.type->kind == TypeKind::Pointer ? op.type->element : nullptr;
            op = Operand();
            op.form = Operand::Form::Variable;
            op.type = target ? target : m_core.variant;
        }
        else {
            return op;
        }
    }
}

} // namespace qorcheck
