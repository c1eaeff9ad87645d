/*
 * Expands the keys in one TEXT argument and prints the result. TranslateText is not handed a
 * translator, so run first loads one and makes it current through loadTranslator.
 */
#include "qor_se/cli/TranslateCommand.h"

#include "common/CommandStreams.h"
#include "qor_se/cli/ScriptCliSupport.h"
#include "qor_se/i18n/TTranslate.h"

void TranslateCommand::setUp(QCommandLineParser& parser) const
{
    parser.addOption(ScriptCliSupport::baseOption());
    parser.addOption(ScriptCliSupport::langOption());
    parser.addPositionalArgument(QStringLiteral("TEXT"),
        QStringLiteral("The text; \"--\" before it if it starts "
                       "with a dash."));
}

int TranslateCommand::run(const QCommandLineParser& parser, CommandStreams& streams)
{
    const QStringList args = parser.positionalArguments();
    // A text with spaces has to be quoted in the shell to arrive as one argument.
    if (args.size() != 1)
        return ScriptCliSupport::usageError(streams, name(), QStringLiteral("one TEXT expected"));
    const QString base = ScriptCliSupport::baseFolder(parser, m_programDir);
    TTranslate translator(base);
    const bool loaded
        = ScriptCliSupport::loadTranslator(translator, ScriptCliSupport::languageFor(parser, base), streams);
    // After a failed load nothing goes to standard output; loadTranslator has already reported the
    // reason.
    if (loaded)
        streams.writeOut((ScriptCliSupport::forTerminal(TranslateText(args.first())) + QLatin1Char('\n')).toUtf8());
    // Runs on success and failure alike, since the registered translator is a local object about
    // to be destroyed.
    TTranslate::setCurrent(nullptr);
    return loaded ? kScriptOk : kScriptUsage;
}
