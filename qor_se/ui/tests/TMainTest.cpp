#include "qor_se/ui/tests/TMainTest.h"

#include "qor_se/i18n/TTranslate.h"
#include "qor_se/i18n/TextKeys.h"
#include "qor_se/ui/CommandListBox.h"
#include "qor_se/ui/LocalizedMessageDlg.h"
#include "qor_se/ui/QorScriptLexer.h"
#include "qor_se/ui/QuietCheck.h"
#include "qor_se/ui/ScriptEditor.h"
#include "qor_se/ui/TAddCmdDLG.h"
#include "qor_se/ui/TextPositions.h"
#include "qor_se/ui/tests/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

struct Box {
    // The text as handed to the hook, with $QOR keys not yet translated, so expected texts do not
    // depend on the language.
    QString text;
    MsgDlgType type;
};

// Every box the window shows, answered with `answer`.
struct BoxRecorder {
    QList<Box> boxes;
    // Read at the moment a box is shown, so a test can change it between two actions.
    MsgDlgBtn answer = MsgDlgBtn::OK;
    BoxRecorder()
    {
        // The hook is process-wide and holds this object's address. Only one recorder may be
        // active at a time, and it must not be copied or moved.
        SetMessageDlgHook([this](const QString& text, MsgDlgType type, MsgDlgButtons) {
            boxes << Box { text, type };
            return answer;
        });
    }
    ~BoxRecorder() { SetMessageDlgHook({}); }
};

ScriptEditor* pane(TMain& w)
{
    return w.findChild<ScriptEditor*>(QStringLiteral("mmSyntax"));
}

QString helpText(TMain& w)
{
    return w.findChild<QPlainTextEdit*>(QStringLiteral("mmHelp"))->toPlainText();
}

