#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

class CommandStreams;

// One mode of qorparse-cli. Every mode adds its options to the one parser;
// the first mode whose option the command line sets runs, and the analysis
// runs when none is set.
class CliCommand {
public:
    virtual ~CliCommand() = default;

    virtual QList<QCommandLineOption> options() const = 0;
    // True when the parsed command line asks for this mode.
    virtual bool isRequested(const QCommandLineParser& parser) const = 0;
    // appDir: the analyser's folder (--app-dir, else the default), checked to exist.
    // Returns the exit code: 0 success, 1 refused by a message, 2 bad usage or input.
    virtual int run(const QCommandLineParser& parser, const QString& appDir, CommandStreams& streams) = 0;
};
