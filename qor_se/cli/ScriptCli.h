#pragma once

#include "qor_se/cli/ScriptCommand.h"

#include <QStringList>

#include <memory>
#include <vector>

class CommandStreams;

// qor-script, the editor engine's command line:
//
//   qor-script check [--base DIR] FILE            syntax check (FILE "-" = stdin)
//   qor-script call [--base DIR] [--comment] [--lang CODE] NAME
//   qor-script translate [--base DIR] [--lang CODE] TEXT
//   qor-script pack lang|catalogue SOURCE OUTPUT [--min-version V]
//   qor-script unpack lang|catalogue FILE
//
// --base is the editor's Base folder; by default the one beside the program
// (Localisation::EditorDataFolder of programDir, then "Base"). Each
// sub-command has a parser of its own and answers --help; qor-script alone
// answers --help and --version. Exit codes: see ScriptCommand.h; an output
// that could not be written exits 2.
class ScriptCli {
public:
    ScriptCli(const QString& programDir, CommandStreams& streams);
    ~ScriptCli();

    // args without the program name.
    int run(const QStringList& args);

private:
    QByteArray overview() const;

    CommandStreams& m_streams;
    std::vector<std::unique_ptr<ScriptCommand>> m_commands;
};

// One run of qor-script in a fresh ScriptCli.
int runScriptCli(const QStringList& args, CommandStreams& streams, const QString& programDir);