// The caret on (line, column), both from 1, then one help tick.
void caretAt(TMain& w, int line, int column)
{
    // The tick is called directly instead of waiting for Timer1, which would otherwise update the
    // help up to 200 ms later.
    pane(w)->SetCaretLineColumn(line, column);
    w.Timer1Timer();
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void TMainTest::init()
{
    // Keeps number formatting independent of the machine's settings and of locale changes by
    // earlier tests.
    QLocale::setDefault(QLocale::c());
    // Keeps text left by an earlier test from passing for text copied by this one.
    QGuiApplication::clipboard()->clear();
}

void TMainTest::helpUnderTheCaret()
{
    WindowFixture fx;
    QVERIFY(fx.ok());
    TMain w(fx.setup());
    auto* web = w.findChild<QToolButton*>(QStringLiteral("sbWebHelp"));
    w.setScriptText(QStringLiteral("DeleteFile('x');\n\nbegin ClearQuarantine\nDeleteFile ClearQuarantine"));

    caretAt(w, 1, 1); // on the D of DeleteFile
    QCOMPARE(w.HelpWord(), QStringLiteral("deletefile"));
    // Up to three parts: the declaration, the translated description and the version line. The
    // last is left out for version 0, as ClearQuarantine shows below.
    QCOMPARE(helpText(w),
        QStringLiteral("function DeleteFile(AFileName: string; ABitness: string = ''): boolean;\n")
            + TranslateText(QStringLiteral("$QOR2001")) + QLatin1Char('\n') + TranslateText(QStringLiteral("$QOR1295"))
            + QStringLiteral(" 4.40"));
    // Web help is available only while the caret is on a known command; the address is built from
    // the word in lower case.
    QVERIFY(web->isEnabled());
    QCOMPARE(
        w.WebHelpUrl(), QStringLiteral("https://qor-tool.example/secur/qor_doc_en/index.html?script_deletefile.htm"));

    caretAt(w, 2, 1); // empty line
    QCOMPARE(w.HelpWord(), QString());
    // With no word at the caret a general hint is shown, which differs from the message for a word
    // that is not a command.
    QCOMPARE(helpText(w), TranslateText(QStringLiteral("$QOR1296")));
    QVERIFY(!web->isEnabled());
    QCOMPARE(w.WebHelpUrl(), QString());

    caretAt(w, 3, 3); // inside begin: no command
    QCOMPARE(helpText(w), QStringLiteral("\"begin\" - ") + TranslateText(QStringLiteral("$QOR1305")));
    QVERIFY(!web->isEnabled());

    // "begin " takes columns 1 to 6, so column 7 is the C.
    caretAt(w, 3, 7); // on ClearQuarantine, version 0: two parts only
    QCOMPARE(helpText(w), QStringLiteral("procedure ClearQuarantine;\n") + TranslateText(QStringLiteral("$QOR2015")));

    // DeleteFile fills columns 1 to 10. At column 11 the caret touches the end of that word, so it
    // still counts.
    caretAt(w, 4, 11); // the blank between two words: the word before it
    QCOMPARE(w.HelpWord(), QStringLiteral("deletefile"));
}

void TMainTest::highlighting()
{
    WindowFixture fx;
    QVERIFY(fx.ok());
    TMain w(fx.setup());
    ScriptEditor* ed = pane(w);
    auto* lexer = qobject_cast<QorScriptLexer*>(ed->lexer());
    QVERIFY(lexer);
    w.setScriptText(QStringLiteral("{ Привет\n мир } begin\n s := 'Ёж'; ClearQuarantine; // x\nend."));
    // Takes the line from 1 and the character index from 0. The conversion to a byte position is
    // needed because each Cyrillic letter takes two bytes in UTF-8.
    auto styleAt = [&](int line, int index) {
        const int pos = TextPositions::PositionFromLineChar(*ed, line - 1, index);
        return int(ed->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, (unsigned long)pos));
    };
    auto checkAll = [&] {
        QCOMPARE(styleAt(1, 0), int(QorScriptLexer::Comment));
        QCOMPARE(styleAt(2, 1), int(QorScriptLexer::Comment)); // the comment goes on from line 1
        // In " мир } begin" the keyword starts at character 7 but at byte 10, because three
        // letters before it take two bytes each.
        QCOMPARE(styleAt(2, 7), int(QorScriptLexer::Keyword)); // begin, after Cyrillic
        QCOMPARE(styleAt(3, 6), int(QorScriptLexer::String));
        QCOMPARE(styleAt(3, 8), int(QorScriptLexer::String));
        // The two letters inside the quotes shift the command from character 12 to byte 14, so a
        // lexer that mixed up the two counts would colour the wrong range.
        QCOMPARE(styleAt(3, 12), int(QorScriptLexer::Command)); // a catalogue command
        QCOMPARE(styleAt(3, 29), int(QorScriptLexer::Comment));
        QCOMPARE(styleAt(4, 0), int(QorScriptLexer::Keyword));
    };
    const int length = int(ed->SendScintilla(QsciScintilla::SCI_GETLENGTH));
    // Styling is called directly because the window is never shown, so no painting has to trigger
    // it.
    lexer->styleText(0, length);
    checkAll();
    // Restyling from line 2 alone reads the open comment from line 1's state.
    lexer->styleText(TextPositions::PositionFromLineChar(*ed, 1, 0), length);
    checkAll();
    QCOMPARE(lexer->font(QorScriptLexer::Command).bold(), true);
    QCOMPARE(lexer->color(QorScriptLexer::Command), QColor(0x80, 0x80, 0x80));
}

