/*
 * Prints the text that calls one catalogue command. run loads the catalogue from the Base folder,
 * turns NAME into an index and hands that to BuildCallText; with --comment a translator is loaded
 * in between. That translator is a local object registered through TTranslate::setCurrent, so the
 * registration has to be withdrawn before run returns.
 */
#include "qor_se/cli/CallCommand.h"

#include "common/CommandStreams.h"
#include "qor_se/catalogue/TVSEData.h"
#include "qor_se/cli/ScriptCliSupport.h"
#include "qor_se/i18n/TTranslate.h"

#include <QDir>

void CallCommand::setUp(QCommandLineParser& parser) const
{
    parser.addOption(ScriptCliSupport::baseOption());
    parser.addOption({ QStringLiteral("comment"), QStringLiteral("Put the command's comment above the call.") });
    parser.addOption(ScriptCliSupport::langOption());
    parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The command's name, in any case."));
}

int CallCommand::run(const QCommandLineParser& parser, CommandStreams& streams)
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1)
        return ScriptCliSupport::usageError(streams, name(), QStringLiteral("one NAME expected"));
    const QString base = ScriptCliSupport::baseFolder(parser, m_programDir);
    TVSEData catalogue(base);
    catalogue.setErrorReporter([&streams](const QString& m) { streams.writeErr(m + QLatin1Char('\n')); });
    if (!catalogue.LoadCatalogue()) {
        streams.writeErr(QStringLiteral("cannot read the catalogue ")
            + QDir(base).filePath(QStringLiteral("vse_ru.qor")) + QLatin1Char('\n'));
        return kScriptUsage;
    }
    const int index = catalogue.IndexOfCommand(args.first());
    if (index < 0) {
        streams.writeErr(QStringLiteral("unknown command: ") + args.first() + QLatin1Char('\n'));
        return kScriptFailed;
    }
    const bool comment = parser.isSet(QStringLiteral("comment"));
    TTranslate translator(base);
    // Without --comment no language file is read, so --lang then has no effect.
    if (comment
        && !ScriptCliSupport::loadTranslator(translator, ScriptCliSupport::languageFor(parser, base), streams)) {
        // loadTranslator registers the translator before it reads the file, so the pointer must be
        // cleared after a failure too.
        TTranslate::setCurrent(nullptr);
        return kScriptUsage;
    }
    streams.writeOut(
        (ScriptCliSupport::forTerminal(catalogue.BuildCallText(index, comment)) + QLatin1Char('\n')).toUtf8());
    // Must come after BuildCallText and before translator goes out of scope, or the current
    // pointer would dangle.
    TTranslate::setCurrent(nullptr);
    return kScriptOk;
}
