// qor_se, the QOR script editor: the main window chooses the language, loads
// the translator and the catalogue, and opens a script named as the first
// parameter. The rest of Part 7.7's start-up (thread locale, the other
// windows) belongs to the dialogs' side. The application's display name is
// left unset: Qt would append it to every window title.
#include "qor_se/ui/TMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qor_se"));
    TMain w(TMainSetup::FromApplication());
    w.show();
    return app.exec();
}
