#pragma once

#include "qor_se/cli/ScriptCommand.h"

// qor-script check [--base DIR] FILE: compiles a script against the command
// catalogue without running it and prints "OK" (exit 0) or one line
// "ERROR line:column: message" (exit 1). FILE "-" reads standard input.
// Exit 2: usage errors, an unreadable script, or a catalogue that cannot be
// read (checking against no commands would call every command unknown).
class CheckCommand : public ScriptCommand {
public:
    explicit CheckCommand(const QString& programDir)
        : m_programDir(programDir)
    {
    }
    QString name() const override { return QStringLiteral("check"); }
    QString summary() const override { return QStringLiteral("check a script's syntax against the catalogue"); }
    void setUp(QCommandLineParser& parser) const override;
    int run(const QCommandLineParser& parser, CommandStreams& streams) override;

private:
    QString m_programDir;
};
