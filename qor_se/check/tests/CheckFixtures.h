#pragma once

#include "qor_se/check/ScriptChecker.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <ostream>

// Readable test output for texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}

// Shared by the check's tests: the test catalogue and the script fixtures,
// each of which names its verdict on its first line:
//   { expect: OK }
//   { expect: ERROR 3:7 Undeclared identifier: 'X' }
namespace checkfixtures {

inline QString dataDir()
{
    return QStringLiteral(QORSE_CHECK_TEST_DATA);
}

inline QString readUtf8(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

inline QList<qorcheck::DeclaredCommand> testCatalogue()
{
    QList<qorcheck::DeclaredCommand> commands;
    const QStringList lines = readUtf8(dataDir() + QStringLiteral("/catalogue.txt")).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int bar = line.indexOf(QLatin1Char('|'));
        qorcheck::DeclaredCommand c;
        c.kind = line.left(bar).toInt();
        c.declaration = line.mid(bar + 1);
        static const QRegularExpression name(QStringLiteral("^\\s*\\w+\\s+(\\w+)"));
        c.name = name.match(c.declaration).captured(1).toLower();
        commands << c;
    }
    return commands;
}

struct Expectation {
    bool valid = false;
    bool ok = false;
    int line = 0;
    int column = 0;
    QString message;
};

inline Expectation expectationOf(const QString& script)
{
    static const QRegularExpression re(QStringLiteral("^\\{ expect: (?:(OK)|ERROR (\\d+):(\\d+) (.*)) \\}"));
    const auto m = re.match(script);
    Expectation e;
    if (!m.hasMatch())
        return e;
    e.valid = true;
    e.ok = !m.captured(1).isEmpty();
    e.line = m.captured(2).toInt();
    e.column = m.captured(3).toInt();
    e.message = m.captured(4);
    return e;
}

// Every fixture script, by file name.
inline QStringList scriptFixtures()
{
    QDir dir(dataDir() + QStringLiteral("/scripts"));
    return dir.entryList({ QStringLiteral("*.pas") }, QDir::Files, QDir::Name);
}

} // namespace checkfixtures
