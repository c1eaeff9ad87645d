// A picture of the editor's main window for review (screenshot.sh): the
// script loaded, the syntax check run as F9 runs it (its box answered OK
// and its message printed), then the caret put on a command so that the help
// pane shows it, and the quiet check given time to underline the error.
// Usage: qorse_window_shot OUT.png SCRIPT [LINE:COLUMN] [LANG=xx]
#include "qor_se/ui/LocalizedMessageDlg.h"
#include "qor_se/ui/ScriptEditor.h"
#include "qor_se/ui/TMain.h"

#include <QApplication>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: qorse_window_shot OUT.png SCRIPT [LINE:COLUMN] [LANG=xx]\n";
        return 2;
    }
    TMainSetup setup = TMainSetup::FromApplication();
    setup.arguments = { args.at(1) };
    for (const QString& a : args.mid(2))
        if (a.startsWith(QLatin1String("LANG="), Qt::CaseInsensitive))
            setup.arguments << a;
    TMain w(setup);
    w.show();

    SetMessageDlgHook([](const QString& text, MsgDlgType, MsgDlgButtons) {
        QTextStream(stdout) << "box: " << text << '\n';
        return MsgDlgBtn::OK;
    });
    QTimer::singleShot(300, &w, [&] {
        w.mbChkSynClick();
        if (args.size() > 2 && args.at(2).contains(QLatin1Char(':'))) {
            const QStringList lc = args.at(2).split(QLatin1Char(':'));
            w.scriptPane()->SetCaretLineColumn(lc.value(0).toInt(), lc.value(1).toInt());
        }
    });
    QTimer::singleShot(1800, &w, [&] {
        const QPixmap shot = w.screen()->grabWindow(0);
        const bool ok = shot.save(args.at(0));
        QTextStream(stdout) << (ok ? "saved " : "could not save ") << args.at(0) << '\n';
        app.exit(ok ? 0 : 1);
    });
    return app.exec();
}