void TMainTest::commandList()
{
    WindowFixture fx;
    QVERIFY(fx.ok());
    TMain w(fx.setup());
    // The visibility checks and key events below need a shown window.
    w.show();
    auto* list = w.findChild<CommandListBox*>(QStringLiteral("lbCmdList"));
    ScriptEditor* ed = pane(w);
    QVERIFY(list->isHidden());

    // Nothing typed: every command, sorted; Escape returns unchanged.
    w.setScriptText(QStringLiteral("begin\n \nend."));
    // The caret stands after the only blank on the line, so there is no prefix to narrow the list.
    ed->SetCaretLineColumn(2, 2);
    QTest::keyClick(ed, Qt::Key_Space, Qt::ControlModifier);
    // The list takes the editor's place: while one is visible the other is hidden.
    QVERIFY(list->isVisible());
    QVERIFY(ed->isHidden());
    QCOMPARE(list->count(), 28);
    QCOMPARE(list->item(0)->text(), QStringLiteral("ClearQuarantine;"));
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(list->isHidden());
    QVERIFY(ed->isVisible());
    // The text was set with \n and comes back with \r\n, the window's line ending for scripts.
    QCOMPARE(w.scriptText(), QStringLiteral("begin\r\n \r\nend."));

    // A typed prefix narrows the list; typing in it narrows further, Backspace widens.
    ed->insertAt(QStringLiteral("dele"), 1, 1);
    // insertAt counts lines and characters from 0, the caret from 1. The four letters inserted at
    // index 1 end at column 6.
    ed->SetCaretLineColumn(2, 6);
    QTest::keyClick(ed, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(list->count(), 2);
    // Together with the prefix this makes "deleTEFILEm", matched in any case, which leaves only
    // DeleteFileMask. Removing the m lets DeleteFile back in.
    QTest::keyClicks(list, QStringLiteral("TEFILEm"));
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text().left(15), QStringLiteral("DeleteFileMask("));
    QTest::keyClick(list, Qt::Key_Backspace);
    QCOMPARE(list->count(), 2);

    // Enter replaces the typed prefix with the call, which stays on the clipboard.
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(list->isHidden());
    // Only the four letters in the editor are replaced; the letters typed into the list never
    // reached the script.
    QCOMPARE(w.scriptText(), QStringLiteral("begin\r\n DeleteFile(' ',' ');\r\nend."));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("DeleteFile(' ',' ');"));
    QCOMPARE(w.LastInsertedText(), QStringLiteral("DeleteFile(' ',' ');"));

    // A prefix nothing starts with: an empty list, and Enter inserts nothing.
    ed->SetCaretLineColumn(3, 5);
    ed->insert(QStringLiteral(" zz"));
    // "end. zz" is seven characters long, so column 8 is its end and "zz" is the prefix.
    ed->SetCaretLineColumn(3, 8);
    QTest::keyClick(ed, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(list->count(), 0);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(w.scriptText(), QStringLiteral("begin\r\n DeleteFile(' ',' ');\r\nend. zz"));
}

void TMainTest::addCommandInsertsAtTheCaret()
{
    WindowFixture fx;
    QVERIFY(fx.ok());
    TMain w(fx.setup());
    w.show();
    ScriptEditor* ed = pane(w);
    w.setScriptText(QStringLiteral("begin\n XXX\nend."));
    ed->setSelection(1, 1, 1, 4); // XXX
    // Has to be queued before the key press, because the dialog blocks inside it and this action
    // then runs in the dialog's event loop.
    QTimer::singleShot(0, [&] {
        auto* dlg = w.findChild<TAddCmdDLG*>();
        auto* list = dlg->findChild<QListWidget*>(QStringLiteral("TextListBox"));
        auto* filter = dlg->findChild<QLineEdit*>(QStringLiteral("ceFilter"));
        filter->setText(QStringLiteral("quarantinefile"));
        list->setCurrentRow(0);
        dlg->accept();
    });
    QTest::keyClick(ed, Qt::Key_Return, Qt::ControlModifier);
    const QString call = QStringLiteral("\r\n //") + TranslateText(QStringLiteral("$QOR2010"))
        + QStringLiteral("\r\n QuarantineFile(' ',' ');");
    QCOMPARE(w.LastInsertedText(), call);
    // The inserted text replaces XXX and brings its own line break, so the blank that stood before
    // XXX remains on a line of its own.
    QCOMPARE(w.scriptText(), QStringLiteral("begin\r\n ") + call + QStringLiteral("\r\nend."));
}

