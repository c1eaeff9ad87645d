#include "qorparse/cli/CliUsage.h"

#include "common/CommandStreams.h"

int usageError(CommandStreams& streams, const QString& message)
{
    streams.writeErr(QStringLiteral("qorparse-cli: ") + message
        + QStringLiteral("\nTry 'qorparse-cli --help' for more information.\n"));
    return kExitUsage;
}
