#pragma once

#include <QCommandLineParser>
#include <QString>

class CommandStreams;

// Exit codes of qor-script: 0 success, 1 unknown command name (call), a
// faulty source (pack) or a script that fails the check, 2 usage errors and
// unreadable or damaged files.
inline constexpr int kScriptOk = 0;
inline constexpr int kScriptFailed = 1;
inline constexpr int kScriptUsage = 2;

// One sub-command of qor-script, run on a parser of its own.
class ScriptCommand {
public:
    virtual ~ScriptCommand() = default;

    virtual QString name() const = 0;
    // One line for the overview of sub-commands.
    virtual QString summary() const = 0;
    // Adds the options and positional arguments of the sub-command.
    virtual void setUp(QCommandLineParser& parser) const = 0;
    // Runs on a parsed command line; returns the exit code.
    virtual int run(const QCommandLineParser& parser, CommandStreams& streams) = 0;
};
