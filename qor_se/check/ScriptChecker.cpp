#include "qor_se/check/ScriptChecker.h"

#include "qor_se/check/ScriptParser.h"
#include "qor_se/check/StandardLibrary.h"

// Names resolve through nested scopes, innermost first: the script's own
// (program, routines, `with`), then the catalogue commands and the fixed QOR
// names, then stdlib.pas, then the few built-in types. A script may shadow any
// library name, as a Pascal unit may; only a second declaration in the same
// scope is an error. The library scopes are filled once and only read by
// check(), so one checker may serve checks from several threads.

namespace qorcheck {

struct ScriptChecker::Library {
    SymbolArena arena;
    CoreTypes core;
    Scope* scope = nullptr; // innermost library scope: the catalogue and fixed names
    QStringList problems;
};

namespace {

    void addRootType(SymbolArena& arena, Scope* root, const PascalType* type)
    {
        Symbol* s = arena.newSymbol(SymbolKind::Type, type->name);
        s->type = type;
        root->add(lookupKey(type->name), s);
    }

} // namespace

QString declarationText(const QString& catalogueDeclaration)
{
    QString d = catalogueDeclaration.trimmed();
    if (d.endsWith(QLatin1Char(';')))
        d.chop(1);
    return d;
}

ScriptChecker::ScriptChecker(const QList<DeclaredCommand>& commands)
    : m_library(std::make_unique<Library>())
{
    Library& lib = *m_library;
    SymbolArena& a = lib.arena;
    CoreTypes& core = lib.core;
    // The few types no Pascal source can spell; stdlib.pas builds on them.
    core.variant = a.newType(TypeKind::Variant, QStringLiteral("Variant"));
    core.integer = a.newType(TypeKind::Integer, QStringLiteral("Integer"));
    core.real = a.newType(TypeKind::Real, QStringLiteral("Real"));
    core.string = a.newType(TypeKind::String, QStringLiteral("String"));
    core.character = a.newType(TypeKind::Char, QStringLiteral("Char"));
    core.boolean = a.newType(TypeKind::Boolean, QStringLiteral("Boolean"));
    core.nil = a.newType(TypeKind::Nil, QStringLiteral("nil"));
    core.pointer = a.newType(TypeKind::Pointer, QStringLiteral("Pointer"));
    core.set = a.newType(TypeKind::Set, QStringLiteral("set"));
    core.unknownValue = a.newSymbol(SymbolKind::Variable, QString());
    core.unknownValue->type = core.variant;

    Scope* root = a.newScope(nullptr);
    addRootType(a, root, core.variant);
    addRootType(a, root, core.real);
    addRootType(a, root, core.pointer);

    auto report = [&](const QString& where, const Diagnostic& d) {
        lib.problems << QStringLiteral("%1 %2:%3: %4").arg(where).arg(d.line).arg(d.column).arg(d.text());
    };

    Scope* std = a.newScope(root);
    {
        const QString source = standardLibrarySource();
        ScriptParser p(source, a, std, core, ScriptParser::Mode::Library);
        if (!p.parseLibrary())
            report(QStringLiteral("stdlib.pas"), p.diagnostic());
    }
    Scope* qor = a.newScope(std);
    {
        const QString source = qorFixedDeclarations();
        ScriptParser p(source, a, qor, core, ScriptParser::Mode::Library);
        if (!p.parseLibrary())
            report(QStringLiteral("fixed declarations"), p.diagnostic());
    }
    for (const DeclaredCommand& c : commands) {
        if (c.kind >= 2)
            continue;
        const QString text = declarationText(c.declaration);
        ScriptParser p(text, a, qor, core, ScriptParser::Mode::Library);
        p.setLenientTypes(true);
        if (!p.parseDeclaration())
            report(QStringLiteral("command '%1':").arg(c.name), p.diagnostic());
    }
    lib.scope = qor;
}

ScriptChecker::~ScriptChecker() = default;

CheckResult ScriptChecker::check(const QString& source) const
{
    SymbolArena arena;
    ScriptParser p(source, arena, m_library->scope, m_library->core, ScriptParser::Mode::Script);
    CheckResult r;
    r.ok = p.parseProgram();
    if (!r.ok) {
        const Diagnostic& d = p.diagnostic();
        r.message = d.text();
        r.line = d.line;
        r.column = d.column;
    }
    return r;
}

QStringList ScriptChecker::declarationProblems() const
{
    return m_library->problems;
}

CheckResult checkScript(const QString& source, const QList<DeclaredCommand>& commands)
{
    return ScriptChecker(commands).check(source);
}

} // namespace qorcheck
