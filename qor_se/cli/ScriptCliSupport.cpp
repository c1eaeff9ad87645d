/*
 * Shared steps of the sub-commands: declaring options, finding the Base folder and language,
 * loading a translator and reporting usage errors. The Base folder comes first, because
 * languageFor looks for the locale file relative to it and the translator is built on it.
 */
#include "qor_se/cli/ScriptCliSupport.h"

#include "common/CommandStreams.h"
#include "common/IniFile.h"
#include "qor_se/cli/ScriptCommand.h"
#include "qor_se/i18n/Localisation.h"
#include "qor_se/i18n/TTranslate.h"

#include <QCommandLineParser>
#include <QDir>

namespace ScriptCliSupport {

QCommandLineOption baseOption()
{
    // No default value is given, so an absent option reads as empty and baseFolder can work out
    // the default.
    return { QStringLiteral("base"), QStringLiteral("The editor's Base folder (default: the one beside the program)."),
        QStringLiteral("DIR") };
}

QCommandLineOption langOption()
{
    return { QStringLiteral("lang"), QStringLiteral("Language code of the texts (RU, EN, ...)."),
        QStringLiteral("CODE") };
}

QString baseFolder(const QCommandLineParser& parser, const QString& programDir)
{
    const QString base = parser.value(QStringLiteral("base"));
    if (!base.isEmpty())
        return base;
    return QDir(Localisation::EditorDataFolder(programDir)).filePath(QStringLiteral("Base"));
}

QString languageFor(const QCommandLineParser& parser, const QString& baseFolder)
{
    const QString lang = parser.value(QStringLiteral("lang"));
    // The code becomes part of the language file's name, so it is normalised first: "en " turns
    // into "EN" and leads to lang_EN.qor.
    if (!lang.isEmpty())
        return lang.toUpper().trimmed();
    // The editor's locale file sits beside the editor, one level above Base.
    const IniFile loc(QDir(baseFolder).absoluteFilePath(QStringLiteral("../qor_se.loc")));
    return Localisation::ChooseLanguage({}, loc, Localisation::SystemLocaleLanguageId()).code;
}

bool loadTranslator(TTranslate& translator, const QString& code, CommandStreams& streams)
{
    // Set before LoadLanguage so that its messages are seen. The lambda holds a reference to
    // streams, which must therefore outlive its use by the translator.
    translator.setErrorReporter([&streams](const QString& m) { streams.writeErr(m + QLatin1Char('\n')); });
    // Registered before the load and left so on failure: the caller has to call
    // setCurrent(nullptr) in both cases before the translator is destroyed.
    TTranslate::setCurrent(&translator);
    if (translator.LoadLanguage(code))
        return true;
    streams.writeErr(QStringLiteral("cannot read the language file ")
        + QDir(translator.baseFolder()).filePath(QStringLiteral("lang_") + code + QStringLiteral(".qor"))
        + QLatin1Char('\n'));
    return false;
}

QString forTerminal(QString text)
{
    // text is the function's own copy, so replacing in place does not alter the caller's string; a
    // lone CR is kept.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

int usageError(CommandStreams& streams, const QString& command, const QString& message)
{
    streams.writeErr(QStringLiteral("qor-script ") + command + QStringLiteral(": ") + message
        + QStringLiteral("\nTry 'qor-script ") + command + QStringLiteral(" --help'.\n"));
    return kScriptUsage;
}

} // namespace ScriptCliSupport