void TMainTest::checkMarksTheErrorAndFixRemovesIt()
{
    WindowFixture fx;
    QVERIFY(fx.ok());
    TMain w(fx.setup());
    w.show();
    ScriptEditor* ed = pane(w);
    w.activateWindow();
    // The F9 shortcut and the focus check below need an active window.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    BoxRecorder boxes;

    // The error follows Cyrillic text: columns are characters, positions bytes.
    w.setScriptText(QStringLiteral("var s: string;\nbegin\n s := 'Привет'; ClearQuarantin;\nend."));
    // Puts the caret away from the error, so that its later position can only come from the check.
    ed->SetCaretLineColumn(1, 1);
    QTest::keyClick(&w, Qt::Key_F9);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].type, MsgDlgType::Error);
    QVERIFY2(boxes.boxes[0].text.startsWith(QStringLiteral("$QOR0630: \"")), qPrintable(boxes.boxes[0].text));
    QVERIFY(boxes.boxes[0].text.contains(QStringLiteral("ClearQuarantin")));
    // The message ends with line and column in characters, both from 1. Before the name stand 16
    // characters, six of them Cyrillic; counted in bytes the column would be 23.
    QVERIFY2(boxes.boxes[0].text.endsWith(QStringLiteral("\" [3,17]")), qPrintable(boxes.boxes[0].text));
    QCOMPARE(ed->ErrorLine(), 2);
    int line = 0, column = 0;
    ed->CaretLineColumn(&line, &column);
    QCOMPARE(line, 3);
    QCOMPARE(column, 17);
    int from = 0, to = 0;
    QVERIFY(ed->ErrorUnderlineRange(&from, &to));
    // The range is in bytes, so the bytes are cut out first and decoded afterwards.
    QCOMPARE(QString::fromUtf8(ed->bytes(from, to).left(to - from)), QStringLiteral("ClearQuarantin"));
    // After an error the focus returns to the editor, ready for the correction.
    QCOMPARE(QApplication::focusWidget(), ed);

    // Fixed: the information box, and the mark is gone.
    ed->insertAt(QStringLiteral("e"), 2, 30);
    // The letter went in at index 30: the name starts at 16 and has 14 letters, so it now reads
    // ClearQuarantine and the check passes.
    w.mbChkSynClick();
    QCOMPARE(boxes.boxes.size(), 2);
    QCOMPARE(boxes.boxes[1].text, QStringLiteral("$QOR1299"));
    QCOMPARE(boxes.boxes[1].type, MsgDlgType::Information);
    QCOMPARE(ed->ErrorLine(), -1);
    QVERIFY(!ed->ErrorUnderlineRange(&from, &to));

    // A script the check cannot finish ends with the engine's limit message.
    QString deep = QStringLiteral("begin\n");
    // Thousands of open blocks must end in a reported error, not in an exhausted stack.
    for (int i = 0; i < 5000; ++i)
        deep += QStringLiteral("if true then begin ");
    w.setScriptText(deep);
    w.mbChkSynClick();
    QCOMPARE(boxes.boxes.size(), 3);
    QCOMPARE(boxes.boxes[2].type, MsgDlgType::Error);
    QVERIFY2(boxes.boxes[2].text.contains(QStringLiteral("Nesting too deep")), qPrintable(boxes.boxes[2].text));
}

void TMainTest::quietCheckUnderlinesWithoutABox()
{
    WindowFixture fx;
    QVERIFY(fx.ok());
    TMain w(fx.setup());
    w.show();
    ScriptEditor* ed = pane(w);
    BoxRecorder boxes;
    auto* quiet = w.findChild<QuietCheck*>();
    auto* timer = w.findChild<QTimer*>(QStringLiteral("QuietCheckTimer"));
    QVERIFY(quiet && timer);
    // The check waits for a pause of half a second in the editing.
    QCOMPARE(timer->interval(), 500);

    w.setScriptText(QStringLiteral("begin\n DeleteFil('x');\nend."));
    // Setting the text starts the delay just as typing does.
    QVERIFY(timer->isActive());
    // Keeps the event loop running until the delay has passed and the result has arrived, for at
    // most five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!ed->ErrorUnderlineMessage().isEmpty(), 5000);
    int from = 0, to = 0;
    QVERIFY(ed->ErrorUnderlineRange(&from, &to));
    QCOMPARE(QString::fromUtf8(ed->bytes(from, to).left(to - from)), QStringLiteral("DeleteFil"));
    QCOMPARE(w.StatusText(), ed->ErrorUnderlineMessage());
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(ed->ErrorLine(), -1); // the line mark is F9's

    // A result for a text that changed meanwhile is dropped.
    QSignalSpy finished(quiet, &QuietCheck::Finished);
    // The check is started by hand for the text with the error, and the insertion below turns
    // DeleteFil into DeleteFile before the result is delivered.
    quiet->Start(w.scriptText());
    ed->insertAt(QStringLiteral("e"), 1, 10);
    quiet->WaitForIdle();
    // Counted after the check has gone idle, so zero means the outdated result was withheld and is
    // not merely late.
    QCOMPARE(finished.count(), 0);
    // The insertion also started the delay again, and the check of the new text then removes the
    // underline.
    QTRY_VERIFY_WITH_TIMEOUT(ed->ErrorUnderlineMessage().isEmpty(), 5000);
}

