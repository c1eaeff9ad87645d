#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// qor-script, the editor engine's command line:
//
//   qor-script check [--base DIR] FILE            syntax check (FILE "-" = stdin)
//   qor-script call [--base DIR] [--comment] [--lang CODE] NAME
//   qor-script translate [--base DIR] [--lang CODE] TEXT
//   qor-script pack lang|catalogue SOURCE OUTPUT [--min-version V]
//   qor-script unpack lang|catalogue FILE
//
// --base is the editor's Base folder; by default the one beside the program
// (Localisation::EditorDataFolder of programDir, then "Base"). The language
// of translate (and of call's comment) is --lang, else the choice the editor
// makes without command line: Main/Lang of qor_se.loc in the folder above
// Base, else the default locale.
//
// Exit codes: 0 success, 1 unknown command name (call) or faulty source
// (pack), 2 usage errors and unreadable or damaged files.
int runScriptCli(const QStringList& args, QTextStream& out, QTextStream& err, const QString& programDir);

// The Base folder qor-script uses without --base: the one beside the running program.
QString defaultBaseFolder();

// The check subcommand, kept in its own file for the syntax-check front end.
int runCheckCommand(const QStringList& args, QTextStream& out, QTextStream& err);
