/*
 * Dispatches a qor-script command line to one of its sub-commands. The constructor fills
 * m_commands; run answers the global options itself or finds the command by name, lets it declare
 * its options on a fresh parser, parses, and then runs it. Paths that write to standard output end
 * in a shared check for a failed write, which takes precedence over the command's own exit code.
 */
#include "qor_se/cli/ScriptCli.h"

#include "common/CommandStreams.h"
#include "qor_se/cli/CallCommand.h"
#include "qor_se/cli/CheckCommand.h"
#include "qor_se/cli/PackCommand.h"
#include "qor_se/cli/ScriptCliSupport.h"
#include "qor_se/cli/TranslateCommand.h"
#include "qor_se/cli/UnpackCommand.h"

ScriptCli::ScriptCli(const QString& programDir, CommandStreams& streams)
    : m_streams(streams)
{
    // The order here is the order in which overview lists the commands.
    m_commands.push_back(std::make_unique<CheckCommand>(programDir));
    m_commands.push_back(std::make_unique<CallCommand>(programDir));
    m_commands.push_back(std::make_unique<TranslateCommand>(programDir));
    m_commands.push_back(std::make_unique<PackCommand>());
    m_commands.push_back(std::make_unique<UnpackCommand>());
}

ScriptCli::~ScriptCli() = default;

QByteArray ScriptCli::overview() const
{
    QString text = QStringLiteral("Usage: qor-script COMMAND [OPTIONS] ARGUMENTS\n\nCommands:\n");
    // The width -10 pads names on the right to ten characters, so "check" gets five spaces and the
    // summaries line up.
    for (const auto& c : m_commands)
        text += QStringLiteral("  %1 %2\n").arg(c->name(), -10).arg(c->summary());
    text += QStringLiteral("\n'qor-script COMMAND --help' describes a command.\n");
    return text.toUtf8();
}

int ScriptCli::run(const QStringList& args)
{
    if (args.isEmpty()) {
        m_streams.writeErr(overview());
        return kScriptUsage;
    }
    const QString name = args.first();
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        m_streams.writeOut(overview());
    }
    else if (name == QLatin1String("--version")) {
        // QOR_VERSION must be a string literal, since it is joined to its neighbours at compile
        // time.
        m_streams.writeOut(QByteArrayLiteral("qor-script " QOR_VERSION "\n"));
    }
    else {
        ScriptCommand* command = nullptr;
        for (const auto& c : m_commands)
            if (c->name() == name)
                command = c.get();
        if (!command) {
            m_streams.writeErr(QStringLiteral("qor-script: unknown command ") + name + QLatin1Char('\n') + overview());
            return kScriptUsage;
        }
        QCommandLineParser parser;
        parser.setApplicationDescription(
            QStringLiteral("qor-script ") + name + QStringLiteral(": ") + command->summary());
        const QCommandLineOption help = parser.addHelpOption();
        command->setUp(parser);
        // parse is used instead of process, which would print and exit the program by itself. It
        // skips the first list element as the program name, so the sub-command's name is put there
        // and dropped from args.
        if (!parser.parse(QStringList { QStringLiteral("qor-script ") + name } + args.mid(1)))
            return ScriptCliSupport::usageError(m_streams, name, parser.errorText());
        // Tested before run, so --help works without the positional arguments that run insists on.
        if (parser.isSet(help)) {
            m_streams.writeOut(parser.helpText().toUtf8());
        }
        else {
            const int rc = command->run(parser, m_streams);
            // If output failed, rc is dropped and control falls through to the check below, so
            // even a successful command exits 2.
            if (!m_streams.outputFailed())
                return rc;
        }
    }
    if (m_streams.outputFailed()) {
        m_streams.writeErr(QByteArray("qor-script: cannot write standard output\n"));
        return kScriptUsage;
    }
    return kScriptOk;
}

int runScriptCli(const QStringList& args, CommandStreams& streams, const QString& programDir)
{
    return ScriptCli(programDir, streams).run(args);
}