void TMainTest::filesAndEncodings()
{
    WindowFixture fx;
    QVERIFY(fx.ok());
    TMain w(fx.setup());
    w.show();
    BoxRecorder boxes;
    const QString dir = fx.folder();

    // Save with no name and the dialog cancelled writes nothing.
    w.setScriptText(QStringLiteral("begin\nend."));
    // The folder may already hold files of the fixture, so it is compared with its earlier content
    // and not with an empty list.
    const QStringList before = QDir(dir).entryList(QDir::Files);
    // Queued before the save, because the file dialog blocks and must be cancelled from within its
    // own event loop.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            static_cast<QDialog*>(modal)->reject();
    });
    w.mmSaveClick();
    QCOMPARE(QDir(dir).entryList(QDir::Files), before);
    QCOMPARE(w.LastSaveName(), QString());

    // A Windows-1251 file is written back in Windows-1251 with CR LF.
    const QString path = QDir(dir).filePath(QStringLiteral("script.qor"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("// \xCF\xF0\xE8\xEC\xE5\xF0\nbegin\nend.\n"); // "Пример" in Windows-1251
    }
    QString error;
    QVERIFY(w.LoadScript(path, &error));
    // Loading does not set the save name; the caller does so after success.
    w.SetLastSaveName(path);
    QCOMPARE(w.ScriptEncoding(), TextFile::Encoding::Ansi);
    QVERIFY(w.windowTitle().endsWith(QStringLiteral(" [") + path + QLatin1Char(']')));
    w.mmSaveClick();
    // The Cyrillic bytes are unchanged and each \n has become \r\n, with no extra line break at
    // the end.
    QCOMPARE(readAll(path), QByteArray("// \xCF\xF0\xE8\xEC\xE5\xF0\r\nbegin\r\nend.\r\n"));
    QVERIFY(w.StatusText().contains(path));

    // A character Windows-1251 lacks: the box names its line; No writes nothing.
    pane(w)->insertAt(QStringLiteral(" 漢"), 2, 4);
    boxes.answer = MsgDlgBtn::No;
    w.mmSaveClick();
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY2(boxes.boxes[0].text.startsWith(QStringLiteral("$QOR2505 3 $QOR2506")), qPrintable(boxes.boxes[0].text));
    QCOMPARE(readAll(path), QByteArray("// \xCF\xF0\xE8\xEC\xE5\xF0\r\nbegin\r\nend.\r\n"));
    // Yes writes UTF-8 with a byte-order mark, and that encoding is kept.
    boxes.answer = MsgDlgBtn::Yes;
    w.mmSaveClick();
    QCOMPARE(readAll(path), QByteArray("\xEF\xBB\xBF// Пример\r\nbegin\r\nend. 漢\r\n"));
    QCOMPARE(w.ScriptEncoding(), TextFile::Encoding::Utf8Bom);

    // A binary file is refused with a box; text and name stay.
    const QString binary = QDir(dir).filePath(QStringLiteral("tool.exe"));
    {
        QFile f(binary);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The length is given because the data contains zero bytes, which would otherwise end the
        // string early.
        f.write(QByteArray("MZ\x90\0\x03\0\0\0", 8));
    }
    const QString text = w.scriptText();
    QVERIFY(!w.LoadScript(binary, &error));
    // LoadScript reports the reason through the string, beginning with the message key.
    QVERIFY(error.startsWith(QStringLiteral("$QOR2504")));
    QCOMPARE(w.scriptText(), text);
    QCOMPARE(w.LastSaveName(), path);

    // A file far too large for a script is refused before it is read.
    const QString large = QDir(dir).filePath(QStringLiteral("large.qor"));
    {
        QFile f(large);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Sets the size to 52,428,800 bytes without writing any content. The expected error is the
        // one for size and not the one for binary data, so the size has to be checked first.
        QVERIFY(f.resize(50 * 1024 * 1024));
    }
    QVERIFY(!w.LoadScript(large, &error));
    QVERIFY(error.startsWith(QStringLiteral("$QOR2503")));
    QCOMPARE(w.scriptText(), text);

    // Clear forgets the name; a new script is saved in Windows-1251.
    w.mmClearClick();
    QCOMPARE(w.scriptText(), QString());
    QCOMPARE(w.LastSaveName(), QString());
    // Resets the encoding as well; the previous save had left it at UTF-8 with a byte-order mark.
    QCOMPARE(w.ScriptEncoding(), TextFile::Encoding::Ansi);
}

