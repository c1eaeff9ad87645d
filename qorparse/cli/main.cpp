#include "common/CommandStreams.h"
#include "qorparse/cli/QorparseCli.h"

#include <QCoreApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    // Installed layout: the data folder beside the program's folder.
    const QString defaultAppDir
        = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../data")).absolutePath();
    CommandStreams streams;
    return runQorparseCli(args, defaultAppDir, streams);
}
