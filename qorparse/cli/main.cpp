#include "common/CommandStreams.h"
#include "common/HeapReuse.h"
#include "qorparse/cli/QorparseCli.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    keepFreedHeapPages();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    // Installed layout: the data folder beside the program's folder.
    const QString defaultAppDir
        = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../data")).absolutePath();
    CommandStreams streams;
    leaveAnalysisToProcessExit();
    const int rc = runQorparseCli(args, defaultAppDir, streams);
    // Every output is written and flushed by now; nothing is left to free
    // that the system does not take back faster.
    std::fflush(nullptr);
    std::_Exit(rc);
}
