/*
 * Looks names up in scope tables and makes the types, symbols and scopes that those tables link by
 * plain pointer.
 */
#include "qor_se/check/Symbols.h"

namespace qorcheck {

Symbol* Scope::findLocal(const QString& key) const
{
    return m_table.value(key, nullptr);
}

Symbol* Scope::findMember(const QString& key) const
{
    // A nearer class hides its ancestors' names. A scope without an owner ends the walk after its
    // own table, and the lexical parent is not tried.
    for (const Scope* s = this; s;) {
        if (Symbol* sym = s->findLocal(key))
            return sym;
        const PascalType* anc = s->owner ? s->owner->ancestor : nullptr;
        s = anc ? anc->members : nullptr;
    }
    return nullptr;
}

PascalType* SymbolArena::newType(TypeKind kind, const QString& name)
{
    // Growing a deque at its end moves no element, so pointers handed out earlier stay valid.
    m_types.emplace_back();
    PascalType* t = &m_types.back();
    t->kind = kind;
    t->name = name;
    return t;
}

Symbol* SymbolArena::newSymbol(SymbolKind kind, const QString& name)
{
    m_symbols.emplace_back();
    Symbol* s = &m_symbols.back();
    s->kind = kind;
    s->name = name;
    return s;
}

Scope* SymbolArena::newScope(Scope* parent)
{
    m_scopes.emplace_back();
    Scope* s = &m_scopes.back();
    s->parent = parent;
    return s;
}

} // namespace qorcheck
