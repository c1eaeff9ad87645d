#include "qor_se/cli/ScriptCli.h"

#include "qor_se/catalogue/CatalogueSource.h"
#include "qor_se/catalogue/TVSEData.h"
#include "common/IniFile.h"
#include "qor_se/i18n/LanguageSource.h"
#include "qor_se/i18n/Localisation.h"
#include "qor_se/i18n/TTranslate.h"

#include "common/AtomicFile.h"
#include "common/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kOk = 0;
constexpr int kNotFound = 1;
constexpr int kUsage = 2;

const char* kUsageText =
    "usage: qor-script check [--base DIR] FILE\n"
    "       qor-script call [--base DIR] [--comment] [--lang CODE] NAME\n"
    "       qor-script translate [--base DIR] [--lang CODE] TEXT\n"
    "       qor-script pack lang|catalogue SOURCE OUTPUT [--min-version V]\n"
    "       qor-script unpack lang|catalogue FILE\n";

struct Options {
    QString base;
    QString lang;
    bool comment = false;
    double minVersion = 4.0;
    QStringList positional;
    QString error;
};

Options ParseOptions(const QStringList& args, bool allowComment, bool allowLang, bool allowVersion)
{
    Options o;
    bool optionsDone = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (optionsDone || !a.startsWith(QLatin1String("--"))) {
            o.positional << a;
            continue;
        }
        auto value = [&](QString& into) {
            if (i + 1 >= args.size()) {
                o.error = a + QStringLiteral(" needs a value");
                return;
            }
            into = args[++i];
        };
        if (a == QLatin1String("--")) {
            optionsDone = true;
        } else if (a == QLatin1String("--base")) {
            value(o.base);
        } else if (allowLang && a == QLatin1String("--lang")) {
            value(o.lang);
        } else if (allowComment && a == QLatin1String("--comment")) {
            o.comment = true;
        } else if (allowVersion && a == QLatin1String("--min-version")) {
            QString v;
            value(v);
            bool ok = false;
            o.minVersion = v.toDouble(&ok);
            if (!ok && o.error.isEmpty())
                o.error = QStringLiteral("bad version: ") + v;
        } else {
            o.error = QStringLiteral("unknown option ") + a;
        }
        if (!o.error.isEmpty())
            break;
    }
    return o;
}

QString BaseFolder(const Options& o, const QString& programDir)
{
    if (!o.base.isEmpty())
        return o.base;
    return QDir(Localisation::EditorDataFolder(programDir)).filePath(QStringLiteral("Base"));
}

QString LanguageFor(const Options& o, const QString& baseFolder)
{
    if (!o.lang.isEmpty())
        return o.lang.toUpper().trimmed();
    // The editor's locale file sits beside the editor, one level above Base.
    const QString locFile = QDir(baseFolder).absoluteFilePath(QStringLiteral("../qor_se.loc"));
    const IniFile loc(locFile);
    return Localisation::ChooseLanguage({}, loc, Localisation::SystemLocaleLanguageId()).code;
}

