/*
 * Runs one qor-script command and exits with its code.
 */
#include "common/CommandStreams.h"
#include "qor_se/cli/ScriptCli.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    // Must exist before applicationDirPath is called.
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    CommandStreams streams;
    return runScriptCli(args, streams, QCoreApplication::applicationDirPath());
}
