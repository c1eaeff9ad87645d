/*
 * Compiles a script against the catalogue and reports the verdict. run takes the script's bytes
 * from standard input or a file, decodes them, then loads the catalogue and builds a ScriptChecker
 * from its commands. Verdicts, good or bad, go to standard output; warnings and read failures go
 * to the error stream.
 */
#include "qor_se/cli/CheckCommand.h"

#include "common/CommandStreams.h"
#include "common/TextFile.h"
#include "qor_se/catalogue/TVSEData.h"
#include "qor_se/check/ScriptChecker.h"
#include "qor_se/cli/ScriptCliSupport.h"

#include <QDir>
#include <QFile>

void CheckCommand::setUp(QCommandLineParser& parser) const
{
    parser.addOption(ScriptCliSupport::baseOption());
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The script; \"-\" reads standard input."));
}

int CheckCommand::run(const QCommandLineParser& parser, CommandStreams& streams)
{
    const QStringList args = parser.positionalArguments();
    // An empty FILE, as from an unset shell variable, counts as a usage error and is not tried as
    // a path.
    if (args.size() != 1 || args.first().isEmpty())
        return ScriptCliSupport::usageError(streams, name(), QStringLiteral("one FILE expected"));
    const QString file = args.first();

    QByteArray bytes;
    if (file == QLatin1String("-")) {
        // The input device can be null, so it is tested before readAll is called through it.
        if (!streams.in()) {
            streams.writeErr(QByteArray("cannot read standard input\n"));
            return kScriptUsage;
        }
        bytes = streams.in()->readAll();
    }
    else {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            streams.writeErr(QStringLiteral("cannot read ") + file + QLatin1Char('\n'));
            return kScriptUsage;
        }
        bytes = in.readAll();
    }
    const QString source = TextFile::decode(bytes);

    const QString base = ScriptCliSupport::baseFolder(parser, m_programDir);
    TVSEData catalogue(base);
    if (!catalogue.LoadCatalogue()) {
        streams.writeErr(QStringLiteral("cannot read the catalogue ")
            + QDir(base).filePath(QStringLiteral("vse_ru.qor")) + QLatin1Char('\n'));
        return kScriptUsage;
    }
    // The checker takes its own DeclaredCommand type, so name, kind and declaration are copied
    // over from each catalogue entry.
    QList<qorcheck::DeclaredCommand> commands;
    for (const TQORCmdDescr& c : catalogue.commands())
        commands << qorcheck::DeclaredCommand { c.name, int(c.kind), c.declaration };
    const qorcheck::ScriptChecker checker(commands);
    // Faulty declarations in the catalogue are warnings: the check still runs and the exit code
    // depends on the script alone.
    for (const QString& problem : checker.declarationProblems())
        streams.writeErr(QStringLiteral("warning: ") + problem + QLatin1Char('\n'));

    const qorcheck::CheckResult r = checker.check(source);
    if (r.ok) {
        streams.writeOut(QByteArray("OK\n"));
        return kScriptOk;
    }
    streams.writeOut(
        (QStringLiteral("ERROR ") + r.position() + QStringLiteral(": ") + r.message + QLatin1Char('\n')).toUtf8());
    return kScriptFailed;
}
