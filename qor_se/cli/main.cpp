#include "qor_se/cli/ScriptCli.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments();
    args.removeFirst();
    const int rc = runScriptCli(args, out, err, QCoreApplication::applicationDirPath());
    out.flush();
    err.flush();
    return rc;
}
