#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace qorcheck {

// A catalogue command as the check sees it: kinds 0 and 1 are declared from
// their heading, kinds 2 and above are not declared at all.
struct DeclaredCommand {
    QString name;
    int kind = 0;
    QString declaration;
};

// The verdict on one script: ok, or the first fault with its place ("line:column",
// both from 1) in the words of a Pascal compiler.
struct CheckResult {
    bool ok = false;
    QString message;
    int line = 0;
    int column = 0;

    QString position() const { return QStringLiteral("%1:%2").arg(line).arg(column); }
};

// Compiles scripts, never runs them, against the standard library source, the
// fixed names every check declares (AScriptName, AFileName, DWord, TFileSearch)
// and the catalogue's commands of kind 0 and 1. The declarations are read once
// at construction; each check() starts from them afresh, so one checker serves
// any number of scripts.
class ScriptChecker {
public:
    explicit ScriptChecker(const QList<DeclaredCommand>& commands = {});
    ~ScriptChecker();
    ScriptChecker(const ScriptChecker&) = delete;
    ScriptChecker& operator=(const ScriptChecker&) = delete;

    CheckResult check(const QString& source) const;

    // Declarations that could not be read (the command stays undeclared, so a
    // script that calls it fails as if it were unknown). Empty when all is well.
    QStringList declarationProblems() const;

private:
    struct Library;
    std::unique_ptr<Library> m_library;
};

CheckResult checkScript(const QString& source, const QList<DeclaredCommand>& commands);

// The heading the catalogue gives, as declared: trimmed, one trailing ";" removed.
QString declarationText(const QString& catalogueDeclaration);

} // namespace qorcheck
