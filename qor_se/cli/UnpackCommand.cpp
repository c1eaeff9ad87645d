/*
 * Turns a packed language file or catalogue back into readable source on standard output. run
 * reads the whole file as raw bytes and lets LanguageSource or CatalogueSource unpack it according
 * to KIND.
 */
#include "qor_se/cli/UnpackCommand.h"

#include "common/CommandStreams.h"
#include "qor_se/catalogue/CatalogueSource.h"
#include "qor_se/cli/ScriptCliSupport.h"
#include "qor_se/i18n/LanguageSource.h"

#include <QFile>

void UnpackCommand::setUp(QCommandLineParser& parser) const
{
    parser.addPositionalArgument(QStringLiteral("KIND"), QStringLiteral("lang or catalogue"));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The packed file."));
}

int UnpackCommand::run(const QCommandLineParser& parser, CommandStreams& streams)
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2 || (args[0] != QLatin1String("lang") && args[0] != QLatin1String("catalogue")))
        return ScriptCliSupport::usageError(streams, name(), QStringLiteral("lang|catalogue FILE expected"));
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        streams.writeErr(QStringLiteral("cannot read ") + args[1] + QLatin1Char('\n'));
        return kScriptUsage;
    }
    const QByteArray image = file.readAll();
    QString source, error;
    // The result tells whether the whole file was read; on false, source may still hold the part
    // before the fault.
    const bool complete = args[0] == QLatin1String("lang") ? LanguageSource::Unpack(image, source, error)
                                                           : CatalogueSource::Unpack(image, source, error);
    // Printed before complete is tested, so that partial text is not lost. Scripts must go by the
    // exit code, not by the presence of output.
    streams.writeOut(source.toUtf8());
    if (!complete) {
        streams.writeErr(args[1] + QStringLiteral(": ") + error + QLatin1Char('\n'));
        return kScriptUsage;
    }
    return kScriptOk;
}