void TMainTest::startupFileIsLoaded()
{
    WindowFixture fx;
    QVERIFY(fx.ok());
    const QString path = QDir(fx.folder()).filePath(QStringLiteral("start.qor"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("begin\r\n ClearQuarantine;\r\nend.\r\n");
    }
    TMain w(fx.setup({ path }));
    QCOMPARE(w.scriptText(), QStringLiteral("begin\r\n ClearQuarantine;\r\nend.\r\n"));
    // Without a name, the first save asks for one instead of overwriting the file that was opened.
    QCOMPARE(w.LastSaveName(), QString()); // the start-up file gives no name
}

void TMainTest::startupFileThatCannotBeLoaded()
{
    WindowFixture fx;
    QVERIFY(fx.ok());
    const QString binary = QDir(fx.folder()).filePath(QStringLiteral("tool.exe"));
    const QString large = QDir(fx.folder()).filePath(QStringLiteral("large.qor"));
    {
        QFile f(binary);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("MZ\x90\0\x03\0\0\0", 8));
        QFile g(large);
        QVERIFY(g.open(QIODevice::WriteOnly));
        QVERIFY(g.resize(9 * 1024 * 1024));
    }
    // Opens, but every read fails (its first page is never mapped): a file
    // that cannot be read, whoever runs the test.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    const struct {
        QString path;
        const char* refusal; // the key the status message starts with; nullptr: no message
    } cases[] = {
        { binary, TextKey::FileIsBinary },
        { large, TextKey::FileTooLargeForScript },
        { unreadable, nullptr },
    };
    for (const auto& c : cases) {
        if (!QFileInfo(c.path).isFile())
            continue;
        TMain w(fx.setup({ c.path }));
        QCOMPARE(w.scriptText(), QString());
        QCOMPARE(w.LastSaveName(), QString());
        if (c.refusal) {
            QVERIFY2(w.StatusText().startsWith(TranslateText(QLatin1String(c.refusal))), qPrintable(w.StatusText()));
            QVERIFY(w.StatusText().contains(c.path));
        }
        else {
            QVERIFY2(w.StatusText().isEmpty(), qPrintable(w.StatusText()));
        }
    }
}

void TMainTest::statusMessageExpires()
{
    WindowFixture fx;
    QVERIFY(fx.ok());
    TMain w(fx.setup());
    w.ShowStatus(QStringLiteral("A"));
    // The first tick only remembers the text, and the next one clears it if it is still the same.
    // With the 2000 ms interval a message therefore stays for about two to four seconds.
    w.Timer2Timer(); // first seen
    QCOMPARE(w.StatusText(), QStringLiteral("A"));
    // The comparison is by text, so showing the same message again does not extend its time.
    w.ShowStatus(QStringLiteral("A")); // set again within the period
    w.Timer2Timer(); // seen unchanged: cleared
    QCOMPARE(w.StatusText(), QString());
}

