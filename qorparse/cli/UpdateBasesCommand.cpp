/*
 * Runs a BaseUpdater to its end inside a local event loop and turns its outcome into an exit code.
 * The callbacks write to locals of run() by reference, so they are set before start(), and run()
 * does not go on until onFinished has come.
 */
#include "qorparse/cli/UpdateBasesCommand.h"

#include "common/CommandStreams.h"
#include "qorparse/bases/BaseUpdater.h"
#include "qorparse/cli/CliUsage.h"
#include "qorparse/common/AnalyserTexts.h"

#include <QEventLoop>

namespace {

const QString kOption = QStringLiteral("update-bases");
const QString kSource = QStringLiteral("source");

} // namespace

QList<QCommandLineOption> UpdateBasesCommand::options() const
{
    return {
        { kOption, QStringLiteral("Fetch the newer knowledge bases from the update server.") },
        { kSource,
            QStringLiteral("The server folder for --update-bases (http:// or https://); default: Source in "
                           "Base/Update.ini, else the built-in https:// address."),
            QStringLiteral("URL") },
    };
}

bool UpdateBasesCommand::isRequested(const QCommandLineParser& parser) const
{
    return parser.isSet(kOption);
}

int UpdateBasesCommand::run(const QCommandLineParser& parser, const QString& appDir, CommandStreams& streams)
{
    BaseUpdater updater(appDir);
    if (parser.isSet(kSource)) {
        QString error;
        if (!updater.setSource(QUrl(parser.value(kSource)), &error))
            return usageError(streams, error);
    }
    QEventLoop loop;
    // Starts as Failed, so exit code 0 needs an outcome reported by the updater.
    UpdateOutcome outcome = UpdateOutcome::Failed;
    QString message;
    bool finished = false;
    updater.onFileUpdated = [&](int, const QString& name) { streams.writeOut((name + QLatin1Char('\n')).toUtf8()); };
    updater.onFinished = [&](UpdateOutcome o, const QString& m) {
        outcome = o;
        message = m;
        finished = true;
        loop.quit();
    };
    updater.start();
    // onFinished may already have run inside start(). A quit() sent before exec() is not
    // remembered, so entering the loop then would wait for an end that has already passed.
    if (!finished)
        loop.exec();
    // Every outcome other than these two counts as success, and its message becomes the last line
    // on the output stream.
    if (outcome == UpdateOutcome::Failed || outcome == UpdateOutcome::Cancelled) {
        streams.writeErr(analyserText(AnalyserText::ErrorCaption) + QStringLiteral(": ") + message + QLatin1Char('\n'));
        return kExitRefused;
    }
    streams.writeOut((message + QLatin1Char('\n')).toUtf8());
    return streams.outputFailed() ? kExitUsage : kExitOk;
}
