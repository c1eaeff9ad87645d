#include "qor_se/cli/ScriptCli.h"

// qor-script check [--base DIR] FILE: compiles a script against the command
// catalogue without running it. The syntax-check front end fills this in;
// until it is linked the command says so and fails as a usage error would.
int runCheckCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Q_UNUSED(args);
    Q_UNUSED(out);
    err << "check: not available\n";
    return 2;
}
