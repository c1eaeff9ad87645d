#include "qorparse/cli/CliApp.h"

#include <QCoreApplication>
#include <QDir>

#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    // Installed layout: the data folder beside the program's folder.
    const QString defaultAppDir = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../data")).absolutePath();
    CliStreams streams;
    streams.errIsTerminal = isatty(fileno(stderr));
    return runQorparseCli(args, defaultAppDir, streams);
}
