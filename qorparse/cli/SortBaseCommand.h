#pragma once

#include "qorparse/cli/CliCommand.h"

// --sort-base malware|hash|service[:1|2]: the base manager's save on a base
// as it stands in Base/ (the service base's second section unless :1 is
// given), for consultants who keep the bases in scripts. Prints the counts
// of the status panels and the duplicates it removed.
class SortBaseCommand : public CliCommand {
public:
    QList<QCommandLineOption> options() const override;
    bool isRequested(const QCommandLineParser& parser) const override;
    int run(const QCommandLineParser& parser, const QString& appDir, CommandStreams& streams) override;
};
