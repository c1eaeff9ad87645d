#pragma once

#include "qorparse/cli/CliCommand.h"

// The default mode: loads every FILE as the window's open command does, runs
// one analysis as the "Анализировать" button does, and writes the panes.
class AnalyseCommand : public CliCommand {
public:
    QList<QCommandLineOption> options() const override;
    bool isRequested(const QCommandLineParser&) const override { return true; }
    int run(const QCommandLineParser& parser, const QString& appDir, CommandStreams& streams) override;
};