void TMainTest::controlsAndCaptions()
{
    WindowFixture fx;
    QVERIFY(fx.ok());
    TMain w(fx.setup());
    auto tr = [](const char* key) { return TranslateText(QLatin1String(key)); };

    QCOMPARE(w.windowTitle(), tr("$QOR1248"));
    // The window is not shown in this test, so its sizes must already be set when it is
    // constructed.
    QCOMPARE(w.size(), QSize(729, 640));
    QCOMPARE(w.findChild<QWidget*>(QStringLiteral("Panel1"))->height(), 36);
    // Object name, caption key and width of each button, to be changed together with the window's
    // layout.
    const struct {
        const char* name;
        const char* key;
        int width;
    } buttons[] = { { "mbScriptWizard", "$QOR1254", 169 }, { "mbAddCmd", "$QOR1255", 161 },
        { "mbChkSyn", "$QOR0809", 179 }, { "mbGenerateTxt", "$QOR1256", 161 } };
    for (const auto& b : buttons) {
        auto* button = w.findChild<QPushButton*>(QLatin1String(b.name));
        QVERIFY2(button, b.name);
        QCOMPARE(button->text(), tr(b.key));
        QCOMPARE(button->width(), b.width);
    }
    QVERIFY(w.findChild<ScriptEditor*>(QStringLiteral("mmSyntax")));
    QVERIFY(w.findChild<CommandListBox*>(QStringLiteral("lbCmdList")));
    auto* group = w.findChild<QGroupBox*>(QStringLiteral("GroupBox1"));
    // The blanks around the key belong to the caption and survive translation.
    QCOMPARE(group->title(), tr(" $QOR1257 "));
    QCOMPARE(group->height(), 105);
    QVERIFY(w.findChild<QPlainTextEdit*>(QStringLiteral("mmHelp"))->isReadOnly());
    QCOMPARE(w.findChild<QToolButton*>(QStringLiteral("sbWebHelp"))->toolTip(), tr("$QOR1258"));
    QVERIFY(w.findChild<QStatusBar*>(QStringLiteral("StatusBar1")));
    QCOMPARE(w.findChild<QTimer*>(QStringLiteral("Timer1"))->interval(), 200);
    QCOMPARE(w.findChild<QTimer*>(QStringLiteral("Timer2"))->interval(), 2000);
    QVERIFY(w.findChild<QFileDialog*>(QStringLiteral("OpenDialog"))->nameFilters().first().startsWith(tr("$QOR0988")));
    QVERIFY(w.findChild<QFileDialog*>(QStringLiteral("SaveDialog")));

    const struct {
        const char* menu;
        const char* key;
        // Object name, caption key and shortcut for each entry, in menu order. Empty braces expect
        // an action without a shortcut.
        QList<std::tuple<const char*, const char*, QKeySequence>> items;
    } menus[] = {
        { "mmFile", "$QOR1109",
            { { "mmClear", "$QOR1259", {} }, { "mmScriptWizard", "$QOR1254", {} }, { "mmFromTemplate", "$QOR1260", {} },
                { "mmOpen", "$QOR1261", {} }, { "mmSave", "$QOR1029", QKeySequence(QStringLiteral("Ctrl+S")) },
                { "mmAddReg", "$QOR1808", {} }, { "mmDelReg", "$QOR1809", {} }, { "mmExit", "$QOR0195", {} } } },
        { "mmEdit", "$QOR1262",
            { { "mmUndo", "$QOR1263", QKeySequence(QStringLiteral("Ctrl+Z")) },
                { "mmCopyToClipboard", "$QOR0359", QKeySequence(QStringLiteral("Ctrl+C")) },
                { "N12", "$QOR1264", QKeySequence(QStringLiteral("Ctrl+X")) },
                { "mmPasteFromClipboard", "$QOR1265", QKeySequence(QStringLiteral("Ctrl+V")) },
                { "mmSelectAll", "$QOR0173", QKeySequence(QStringLiteral("Ctrl+A")) } } },
        { "mmService", "$QOR0945",
            { { "mmAddCmd", "$QOR1255", QKeySequence(QStringLiteral("Ctrl+Return")) },
                { "mmChkSyn", "$QOR0809", QKeySequence(QStringLiteral("F9")) }, { "mmGenerateTxt", "$QOR1256", {} } } },
        { "mmHlp", "$QOR1041", { { "mmAbout", "$QOR0529", {} } } },
        { "pmSynmemo", "",
            { { "pmCopy", "$QOR0359", QKeySequence(QStringLiteral("Ctrl+C")) }, { "pmCut", "$QOR1264", {} },
                { "pmPaste", "$QOR1265", QKeySequence(QStringLiteral("Ctrl+V")) }, { "N1", "", {} },
                { "pmSelectALL", "$QOR0173", QKeySequence(QStringLiteral("Ctrl+A")) } } },
    };
    auto* bar = w.findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
    QVERIFY(bar);
    for (const auto& m : menus) {
        auto* menu = w.findChild<QMenu*>(QLatin1String(m.menu));
        QVERIFY2(menu, m.menu);
        QCOMPARE(menu->title(), tr(m.key));
        const QList<QAction*> actions = menu->actions();
        // Stops the test when the counts differ, so the index below stays within both lists.
        QCOMPARE(actions.size(), m.items.size());
        for (int i = 0; i < actions.size(); ++i) {
            const auto& [name, key, shortcut] = m.items[i];
            // Compared by position, so moving an entry within its menu fails as well.
            QCOMPARE(actions[i]->objectName(), QLatin1String(name));
            QCOMPARE(actions[i]->text(), tr(key));
            QCOMPARE(actions[i]->shortcut(), shortcut);
        }
    }
    // No key is left untranslated anywhere in the window.
    for (QWidget* child : w.findChildren<QWidget*>()) {
        // A key left in the text means that its translation was not found. The object name is
        // printed to identify the widget.
        QVERIFY2(!child->toolTip().contains(QStringLiteral("$QOR")), qPrintable(child->objectName()));
        // Captions are checked on buttons of every kind, since they share this base class; other
        // widgets are checked only for their tooltips.
        if (auto* b = qobject_cast<QAbstractButton*>(child))
            QVERIFY2(!b->text().contains(QStringLiteral("$QOR")), qPrintable(child->objectName()));
    }
}
