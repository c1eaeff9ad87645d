#include "qor_se/cli/ScriptCli.h"

#ifdef QORSE_HAVE_CHECK
#include "common/TextFile.h"
#include "qor_se/catalogue/TVSEData.h"
#include "qor_se/check/ScriptChecker.h"

#include <QDir>
#include <QFile>
#endif

// qor-script check [--base DIR] FILE: compiles a script against the command
// catalogue without running it and prints "OK" (exit 0) or one line
// "ERROR line:column: message" (exit 1). FILE "-" reads standard input.
// Exit 2: usage errors, an unreadable script, or a catalogue that cannot be
// read (checking against no commands would call every command unknown).
int runCheckCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
#ifdef QORSE_HAVE_CHECK
    const char* usage = "usage: qor-script check [--base DIR] FILE\n";
    QString base;
    QString file;
    bool haveFile = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--base")) {
            if (i + 1 >= args.size() || !base.isEmpty()) {
                err << usage;
                return 2;
            }
            base = args.at(++i);
        }
        else if (a.startsWith(QLatin1String("--")) || haveFile) {
            err << usage;
            return 2;
        }
        else {
            file = a;
            haveFile = true;
        }
    }
    if (!haveFile || file.isEmpty()) {
        err << usage;
        return 2;
    }

    QByteArray bytes;
    if (file == QLatin1String("-")) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            err << "cannot read standard input\n";
            return 2;
        }
        bytes = in.readAll();
    }
    else {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            err << "cannot read " << file << '\n';
            return 2;
        }
        bytes = in.readAll();
    }
    const QString source = TextFile::decode(bytes);

    if (base.isEmpty())
        base = defaultBaseFolder();
    TVSEData catalogue(base);
    if (!catalogue.LoadCatalogue()) {
        err << "cannot read the catalogue " << QDir(base).filePath(QStringLiteral("vse_ru.qor")) << '\n';
        return 2;
    }
    QList<qorcheck::DeclaredCommand> commands;
    for (const TQORCmdDescr& c : catalogue.commands())
        commands << qorcheck::DeclaredCommand { c.name, int(c.kind), c.declaration };
    const qorcheck::ScriptChecker checker(commands);
    for (const QString& problem : checker.declarationProblems())
        err << "warning: " << problem << '\n';

    const qorcheck::CheckResult r = checker.check(source);
    if (r.ok) {
        out << "OK\n";
        return 0;
    }
    out << "ERROR " << r.position() << ": " << r.message << '\n';
    return 1;
#else
    Q_UNUSED(args);
    Q_UNUSED(out);
    err << "check: not available\n";
    return 2;
#endif
}
