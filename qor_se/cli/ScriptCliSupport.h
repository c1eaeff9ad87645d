#pragma once

#include <QCommandLineOption>
#include <QString>

class CommandStreams;
class QCommandLineParser;
class TTranslate;

// What several sub-commands of qor-script share: the --base and --lang
// options and how a language is chosen and loaded.
namespace ScriptCliSupport {

QCommandLineOption baseOption();
QCommandLineOption langOption();

// --base, else the Base folder beside the program in programDir.
QString baseFolder(const QCommandLineParser& parser, const QString& programDir);

// --lang, else the choice the editor makes without a command line: Main/Lang
// of qor_se.loc in the folder above Base, else the default locale.
QString languageFor(const QCommandLineParser& parser, const QString& baseFolder);

// Loads the translator for code and makes it the thread's; diagnostics go to
// the error stream.
bool loadTranslator(TTranslate& translator, const QString& code, CommandStreams& streams);

// Texts keep CR LF line ends inside; a terminal wants LF.
QString forTerminal(QString text);

// The message and a pointer to the sub-command's --help; returns kScriptUsage.
int usageError(CommandStreams& streams, const QString& command, const QString& message);

} // namespace ScriptCliSupport
