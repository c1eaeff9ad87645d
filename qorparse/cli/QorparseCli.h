#pragma once

#include "qorparse/cli/CliCommand.h"

#include <QStringList>

#include <memory>
#include <vector>

class CommandStreams;

// qorparse-cli: one parser for every mode's options, --help and --version,
// then the first mode the command line asks for; the analysis when none.
// Exit 0: the mode reached its output; 1: refused by a message; 2: bad usage,
// a missing file or an output that could not be written.
class QorparseCli {
public:
    QorparseCli(const QString& defaultAppDir, CommandStreams& streams);
    ~QorparseCli();

    // args without the program name.
    int run(const QStringList& args);

private:
    QString m_defaultAppDir;
    CommandStreams& m_streams;
    // The analysis last: it is the mode when no other is asked for.
    std::vector<std::unique_ptr<CliCommand>> m_commands;
};

// One run of the command line in a fresh QorparseCli.
int runQorparseCli(const QStringList& args, const QString& defaultAppDir, CommandStreams& streams);

// For a process that ends right after its one command: the analysis then
// leaves what it built (the bases, the index, the report) to the system
// instead of taking it apart piece by piece.
void leaveAnalysisToProcessExit();
