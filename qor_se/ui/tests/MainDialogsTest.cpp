// The main window's dialog commands, driven through the real window: a
// temporary data folder with the built language files and catalogue, and
// profiles and templates of the test's own.
#include "qor_se/i18n/TTranslate.h"
#include "qor_se/ui/EditorDialogs.h"
#include "qor_se/ui/LocalizedMessageDlg.h"
#include "qor_se/ui/TAboutDLG.h"
#include "qor_se/ui/TMain.h"
#include "qor_se/ui/TScriptWizard.h"
#include "qor_se/ui/TSelectTemplateDLG.h"
#include "qor_se/ui/TTextWizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Runs act on the next modal dialog once it is shown (the command blocks in exec()).
void WhenModal(std::function<void(QWidget*)> act)
{
    // The function is held by a shared pointer because the timer shots run after WhenModal has
    // returned.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll] {
        if (QWidget* modal = QApplication::activeModalWidget())
            act(modal);
        else
            QTimer::singleShot(10, *poll);
    };
    // Must be armed before the command that opens the dialog. The command blocks, and this timer
    // then fires inside the dialog's own event loop; until a modal widget exists it tries again
    // every 10 ms.
    QTimer::singleShot(0, *poll);
}

void Click(QWidget* dialog, const char* button)
{
    // The name is the button's object name, and a button with that name must exist in the dialog.
    dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    // Creates missing parent folders, so callers can write into Template or Profile without
    // preparing them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

} // namespace

class MainDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test function, so each one gets its own
    // folder and window.
    void init();
    void cleanup();

    void scriptWizardReplacesScriptAndKeepsState();
    void templateStartsNewScript();
    void newScriptForgetsTheFileBefore_data();
    void newScriptForgetsTheFileBefore();
    void textWizardGetsWholeScript();
    void aboutIsMadeForEachShowing();
    void fileTypeWithoutMessages();

private:
    // The window as started with `arguments` before LANG=EN.
    void startMain(const QStringList& arguments = {});

    // Declared before the window so that, with members destroyed in reverse order, the folder
    // outlives it. cleanup follows the same order explicitly.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TMain> m_main;
    // Number of message boxes requested since init, counted by the hook.
    int m_messages = 0;
};

void MainDialogsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString data = m_dir->filePath(QStringLiteral("data"));
    const QDir built(QStringLiteral(QORSE_BUILD_DATA "/Base"));
    QDir().mkpath(data + QStringLiteral("/Base"));
    for (const QString& name : built.entryList({ QStringLiteral("*.qor") }, QDir::Files))
        QFile::copy(built.filePath(name), data + QStringLiteral("/Base/") + name);
    WriteFile(data + "/Template/t.txt", "Skeleton\r\nbegin\r\n | \r\nend.\r\n");
    WriteFile(data + "/Profile/p.prf", "Answer\r\n[code]$Script$[/code]\r\n");

    m_messages = 0;
    SetMessageDlgHook([this](const QString&, MsgDlgType, MsgDlgButtons) {
        ++m_messages;
        return MsgDlgBtn::No;
    });
    startMain();
}

void MainDialogsTest::startMain(const QStringList& arguments)
{
    m_main.reset();
    TMainSetup setup;
    setup.arguments = arguments + QStringList { QStringLiteral("LANG=EN") };
    setup.programPath = m_dir->filePath(QStringLiteral("qor_se"));
    setup.dataFolder = m_dir->filePath(QStringLiteral("data"));
    m_main = std::make_unique<TMain>(setup);
    EditorDialogs::Create(*m_main);
}

void MainDialogsTest::cleanup()
{
    // The window goes first, while the hook and the data folder it was set up with still exist.
    m_main.reset();
    SetMessageDlgHook({});
    m_dir.reset();
}

void MainDialogsTest::scriptWizardReplacesScriptAndKeepsState()
{
    m_main->setScriptText(QStringLiteral("old text"));
    m_main->SetLastSaveName(QStringLiteral("/tmp/old.qor"));
    // The address is kept to show at the end that both showings used the same wizard object.
    TScriptWizard* created = &EditorDialogs::ScriptWizard(*m_main);

    WhenModal([](QWidget* w) {
        // click() acts like the user and emits the clicked signal, which setChecked() does not.
        w->findChild<QCheckBox*>(QStringLiteral("cbClearHosts"))->click();
        w->findChild<QCheckBox*>(QStringLiteral("cbAddCmt"))->setChecked(false);
        Click(w, "BitBtn1");
    });
    m_main->mbScriptWizardClick();
    QCOMPARE(m_main->scriptText(), QStringLiteral("begin\r\n ClearHostsFile;\r\nend."));
    // The wizard's result counts as a new script, so the old file name must be forgotten.
    QCOMPARE(m_main->LastSaveName(), QString());

    // Reopened as it was left; Cancel leaves the script alone.
    m_main->setScriptText(QStringLiteral("kept"));
    // Capturing locals by reference works because the action runs inside the click call below,
    // before this function returns.
    bool stillTicked = false;
    WhenModal([&](QWidget* w) {
        stillTicked = w->findChild<QCheckBox*>(QStringLiteral("cbClearHosts"))->isChecked();
        Click(w, "BitBtn2");
    });
    m_main->mbScriptWizardClick();
    QVERIFY(stillTicked);
    QCOMPARE(m_main->scriptText(), QStringLiteral("kept"));
    QCOMPARE(&EditorDialogs::ScriptWizard(*m_main), created);
}

