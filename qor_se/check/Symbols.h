#pragma once

#include <QHash>
#include <QString>
#include <deque>
#include <vector>

namespace qorcheck {

class Scope;

// The type categories the check can tell apart. Variant stands for every type
// whose values it does not follow (variants, untyped parameters, procedural
// types, names from a `with` over an unknown type): nothing is ever incompatible
// with it.
enum class TypeKind : unsigned char {
    Variant,
    Integer,
    Real,
    String,
    Char,
    Boolean,
    Enum,
    Set,
    Array,
    Record,
    Class,
    Pointer,
    Nil,
    OpenArray,
};

struct PascalType {
    TypeKind kind = TypeKind::Variant;
    QString name;
    const PascalType* element = nullptr; // Array, Set, OpenArray, Pointer
    const PascalType* ancestor = nullptr; // Class
    Scope* members = nullptr; // Record, Class
    struct Symbol* defaultProperty = nullptr; // Class: the property `x[i]` reaches
};

enum class SymbolKind : unsigned char {
    Constant,
    Variable,
    Parameter,
    Type,
    Routine,
    Field,
    Property,
};

enum class ParamMode : unsigned char { Value, Const, Var, Out };

struct Parameter {
    QString name;
    ParamMode mode = ParamMode::Value;
    const PascalType* type = nullptr; // null: untyped (var X)
    bool hasDefault = false;
    int tokenIndex = 0; // where the name stands in the parsed text
};

enum class RoutineKind : unsigned char { Procedure, Function, Constructor, Destructor };

struct Symbol {
    SymbolKind kind = SymbolKind::Variable;
    QString name; // as declared
    const PascalType* type = nullptr; // value type, result type, or the type named
    // Routines and indexed properties.
    RoutineKind routine = RoutineKind::Procedure;
    std::vector<Parameter> params;
    int requiredParams = 0;
    bool forward = false; // declared `forward`, body still to come
    bool readOnly = false; // constants and const parameters
    bool charLiteral = false; // a constant whose value is one character
    int line = 0, column = 0; // where it was declared (0 for library names)

    bool isFunction() const { return routine == RoutineKind::Function || routine == RoutineKind::Constructor; }
};

// A table of names, looked up without regard to case. A class's table falls
// back on its ancestor's.
class Scope {
public:
    Scope* parent = nullptr; // lexically enclosing scope
    const PascalType* owner = nullptr; // set for class and record member tables

    Symbol* findLocal(const QString& key) const;
    Symbol* findMember(const QString& key) const; // own table, then ancestors
    void add(const QString& key, Symbol* symbol) { m_table.insert(key, symbol); }
    const QHash<QString, Symbol*>& table() const { return m_table; }

private:
    QHash<QString, Symbol*> m_table;
};

// Owns the types, symbols and scopes made during one parse; their addresses
// never change.
class SymbolArena {
public:
    PascalType* newType(TypeKind kind, const QString& name = QString());
    Symbol* newSymbol(SymbolKind kind, const QString& name);
    Scope* newScope(Scope* parent);

private:
    std::deque<PascalType> m_types;
    std::deque<Symbol> m_symbols;
    std::deque<Scope> m_scopes;
};

inline QString lookupKey(const QString& name)
{
    return name.toLower();
}

} // namespace qorcheck
