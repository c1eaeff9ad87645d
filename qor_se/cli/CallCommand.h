#pragma once

#include "qor_se/cli/ScriptCommand.h"

// qor-script call [--base DIR] [--comment] [--lang CODE] NAME: the call text
// the add-command dialog inserts for a catalogue command. Exit 1 when the
// catalogue has no command of that name.
class CallCommand : public ScriptCommand {
public:
    explicit CallCommand(const QString& programDir)
        : m_programDir(programDir)
    {
    }
    QString name() const override { return QStringLiteral("call"); }
    QString summary() const override { return QStringLiteral("print the call text of a catalogue command"); }
    void setUp(QCommandLineParser& parser) const override;
    int run(const QCommandLineParser& parser, CommandStreams& streams) override;

private:
    QString m_programDir;
};
