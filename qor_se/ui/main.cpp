// qor_se, the QOR script editor. Start-up order: the locale from the first
// parameter (before the application object and again after it), the
// application title, the main window (it chooses the language, loads the
// translator and the catalogue, and opens a script named as the first
// parameter), then the dialogs that live as long as it does. The
// application's display name is left unset: Qt would append it to every
// window title.
#include "qor_se/shell/StartupOptions.h"
#include "qor_se/ui/EditorDialogs.h"
#include "qor_se/ui/FormTranslation.h"
#include "qor_se/ui/TMain.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const StartupOptions options = StartupOptions::Parse(arguments, QDir::currentPath());
    options.ApplyLocale();
    QApplication app(argc, argv);
    options.ApplyLocale();
    QApplication::setApplicationName(QStringLiteral("qor_se"));
    ApplicationTitle() = QStringLiteral("Редактор скриптов QOR");
    TMain w(TMainSetup::FromApplication());
    EditorDialogs::Create(w);
    w.show();
    return app.exec();
}
