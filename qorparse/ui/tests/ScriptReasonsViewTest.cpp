#include "qorparse/ui/ScriptReasonsView.h"
#include "qorparse/session/PanesModel.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace {

QString u(const char* t)
{
    return QString::fromUtf8(t);
}

PanesModel twoLineRun()
{
    PanesModel p;
    p.script = { QStringLiteral("begin"), QStringLiteral(" DeleteFile('C:\\x.exe', '32');"), QStringLiteral("end.") };
    p.scriptReasons = {
        { Reason { {}, {}, -1, {}, QStringLiteral("fixed prologue"), {} } },
        { Reason { QStringLiteral("SearchProcces"), QStringLiteral("PROCESS"), 4,
            { { QStringLiteral("File"), QStringLiteral("C:\\x.exe") } }, QStringLiteral("Malware"),
            QStringLiteral("Malware.txt:12") } },
        { Reason { {}, {}, -1, {}, QStringLiteral("fixed epilogue"), {} } },
    };
    return p;
}

void caretOnLine(QTextEdit* pane, int line)
{
    QTextCursor c(pane->document()->findBlockByNumber(line));
    pane->setTextCursor(c);
}

} // namespace

class ScriptReasonsViewTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        window = new QMainWindow;
        pane = new QTextEdit(window);
        menu = new QMenu(window);
        view = new ScriptReasonsView(pane, window->statusBar(), menu, window);
        const PanesModel p = twoLineRun();
        pane->setPlainText(p.script.join(QLatin1Char('\n')));
        view->SetScript(p);
    }
    void cleanup() { delete window; }

    void caretLineShowsItsReasons()
    {
        caretOnLine(pane, 1);
        const QString expected
            = QStringLiteral("SearchProcces, PROCESS record 4: File=\"C:\\x.exe\" - Malware (Malware.txt:12)");
        QCOMPARE(view->ReasonLabel->text(), expected);
        QCOMPARE(pane->toolTip(), expected);
        QVERIFY(view->WhyText().contains(QStringLiteral("Malware.txt:12")));
        QVERIFY(view->WhyText().contains(QStringLiteral("File = C:\\x.exe")));
        QCOMPARE(view->WhyAction->text(), u("Почему эта строка?"));
        QVERIFY(menu->actions().contains(view->WhyAction));
    }

    void aLineMovedByAnInsertKeepsItsReasons()
    {
        QTextCursor c(pane->document()->firstBlock());
        c.insertText(QStringLiteral("// consultant's note\n"));
        caretOnLine(pane, 2);
        QCOMPARE(view->ReasonsAtCaret().size(), 1);
        QCOMPARE(view->ReasonsAtCaret().first().source, QStringLiteral("Malware.txt:12"));
        caretOnLine(pane, 0);
        QVERIFY(view->ReasonsAtCaret().isEmpty());
        QCOMPARE(view->ReasonLabel->text(), QString());
    }

    void anEditedLineHasNoReasons()
    {
        caretOnLine(pane, 1);
        QTextCursor c = pane->textCursor();
        c.movePosition(QTextCursor::EndOfBlock);
        c.insertText(QStringLiteral(" // mine"));
        pane->setTextCursor(c);
        QVERIFY(view->ReasonsAtCaret().isEmpty());
        QVERIFY(view->WhyText().contains(u("не из анализа")));
    }

private:
    QMainWindow* window = nullptr;
    QTextEdit* pane = nullptr;
    QMenu* menu = nullptr;
    ScriptReasonsView* view = nullptr;
};

QTEST_MAIN(ScriptReasonsViewTest)
#include "ScriptReasonsViewTest.moc"
