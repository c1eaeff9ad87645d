/*
 * Builds one QCommandLineParser from the shared options and those of each command, parses once,
 * then hands the same parser to the first command that claims the line. Help and version requests
 * are answered before the folder is checked or a command runs. The chosen command's exit code
 * passes through unchanged.
 */
#include "qorparse/cli/QorparseCli.h"

#include "common/CommandStreams.h"
#include "qorparse/cli/AnalyseCommand.h"
#include "qorparse/cli/CliUsage.h"
#include "qorparse/cli/SortBaseCommand.h"
#include "qorparse/cli/UpdateBasesCommand.h"
#include "qorparse/common/AnalyserTexts.h"

#include <QFileInfo>

QorparseCli::QorparseCli(const QString& defaultAppDir, CommandStreams& streams)
    : m_defaultAppDir(defaultAppDir)
    , m_streams(streams)
{
    // The order is the priority: run() stops at the first command that claims the line, so
    // --sort-base wins if --update-bases is given too.
    m_commands.push_back(std::make_unique<SortBaseCommand>());
    m_commands.push_back(std::make_unique<UpdateBasesCommand>());
    m_commands.push_back(std::make_unique<AnalyseCommand>());
}

QorparseCli::~QorparseCli() = default;

int QorparseCli::run(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Judges a QOR report against the knowledge bases and writes the cleanup script, the "
                       "findings and the analysis log."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version."));
    parser.addOption(version);
    const QCommandLineOption appDirOption(QStringLiteral("app-dir"),
        QStringLiteral("The analyser's folder (Base/, Script/, Help/, "
                       "Template/; LogQOR/ is written there)."),
        QStringLiteral("DIR"), m_defaultAppDir);
    parser.addOption(appDirOption);
    for (const auto& c : m_commands)
        parser.addOptions(c->options());
    parser.addPositionalArgument(
        QStringLiteral("FILE"), QStringLiteral("A report: .xml, .htm or .zip."), QStringLiteral("FILE..."));

    // parse() reports errors back, where process() would print them and end the process itself. It
    // skips the first element as the program name, so one is put in front of args.
    if (!parser.parse(QStringList { QStringLiteral("qorparse-cli") } + args))
        return usageError(m_streams, parser.errorText());
    if (parser.isSet(help)) {
        m_streams.writeOut(parser.helpText().toUtf8());
        // A failed write turns even a help request into exit code 2.
        return m_streams.outputFailed() ? kExitUsage : kExitOk;
    }
    if (parser.isSet(version)) {
        m_streams.writeOut(QByteArrayLiteral("qorparse-cli " QOR_VERSION "\n"));
        return m_streams.outputFailed() ? kExitUsage : kExitOk;
    }
    // Without --app-dir this yields m_defaultAppDir, the default value given to the option.
    const QString appDir = parser.value(appDirOption);
    for (const auto& c : m_commands) {
        if (!c->isRequested(parser))
            continue;
        if (!QFileInfo(appDir).isDir())
            return usageError(m_streams, analyserText(AnalyserText::CliNoSuchFolder, appDir));
        return c->run(parser, appDir, m_streams);
    }
    // Reached only if no command claims the line.
    return kExitUsage;
}

int runQorparseCli(const QStringList& args, const QString& defaultAppDir, CommandStreams& streams)
{
    return QorparseCli(defaultAppDir, streams).run(args);
}
