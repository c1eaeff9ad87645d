#include "common/CommandStreams.h"
#include "qorparse/cli/QorparseCli.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdlib>

int main(int argc, char** argv)
{
#ifdef __GLIBC__
    // The bases and the index are built from large buffers that live briefly;
    // kept on the heap instead of mapped and unmapped each time, their pages
    // are reused rather than faulted in afresh.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
#endif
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
