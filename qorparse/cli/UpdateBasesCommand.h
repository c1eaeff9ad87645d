#pragma once

#include "qorparse/cli/CliCommand.h"

// --update-bases [--source URL]: the base update window's work on the
// command line. One line per base file replaced, then the final message.
// Exit 0 when the bases were updated or nothing was newer, 1 when the update
// failed (the message goes to the error stream).
class UpdateBasesCommand : public CliCommand {
public:
    QList<QCommandLineOption> options() const override;
    bool isRequested(const QCommandLineParser& parser) const override;
    int run(const QCommandLineParser& parser, const QString& appDir, CommandStreams& streams) override;
};
