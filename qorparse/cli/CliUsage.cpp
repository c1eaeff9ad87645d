/*
 * Lets a command report a usage error and return its exit code in one statement.
 */
#include "qorparse/cli/CliUsage.h"

#include "common/CommandStreams.h"
#include "qorparse/common/AnalyserTexts.h"

int usageError(CommandStreams& streams, const QString& message)
{
    streams.writeErr(analyserText(AnalyserText::CliUsageError, message));
    return kExitUsage;
}
