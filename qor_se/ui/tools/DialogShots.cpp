// Pictures of the editor's dialogs in one language, for
// looking at clipped or untranslated texts: dialog-shots <data folder>
// <language code> <output folder>. Run it on a real display (or Xvfb), see
// dialog-shots.sh.
#include "qor_se/catalogue/TVSEData.h"
#include "qor_se/i18n/Localisation.h"
#include "qor_se/i18n/TTranslate.h"
#include "qor_se/i18n/TextKeys.h"
#include "qor_se/ui/FormTranslation.h"
#include "qor_se/ui/LocalizedMessageDlg.h"
#include "qor_se/ui/TAboutDLG.h"
#include "qor_se/ui/TScriptWizard.h"
#include "qor_se/ui/TSelectTemplateDLG.h"
#include "qor_se/ui/TTextWizard.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Shows the widget, gives it time to settle, then saves its picture. The result is false only when
// saving fails, and the widget is left open for the caller to destroy.
bool shoot(QWidget& w, const QString& path)
{
    w.show();
    QApplication::processEvents();
    // processEvents() handles only what is pending; this local loop keeps layout, paint and timer
    // events running for another 300 ms.
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    // grab() renders the widget itself, so the window frame is not in the picture.
    const bool ok = w.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: dialog-shots <data folder> <language code> <output folder>\n");
        return 2;
    }
    const QString base = QDir(args[0]).filePath(QStringLiteral("Base")) + QLatin1Char('/');
    const QString code = args[1].toUpper();
    TTranslate translator(base);
    if (!translator.LoadLanguage(code))
        std::fprintf(stderr, "warning: lang_%s.qor not read completely\n", qPrintable(code));
    TTranslate::setCurrent(&translator);
    Localisation::CurrentLanguage() = code;
    TVSEData catalogue(base);
    catalogue.LoadCatalogue();

    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    QApplication::setFont(font);

    QDir().mkpath(args[2]);
    const QDir out(args[2]);
    bool ok = true;
    TScriptWizard wizard(catalogue);
    ok &= shoot(wizard, out.filePath(QStringLiteral("script-wizard-%1.png").arg(code)));
    TAboutDLG about;
    ok &= shoot(about, out.filePath(QStringLiteral("about-%1.png").arg(code)));
    QTemporaryDir settings;
    TTextWizard text(
        QDir(args[0]).filePath(QStringLiteral("Profile")), settings.filePath(QStringLiteral("qor_se.ini")));
    text.Prepare(QStringLiteral("begin\r\n ClearQuarantine;\r\nend."));
    ok &= shoot(text, out.filePath(QStringLiteral("text-wizard-%1.png").arg(code)));
    TSelectTemplateDLG templates(QDir(args[0]).filePath(QStringLiteral("Template")));
    templates.Prepare();
    ok &= shoot(templates, out.filePath(QStringLiteral("templates-%1.png").arg(code)));
    TranslateGlobals();
    std::unique_ptr<QMessageBox> box(BuildLocalizedMessageDlg(
        QLatin1String(TextKey::RestartNeededQuestion), MsgDlgType::Warning, MsgDlgBtn::Yes | MsgDlgBtn::No));
    ok &= shoot(*box, out.filePath(QStringLiteral("reboot-prompt-%1.png").arg(code)));
    return ok ? 0 : 1;
}
