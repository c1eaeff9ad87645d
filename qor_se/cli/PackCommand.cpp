/*
 * Builds a packed language file or catalogue from readable source text. run validates the
 * arguments, reads SOURCE, lets LanguageSource or CatalogueSource make the whole image in memory,
 * and only then touches OUTPUT. A source that cannot be packed exits 1, while argument and file
 * errors exit 2.
 */
#include "qor_se/cli/PackCommand.h"

#include "common/CommandStreams.h"
#include "common/TextFile.h"
#include "qor_se/catalogue/CatalogueSource.h"
#include "qor_se/cli/ScriptCliSupport.h"
#include "qor_se/i18n/LanguageSource.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

void PackCommand::setUp(QCommandLineParser& parser) const
{
    parser.addOption({ QStringLiteral("min-version"), QStringLiteral("The oldest editor that may read the file."),
        QStringLiteral("V"), QStringLiteral("4.0") });
    parser.addPositionalArgument(QStringLiteral("KIND"), QStringLiteral("lang or catalogue"));
    parser.addPositionalArgument(QStringLiteral("SOURCE"), QStringLiteral("The readable source."));
    parser.addPositionalArgument(QStringLiteral("OUTPUT"), QStringLiteral("The file to write."));
}

int PackCommand::run(const QCommandLineParser& parser, CommandStreams& streams)
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 3 || (args[0] != QLatin1String("lang") && args[0] != QLatin1String("catalogue")))
        return ScriptCliSupport::usageError(streams, name(), QStringLiteral("lang|catalogue SOURCE OUTPUT expected"));
    bool ok = false;
    const QString versionText = parser.value(QStringLiteral("min-version"));
    const double minVersion = versionText.toDouble(&ok);
    if (!ok)
        return ScriptCliSupport::usageError(streams, name(), QStringLiteral("bad version: ") + versionText);
    TextFile source;
    if (!source.read(args[1])) {
        streams.writeErr(QStringLiteral("cannot read ") + args[1] + QLatin1Char('\n'));
        return kScriptUsage;
    }
    QStringList errors;
    const QByteArray image = args[0] == QLatin1String("lang") ? LanguageSource::Pack(source.text, minVersion, errors)
                                                              : CatalogueSource::Pack(source.text, minVersion, errors);
    // An empty image is the sign of failure; the collected errors are printed in this case alone.
    if (image.isEmpty()) {
        for (const QString& e : errors)
            streams.writeErr(args[1] + QStringLiteral(": ") + e + QLatin1Char('\n'));
        // Keeps a failure from passing silently when Pack gave no reason.
        if (errors.isEmpty())
            streams.writeErr(args[1] + QStringLiteral(": cannot be packed\n"));
        return kScriptFailed;
    }
    // The result is not tested here, because a folder that could not be made shows up when the
    // file is opened.
    QDir().mkpath(QFileInfo(args[2]).absolutePath());
    QSaveFile out(args[2]);
    // QSaveFile writes to a temporary file and replaces OUTPUT in commit, so a failed open or
    // short write leaves the old file in place. The order of the three tests matters: commit must
    // not run after an incomplete write.
    if (!out.open(QIODevice::WriteOnly) || out.write(image) != image.size() || !out.commit()) {
        streams.writeErr(
            QStringLiteral("cannot write ") + args[2] + QStringLiteral(": ") + out.errorString() + QLatin1Char('\n'));
        return kScriptUsage;
    }
    return kScriptOk;
}