QString ForTerminal(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Loads the translator for code and makes it the thread's; diagnostics go to err.
bool LoadTranslator(TTranslate& translator, const QString& code, QTextStream& err)
{
    translator.setErrorReporter([&err](const QString& m) { err << m << '\n'; });
    TTranslate::setCurrent(&translator);
    if (translator.LoadLanguage(code))
        return true;
    err << "cannot read the language file " << QDir(translator.baseFolder()).filePath(QStringLiteral("lang_") + code + QStringLiteral(".qor")) << '\n';
    return false;
}

int RunCall(const QStringList& args, QTextStream& out, QTextStream& err, const QString& programDir)
{
    const Options o = ParseOptions(args, true, true, false);
    if (!o.error.isEmpty() || o.positional.size() != 1) {
        err << (o.error.isEmpty() ? QString() : o.error + QLatin1Char('\n')) << kUsageText;
        return kUsage;
    }
    const QString base = BaseFolder(o, programDir);
    TVSEData catalogue(base);
    catalogue.setErrorReporter([&err](const QString& m) { err << m << '\n'; });
    if (!catalogue.LoadCatalogue()) {
        err << "cannot read the catalogue " << QDir(base).filePath(QStringLiteral("vse_ru.qor")) << '\n';
        return kUsage;
    }
    const int index = catalogue.IndexOfCommand(o.positional.first());
    if (index < 0) {
        err << "unknown command: " << o.positional.first() << '\n';
        return kNotFound;
    }
    TTranslate translator(base);
    if (o.comment && !LoadTranslator(translator, LanguageFor(o, base), err)) {
        TTranslate::setCurrent(nullptr);
        return kUsage;
    }
    out << ForTerminal(catalogue.BuildCallText(index, o.comment)) << '\n';
    TTranslate::setCurrent(nullptr);
    return kOk;
}

int RunTranslate(const QStringList& args, QTextStream& out, QTextStream& err, const QString& programDir)
{
    const Options o = ParseOptions(args, false, true, false);
    if (!o.error.isEmpty() || o.positional.size() != 1) {
        err << (o.error.isEmpty() ? QString() : o.error + QLatin1Char('\n')) << kUsageText;
        return kUsage;
    }
    const QString base = BaseFolder(o, programDir);
    TTranslate translator(base);
    const bool loaded = LoadTranslator(translator, LanguageFor(o, base), err);
    if (loaded)
        out << ForTerminal(TranslateText(o.positional.first())) << '\n';
    TTranslate::setCurrent(nullptr);
    return loaded ? kOk : kUsage;
}

int RunPack(const QStringList& args, QTextStream& err)
{
    const Options o = ParseOptions(args, false, false, true);
    if (!o.error.isEmpty() || o.positional.size() != 3
        || (o.positional[0] != QLatin1String("lang") && o.positional[0] != QLatin1String("catalogue"))) {
        err << (o.error.isEmpty() ? QString() : o.error + QLatin1Char('\n')) << kUsageText;
        return kUsage;
    }
    TextFile source;
    if (!source.read(o.positional[1])) {
        err << "cannot read " << o.positional[1] << '\n';
        return kUsage;
    }
    QStringList errors;
    const QByteArray image = o.positional[0] == QLatin1String("lang")
        ? LanguageSource::Pack(source.text, o.minVersion, errors)
        : CatalogueSource::Pack(source.text, o.minVersion, errors);
    if (image.isEmpty()) {
        for (const QString& e : errors)
            err << o.positional[1] << ": " << e << '\n';
        if (errors.isEmpty())
            err << o.positional[1] << ": cannot be packed\n";
        return kNotFound;
    }
    const QFileInfo target(o.positional[2]);
    QDir().mkpath(target.absolutePath());
    if (!writeFileAtomic(o.positional[2], image)) {
        err << "cannot write " << o.positional[2] << '\n';
        return kUsage;
    }
    return kOk;
}

int RunUnpack(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const Options o = ParseOptions(args, false, false, false);
    if (!o.error.isEmpty() || o.positional.size() != 2
        || (o.positional[0] != QLatin1String("lang") && o.positional[0] != QLatin1String("catalogue"))) {
        err << (o.error.isEmpty() ? QString() : o.error + QLatin1Char('\n')) << kUsageText;
        return kUsage;
    }
    QFile file(o.positional[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "cannot read " << o.positional[1] << '\n';
        return kUsage;
    }
    const QByteArray image = file.readAll();
    QString source, error;
    const bool complete = o.positional[0] == QLatin1String("lang") ? LanguageSource::Unpack(image, source, error)
                                                                   : CatalogueSource::Unpack(image, source, error);
    out << source;
    if (!complete) {
        err << o.positional[1] << ": " << error << '\n';
        return kUsage;
    }
    return kOk;
}

} // namespace

QString defaultBaseFolder()
{
    return QDir(Localisation::EditorDataFolder(QCoreApplication::applicationDirPath())).filePath(QStringLiteral("Base"));
}

int runScriptCli(const QStringList& args, QTextStream& out, QTextStream& err, const QString& programDir)
{
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    if (args.isEmpty()) {
        err << kUsageText;
        return kUsage;
    }
    const QString command = args.first();
    const QStringList rest = args.mid(1);
    if (command == QLatin1String("check"))
        return runCheckCommand(rest, out, err);
    if (command == QLatin1String("call"))
        return RunCall(rest, out, err, programDir);
    if (command == QLatin1String("translate"))
        return RunTranslate(rest, out, err, programDir);
    if (command == QLatin1String("pack"))
        return RunPack(rest, err);
    if (command == QLatin1String("unpack"))
        return RunUnpack(rest, out, err);
    err << kUsageText;
    return kUsage;
}