void MainDialogsTest::templateStartsNewScript()
{
    m_main->setScriptText(QStringLiteral("old text"));
    // BitBtn2 cancels, and the script must stay as it was.
    WhenModal([](QWidget* w) { Click(w, "BitBtn2"); });
    m_main->mmFromTemplateClick();
    QCOMPARE(m_main->scriptText(), QStringLiteral("old text"));

    m_main->SetLastSaveName(QStringLiteral("/tmp/old.qor"));
    WhenModal([](QWidget* w) { Click(w, "BitBtn1"); });
    m_main->mmFromTemplateClick();
    // From the template " | " the bar becomes a blank, giving three blanks on the middle line. The
    // title line and the final line break are dropped.
    QCOMPARE(m_main->scriptText(), QStringLiteral("begin\r\n   \r\nend."));
    QCOMPARE(m_main->LastSaveName(), QString());
}

void MainDialogsTest::newScriptForgetsTheFileBefore_data()
{
    QTest::addColumn<bool>("wizard");
    QTest::newRow("script wizard") << true;
    QTest::newRow("from template") << false;
}

// Started with a UTF-8 file with a byte-order mark, then a new script from the
// wizard or a template: it is saved in the ANSI code page, under a name of its
// own, and the save dialog does not offer the start-up file.
void MainDialogsTest::newScriptForgetsTheFileBefore()
{
    QFETCH(bool, wizard);
    const QString start = m_dir->filePath(QStringLiteral("start.qor"));
    const QByteArray startBytes = "\xEF\xBB\xBF// \xD0\x9F\r\nbegin\r\nend.\r\n";
    WriteFile(start, startBytes);
    startMain({ start });
    auto* encoding = m_main->findChild<QLabel*>(QStringLiteral("StatusBar1Panel2"));
    QCOMPARE(m_main->ScriptEncoding(), TextFile::Encoding::Utf8Bom);
    QCOMPARE(encoding->text(), QStringLiteral("UTF-8 BOM"));

    const QString loaded = m_main->scriptText();
    WhenModal([](QWidget* w) { Click(w, "BitBtn1"); });
    if (wizard)
        m_main->mbScriptWizardClick();
    else
        m_main->mmFromTemplateClick();
    QVERIFY(m_main->scriptText() != loaded);
    QCOMPARE(m_main->ScriptEncoding(), TextFile::Encoding::Ansi);
    QVERIFY2(encoding->text() == QStringLiteral("1251") || encoding->text() == QStringLiteral("866"),
        qPrintable(encoding->text()));

    const QString target = m_dir->filePath(QStringLiteral("new.qor"));
    QStringList offered;
    WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        QVERIFY(dialog);
        offered = dialog->selectedFiles();
        dialog->selectFile(target);
        static_cast<QDialog*>(dialog)->accept(); // the file dialog's own accept is protected
    });
    m_main->mmSaveClick();
    QVERIFY2(!offered.contains(start), qPrintable(offered.join(QLatin1Char(' '))));
    QCOMPARE(m_main->LastSaveName(), target);
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), m_main->scriptText().toLatin1()); // no byte-order mark
    QFile original(start);
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), startBytes);
    QCOMPARE(m_messages, 0);
}

void MainDialogsTest::textWizardGetsWholeScript()
{
    m_main->setScriptText(QStringLiteral("begin\r\n ClearQuarantine;\r\nend.\r\n"));
    QString shown;
    WhenModal([&](QWidget* w) {
        shown = w->findChild<QPlainTextEdit*>(QStringLiteral("mmRes"))->toPlainText();
        Click(w, "BitBtn2");
    });
    m_main->mbGenerateTxtClick();
    // The script replaces $Script$ without its last line break. The text box returns plain \n,
    // unlike the \r\n of the script itself.
    QCOMPARE(shown, QStringLiteral("[code]begin\n ClearQuarantine;\nend.[/code]\n"));
    QCOMPARE(m_main->scriptText(), QStringLiteral("begin\r\n ClearQuarantine;\r\nend.\r\n"));
}

void MainDialogsTest::aboutIsMadeForEachShowing()
{
    // Only the number of showings is compared at the end. Two dialogs made one after the other may
    // get the same address, so comparing pointers would prove nothing.
    QList<QWidget*> seen;
    for (int i = 0; i < 2; ++i) {
        WhenModal([&](QWidget* w) {
            seen << w;
            QVERIFY(qobject_cast<TAboutDLG*>(w));
            Click(w, "BitBtn1");
        });
        m_main->mmAboutClick();
        // No dialog is left under the window after closing, so it was destroyed and not just
        // hidden.
        QVERIFY(!m_main->findChild<TAboutDLG*>());
    }
    QCOMPARE(seen.size(), 2);
}

void MainDialogsTest::fileTypeWithoutMessages()
{
    QTemporaryDir home;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString entry = home.filePath(QStringLiteral("applications/qor_se.desktop"));
    m_main->mmAddRegClick();
    // Results are collected in locals because a failing QVERIFY returns at once and would leave
    // XDG_DATA_HOME pointing at the temporary folder.
    const bool registered = QFile::exists(entry);
    QFile f(entry);
    f.open(QIODevice::ReadOnly);
    // Read before the removal below deletes the file.
    const QByteArray text = f.readAll();
    m_main->mmDelRegClick();
    // The second removal finds nothing registered and must be just as silent.
    m_main->mmDelRegClick();
    const bool removed = !QFile::exists(entry);
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
    QVERIFY(registered);
    QVERIFY(text.contains("Name=QOR Script Editor\n"));
    // The path is the programPath that init gave to the window.
    QVERIFY(text.contains("Exec=\"" + m_dir->filePath(QStringLiteral("qor_se")).toUtf8() + "\" %f\n"));
    QVERIFY(removed);
    QCOMPARE(m_messages, 0);
}

QTEST_MAIN(MainDialogsTest)
#include "MainDialogsTest.moc"
