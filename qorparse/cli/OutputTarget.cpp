/*
 * Sends the data down one of four routes, tried in order: the command's output stream, its error
 * stream, an existing target that is not a regular file, and otherwise a QSaveFile. Failures go
 * through failed(), which prints the reason and gives the false that the caller returns.
 */
#include "qorparse/cli/OutputTarget.h"

#include "common/CommandStreams.h"
#include "qorparse/common/AnalyserTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool failed(CommandStreams& streams, const QString& target, const QString& reason)
{
    streams.writeErr(analyserText(AnalyserText::CliCannotWrite, target, reason));
    return false;
}

} // namespace

bool writeOutputTarget(const QString& target, const QByteArray& data, CommandStreams& streams)
{
    if (target == QLatin1String("-") || target == QLatin1String("/dev/stdout")) {
        if (!streams.writeOut(data))
            return failed(
                streams, analyserText(AnalyserText::CliStandardOutput), analyserText(AnalyserText::CliWriteError));
        return true;
    }
    if (target == QLatin1String("/dev/stderr")) {
        streams.writeErr(data);
        return true;
    }
    // A device or a pipe cannot be replaced by a rename.
    const QFileInfo info(target);
    // A name that does not exist yet falls through to QSaveFile, which creates it.
    if (info.exists() && !info.isFile()) {
        QFile f(target);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return failed(streams, target, f.errorString());
        if (f.write(data) != data.size() || !f.flush())
            return failed(streams, target, f.errorString());
        return true;
    }
    QSaveFile f(target);
    if (!f.open(QIODevice::WriteOnly))
        return failed(streams, target, f.errorString());
    // The result needs no check here: QSaveFile remembers a write error and commit() then fails,
    // leaving an existing target as it was.
    f.write(data);
    if (!f.commit())
        return failed(streams, target, f.errorString());
    return true;
}
