#include "qorparse/ui/TForm1.h"
#include "qorparse/session/AnalysisSession.h"
#include "qorparse/ui/FontFallback.h"
#include "qorparse/ui/TForm2.h"
#include "qorparse/ui/tests/MessageBoxWatcher.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <memory>

namespace {

// Captions are Russian, so they are decoded as UTF-8; QLatin1String, used here for plain ASCII
// object names, would garble them.
QString u(const char* t)
{
    return QString::fromUtf8(t);
}

// Copies files only: a folder is created when a file inside it needs it, so empty folders do not
// appear in the copy. Stops at the first file that cannot be copied, leaving what was already
// written. A source without files counts as success.
bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The path relative to the source root keeps the layout: from/Samples/infected.xml becomes
        // to/Samples/infected.xml.
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        // QFile::copy does not create missing folders, so the parent has to exist first. It also
        // refuses to overwrite, so the target tree must start without these files.
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

// Reads a text file into the shape paneLines() gives, so the two can be compared directly. A file
// that cannot be opened becomes one marker line with its path, which makes the failed comparison
// say what was missing.
QStringList fileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return { QStringLiteral("<missing ") + path + QLatin1Char('>') };
    QString text = QString::fromUtf8(f.readAll());
    // Only one final line feed is dropped, as it ends the last line and does not start another:
    // "a\nb\n" gives two lines, while "a\n\n" still gives "a" and an empty line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // Splitting an empty string would give a list with one empty entry; an empty file has to
    // compare equal to an empty pane.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// A trailing line break is kept here as a last empty entry, unlike in fileLines(), so an extra
// blank line at the end of a pane shows up as a difference.
QStringList paneLines(const QTextEdit* pane)
{
    const QString text = pane->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Records what the window asks the desktop to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by its name through the meta-object system, so it must stay a
    // slot taking one QUrl, and its name must match the string given to setUrlHandler in init().
    void open(const QUrl& url) { urls.append(url); }
};

} // namespace

// QTest finds the tests through the meta-object: each private slot is a test, except init() and
// cleanup(), which run around every test and every data row, and the slot ending in _data, which
// supplies rows to its namesake.
class TForm1Test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsCaptionsAndShortcuts();
    void statusBarAndOpenDialog();
    void droppedReportAnalysedAsTheCommandLineDoes();
    void analyseWithoutReportShowsTheLoadMessage();
    void droppedFolderAndForeignFileLeaveTheWindowUsable();
    void insertReplacesSelection();
    void formattedFileCommand_data();
    void formattedFileCommand();
    void ctrlFDependsOnThePane();
    void deleteStringAndCopyScript();
    void logToggleTwice();
    void dayCountGreyedWithItsBox();
    void saveLog();
    void userScriptsHelpAndTemplates();
    void commandLineFilesLoadWhenFirstShown();
    void formResizeHalvesTheScriptPane();
    void fontsFallBackToFamiliesPresent();
    void largeReportKeepsTheWindowResponsive();

private:
    // Searches the whole widget tree below the form for both type and object name. A miss returns
    // null after a warning with the name, so a renamed control can be recognised in the test
    // output.
    template <typename T> T* child(const char* name)
    {
        T* w = form->findChild<T*>(QLatin1String(name));
        if (!w)
            qWarning("no child %s", name);
        return w;
    }
    QTextEdit* pane(const char* name) { return child<QTextEdit>(name); }
    void dropFiles(const QStringList& paths);
    void analyse();

    // Held by pointer so that every test gets a new folder; destroying the object deletes the
    // folder with everything the test wrote there.
    std::unique_ptr<QTemporaryDir> dir;
    QString appDir;
    // Works on files below dir, so it is destroyed before dir in cleanup().
    std::unique_ptr<TForm1> form;
    // Shared by all tests, so init() has to empty it; it outlives each handler registration made
    // there.
    OpenedUrls opened;
};

// The order matters: data folder, extra script and URL handler are in place before the window is
// built, so it starts with all of them present.
void TForm1Test::init()
{
    dir = std::make_unique<QTemporaryDir>();
    appDir = dir->path() + QStringLiteral("/app");
    QVERIFY(copyTree(QStringLiteral(QORPARSE_DATA_DIR), appDir));
    // A script name with an ampersand, which Qt menus would read as a mnemonic mark;
    // userScriptsHelpAndTemplates() checks both its caption and the path that is opened.
    QFile amp(appDir + QStringLiteral("/Script/Tom & Jerry.txt"));
    QVERIFY(amp.open(QIODevice::WriteOnly));
    amp.write("begin\nend.\n");
    amp.close();
    // Routes file URLs to the recorder, so no outside program starts during the tests.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    opened.urls.clear();
    form = std::make_unique<TForm1>(appDir);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    // Shortcuts and keyboard focus work only in the active window, so the key tests depend on this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

// Undoes init() in reverse: the window goes first, while its folder still exists, and the
// process-wide URL handler is removed so it does not leak into the next test.
void TForm1Test::cleanup()
{
    form.reset();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    dir.reset();
}

// Sends the events straight to the form instead of moving a real pointer. A failed QVERIFY in here
// returns from this helper only; the calling test is marked as failed but goes on.
void TForm1Test::dropFiles(const QStringList& paths)
{
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls.append(QUrl::fromLocalFile(p));
    mime->setUrls(urls);
    const QPointF at(form->width() / 2, form->height() / 2);
    // A drop is only delivered to a target that accepted the drag enter, so this event comes
    // first. Qt creates both events as ignored, so isAccepted() shows that the window really took
    // them.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    QVERIFY(drop.isAccepted());
    // Lets work started by the drop begin. Callers that need the files loaded still have to poll
    // the session or the status bar.
    QTest::qWait(50);
    // The events hold only a pointer to the mime data, so it may go only after both have been
    // handled.
    delete mime;
}

// Clicks the button and waits up to a minute for the run to end, so callers can read the panes
// straight afterwards.
void TForm1Test::analyse()
{
    auto* button = child<QPushButton>("Button1");
    QTest::mouseClick(button, Qt::LeftButton);
    // Until the run ends the window leaves its commands alone.
    if (form->IsRunning()) {
        // Checked only while a run is on: without a report none may start, and a short one may
        // already be over, with the button enabled again.
        QVERIFY(!button->isEnabled());
        QVERIFY(!form->menuBar()->isEnabled());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!form->IsRunning(), 60000);
    QVERIFY(button->isEnabled());
}

void TForm1Test::controlsCaptionsAndShortcuts()
{
    QCOMPARE(form->windowTitle(), u("Парсер QOR 2.74 [9.12.2014]"));
    QCOMPARE(form->font().pointSize(), 8);

    const std::pair<const char*, const char*> buttons[] = { { "Button1", "Анализировать" },
        { "Button2", "Копировать скрипт" }, { "Button3", "Выход" }, { "Button4", "Показать лог анализа" } };
    for (const auto& [name, caption] : buttons)
        QCOMPARE(child<QPushButton>(name)->text(), u(caption));
    QVERIFY(!child<QPushButton>("Button4")->isEnabled());

    const std::tuple<const char*, const char*, bool> boxes[]
        = { { "CheckBox1", "Поиск служб и драйверов в Temp", true }, { "CheckBox2", "Использовать поиск по MD5", true },
              { "CheckBox3", "Поиск файлов созданых за =", true },
              { "CheckBox4", "Проверка MD5 на VirusTotal =", false } };
    for (const auto& [name, caption, ticked] : boxes) {
        QCOMPARE(child<QCheckBox>(name)->text(), u(caption));
        QCOMPARE(child<QCheckBox>(name)->isChecked(), ticked);
    }
    // isHidden() tells that the widget itself was hidden, whatever the state of its parents, so it
    // does not depend on the window being on screen.
    QVERIFY(child<QCheckBox>("CheckBox4")->isHidden() && !child<QCheckBox>("CheckBox4")->isEnabled());
    QVERIFY(child<QComboBox>("ComboBox3")->isHidden() && !child<QComboBox>("ComboBox3")->isEnabled());
    QCOMPARE(child<QLabel>("Label1")->text(), u("Количество контрольных PID ="));
    QCOMPARE(child<QLabel>("Label2")->text(), u("Дней"));

    auto items = [](QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l.append(c->itemText(i));
        return l;
    };
    // Builds "1" to "20"; with the extra "1000" the list holds 21 entries, fewer than the 40
    // visible rows asked for below, so it opens without scrolling.
    QStringList upTo20;
    for (int i = 1; i <= 20; ++i)
        upTo20.append(QString::number(i));
    QCOMPARE(items(child<QComboBox>("ComboBox1")), QStringList({ "30", "60", "90" }));
    QCOMPARE(child<QComboBox>("ComboBox1")->currentText(), QStringLiteral("30"));
    QCOMPARE(items(child<QComboBox>("ComboBox2")), upTo20 + QStringList { "1000" });
    QCOMPARE(child<QComboBox>("ComboBox2")->currentText(), QStringLiteral("3"));
    QCOMPARE(child<QComboBox>("ComboBox2")->maxVisibleItems(), 40);
    QCOMPARE(child<QComboBox>("ComboBox3")->currentText(), QStringLiteral("10"));
    for (const char* c : { "ComboBox1", "ComboBox2" })
        QVERIFY(!child<QComboBox>(c)->isEditable());

    for (const char* p : { "RichEdit1", "RichEdit2", "RichEdit3" }) {
        QCOMPARE(pane(p)->font().pointSize(), 8);
        QCOMPARE(pane(p)->lineWrapMode(), QTextEdit::NoWrap);
        QCOMPARE(pane(p)->palette().color(QPalette::Base), QColor(0xc0, 0xc0, 0xc0));
    }
    // The log pane starts hidden; logToggleTwice() covers how Button4 swaps it with RichEdit3.
    QVERIFY(pane("RichEdit2")->isHidden());
    QVERIFY(form->findChild<QWidget*>(QStringLiteral("Splitter1")));

    // Main menu: the top level in order, the user scripts as the fifth item.
    QStringList top;
    for (QAction* a : form->menuBar()->actions())
        top.append(a->text());
    QCOMPARE(top,
        QStringList({ u("Файл"), u("Меню Консультанта"), u("Шаблоны ответов"), u("Менеджер баз"),
            u("Пользовательские скрипты"), u("О программе"), u("Справка") }));
    // Separators become "-", so one list comparison covers captions, order and grouping. actions()
    // also returns invisible items, which is why the hidden second item of the bases menu still
    // appears in its list.
    auto captions = [](QMenu* m) {
        QStringList l;
        for (QAction* a : m->actions())
            l.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        return l;
    };
    QCOMPARE(captions(form->menuBar()->actions()[0]->menu()), QStringList({ u("Загрузить логи"), "-", u("Выход") }));
    QMenu* bases = form->menuBar()->actions()[3]->menu();
    QCOMPARE(captions(bases), QStringList({ u("Упорядочить базы..."), u("Обновить базы...") }));
    QVERIFY(!bases->actions()[1]->isVisible());

    // The insert commands: main menu caption, context menu caption and shortcut, group.
    struct Insert {
        // Object name of the main menu action. The context menu action is found by caption alone,
        // because the test does not rely on its name.
        const char* name;
        // Caption of the submenu holding the command, in both menus; empty when it sits directly
        // in the consultant menu.
        const char* group;
        // Compared with the mnemonic ampersand included. Its place can differ between the two
        // menus, as in "Del&CLSID()" here and "DelC&LSID()" in the popup.
        const char* menu;
        const char* popup;
        // Key expected on the context menu action only.
        const char* key;
    };
    const Insert inserts[] = {
        { "TerminateProcessByName1", "", "Вставить - &TerminateProcessByName()", "Вставить - &TerminateProcessByName()",
            "Ctrl+P" },
        { "DelBHO1", "", "Вставить - Del&BHO()", "Вставить - Del&BHO()", "Ctrl+B" },
        { "DelCLSID1", "", "Вставить - Del&CLSID()", "Вставить - DelC&LSID()", "Ctrl+L" },
        { "ExecuteRepair1", "", "Вставить - &ExecuteRepair()", "Вставить - Execute&Repair()", "Ctrl+R" },
        { "N11", "Работа с реестром", "Удаление ключа реестра RegKeyDel()", "Удаление ключа реестра RegKeyDel()",
            "Ctrl+K" },
        { "RegKeyParamDel1", "Работа с реестром", "Удаление параметра из ключа реестра RegKeyParamDel()",
            "Удаление параметра из ключа реестра RegKeyParamDel()", "Ctrl+E" },
        { "QuarantineFileDeleteFile1", "Работа с файлами и папками", "Вставить \"пару\" - QuarantineFile &и DeleteFile",
            "Вставить \"пару\" - QuarantineFile &и DeleteFile", "Ctrl+T" },
        { "QuarantineFile1", "Работа с файлами и папками", "Вставить - &QuarantineFile()",
            "Вставить - &QuarantineFile()", "Ctrl+Q" },
        { "DeleteFile1", "Работа с файлами и папками", "Вставить - Delete&File()", "Вставить - &DeleteFile()",
            "Ctrl+F" },
        { "QuarantineFileF1", "Работа с файлами и папками", "Вставить - QuarantineFileF()",
            "Вставить - QuarantineFileF()", "Ctrl+W" },
        { "DeleteFileMask1", "Работа с файлами и папками", "Вставить - DeleteFile&Mask()",
            "Вставить - DeleteFile&Mask()", "Ctrl+M" },
        { "DeleteDirectory1", "Работа с файлами и папками", "Вставить - Delete&Directory()",
            "Вставить - Delete&Directory()", "Ctrl+D" },
        { "QuqrantinFDelFileMaskDelFolder", "Работа с файлами и папками", "Карантин и удаление файлов и папки",
            "Карантин и удаление папки", "Ctrl+Del" },
    };
    QMenu* consultant = form->menuBar()->actions()[1]->menu();
    auto* popup1 = child<QMenu>("PopupMenu1");
    // Found by caption instead of position, so items added to the context menu do not shift it.
    QMenu* popupInserts = nullptr;
    for (QAction* a : popup1->actions())
        if (a->menu() && a->text() == u("Меню Консультанта"))
            popupInserts = a->menu();
    QVERIFY(popupInserts);
    // Searches one level: the root itself for an empty group, otherwise the submenu with that
    // caption. An unknown group or caption gives null, which the caller reports with the command's
    // name.
    auto findIn = [](QMenu* root, const QString& group, const QString& text) -> QAction* {
        QMenu* m = root;
        if (!group.isEmpty()) {
            m = nullptr;
            for (QAction* a : root->actions())
                if (a->menu() && a->text() == group)
                    m = a->menu();
        }
        if (!m)
            return nullptr;
        for (QAction* a : m->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    for (const Insert& i : inserts) {
        QAction* main = findIn(consultant, u(i.group), u(i.menu));
        QAction* pop = findIn(popupInserts, u(i.group), u(i.popup));
        QVERIFY2(main && pop, i.name);
        QCOMPARE(main->objectName(), QLatin1String(i.name));
        // If both actions carried the same key in overlapping contexts, Qt would treat it as
        // ambiguous and trigger neither. Keeping keys off the main menu also lets Ctrl+F mean
        // different things in different panes.
        QVERIFY(main->shortcut().isEmpty());
        QCOMPARE(pop->shortcut(), QKeySequence(QLatin1String(i.key)));
    }

    // Context menus: captions and shortcuts in order.
    auto withKeys = [](QMenu* m) {
        QStringList l;
        for (QAction* a : m->actions()) {
            if (a->isSeparator())
                l.append(QStringLiteral("-"));
            else
                l.append(a->text() + QLatin1Char('|') + a->shortcut().toString(QKeySequence::PortableText));
        }
        return l;
    };
    // Items other features add come after these.
    QCOMPARE(withKeys(popup1).mid(0, 11),
        QStringList({ u("Отменить|Ctrl+Z"), "-", u("Удалить строку|Ctrl+Y"), u("Вырезать|Ctrl+X"),
            u("Копировать|Ctrl+C"), u("Вставить|Ctrl+V"), u("Очистить|Shift+Del"), "-", u("Выделить всё|Ctrl+A"), "-",
            u("Меню Консультанта|") }));
    QCOMPARE(withKeys(child<QMenu>("PopupMenu2")),
        QStringList({ u("Оформить файл командами|Ctrl+F"), "-", u("Отменить|Ctrl+Z"), "-", u("Вырезать|Ctrl+X"),
            u("Копировать|Ctrl+C"), u("Вставить|Ctrl+V"), u("Очистить|Shift+Del"), "-", u("Выделить всё|Ctrl+A") }));
    QCOMPARE(withKeys(child<QMenu>("PopupMenu3")), QStringList({ u("Копировать|"), u("Сохранить в лог [Log.txt]|") }));
}

void TForm1Test::statusBarAndOpenDialog()
{
    const char* captions[] = { "HTM", "XML", "Учётная запись", "Тип и версия QOR", "Время анализа",
        "Вер. Windows, Service Pack, x86\\x64", "Malware: ", "Hash: ", "Service: " };
    // The bound has to match the length of captions, and the index doubles as the number in the
    // panel's object name.
    for (int i = 0; i < 9; ++i) {
        auto* panel = form->statusBar()->findChild<QLabel*>(QStringLiteral("StatusBar1Panel%1").arg(i));
        QVERIFY(panel);
        // Looks for the caption inside the text, since a panel can carry more than that, such as
        // the colour code checked below.
        QVERIFY2(panel->text().contains(u(captions[i])), qPrintable(panel->text()));
    }
    // Bases loaded at start-up are counted; both indicators start black.
    QVERIFY(form->findChild<QLabel*>(QStringLiteral("StatusBar1Panel0"))->text().contains(QStringLiteral("#000000")));

    auto* dialog = child<QFileDialog>("OpenDialog1");
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
    QCOMPARE(dialog->nameFilters(),
        QStringList({ QStringLiteral("Logs QOR (xml, htm) (*.htm *.xml)"), QStringLiteral("Logs QOR (zip) (*.zip)") }));
    QCOMPARE(child<QProgressBar>("ProgressBar1")->height(), 3);
}

void TForm1Test::droppedReportAnalysedAsTheCommandLineDoes()
{
    const QString xml = appDir + QStringLiteral("/Samples/infected.xml");
    const QString htm = appDir + QStringLiteral("/Samples/infected.htm");
    dropFiles({ xml, htm });
    // Both flags are polled because loading may still be going on when dropFiles() returns. The
    // two indicators must then have turned from black to red.
    QTRY_VERIFY(form->Session().XmlLoaded && form->Session().HtmLoaded);
    QVERIFY(form->findChild<QLabel*>(QStringLiteral("StatusBar1Panel0"))->text().contains(QStringLiteral("#ff0000")));
    QVERIFY(form->findChild<QLabel*>(QStringLiteral("StatusBar1Panel1"))->text().contains(QStringLiteral("#ff0000")));

    // Created before the run so that a box shown at any time during it is recorded; a good report
    // must produce none.
    MessageBoxWatcher watcher;
    // The bar moves while the passes run on their own thread.
    QList<int> positions;
    connect(child<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged, this,
        [&positions](int v) { positions.append(v); });
    analyse();
    QVERIFY(watcher.boxes.isEmpty());
    // More than two values are required, so a bar that only jumps from start to end does not pass.
    QVERIFY2(positions.size() > 2, qPrintable(QString::number(positions.size())));
    QVERIFY(child<QPushButton>("Button4")->isEnabled());
    QVERIFY(form->findChild<QLabel*>(QStringLiteral("StatusBar1Panel4"))->text().startsWith(u("Время: ")));
    QCOMPARE(form->findChild<QLabel*>(QStringLiteral("StatusBar1Panel2"))->text(), u("Администратор"));

    // The reference run uses the same application folder and the same two reports as the window.
    // Its output goes beside that folder, not into it, so the data both sides read stays as it
    // was.
    QProcess cli;
    const QString out = dir->path() + QStringLiteral("/cli-");
    cli.start(QStringLiteral(QORPARSE_CLI),
        { QStringLiteral("--app-dir"), appDir, QStringLiteral("--script"), out + QStringLiteral("script"),
            QStringLiteral("--findings"), out + QStringLiteral("findings"), QStringLiteral("--log"),
            out + QStringLiteral("log"), xml, htm });
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 0);
    const QStringList script = fileLines(out + QStringLiteral("script"));
    // Guards the comparisons below: two empty results would also be equal.
    QVERIFY(script.size() > 5);
    QCOMPARE(paneLines(pane("RichEdit1")), script);
    QCOMPARE(paneLines(pane("RichEdit3")), fileLines(out + QStringLiteral("findings")));
    QCOMPARE(paneLines(pane("RichEdit2")), fileLines(out + QStringLiteral("log")));

    // The findings keep the colours the engine gave them.
    const QList<FindingLine>& findings = form->Session().Panes.findings;
    // Walks findings and text blocks in step, which requires that every finding is rendered as
    // exactly one block.
    QTextBlock block = pane("RichEdit3")->document()->firstBlock();
    int coloured = 0;
    for (const FindingLine& f : findings) {
        QVERIFY(block.isValid());
        // An empty line has no text fragment whose colour could be read, and a finding without a
        // colour has nothing to compare, so both are passed over; the block still advances.
        if (!f.color.isEmpty() && !f.text.isEmpty()) {
            QCOMPARE(block.begin().fragment().charFormat().foreground().color(), QColor(f.color));
            ++coloured;
        }
        block = block.next();
    }
    // Without at least one coloured finding the loop above would have checked no colour at all.
    QVERIFY(coloured > 0);

    // The consultant works on the rendered findings as on any text.
    QTextEdit* findingsPane = pane("RichEdit3");
    QTextCursor c = findingsPane->textCursor();
    c.movePosition(QTextCursor::Start);
    // The end of the block lies before the line break, so the selection holds the text of the
    // first line only.
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    const QString firstLine = c.selectedText();
    findingsPane->setTextCursor(c);
    findingsPane->setFocus();
    QTest::keyClick(findingsPane, Qt::Key_F, Qt::ControlModifier);
    // The block starts with QuarantineFile because this line does not end in ".exe"; otherwise a
    // TerminateProcessByName line would come first, as the first row of
    // formattedFileCommand_data() shows.
    QVERIFY(findingsPane->toPlainText().startsWith(QStringLiteral(" QuarantineFile('") + firstLine));
    // One Ctrl+Z must bring back the complete findings, so replacing the selection has to be a
    // single undo step.
    QTest::keyClick(findingsPane, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(paneLines(findingsPane), fileLines(out + QStringLiteral("findings")));

    if (qEnvironmentVariableIsSet("QORPARSE_SCREENSHOT")) {
        form->resize(1100, 700);
        QTest::qWait(100);
        QVERIFY(form->grab().save(qEnvironmentVariable("QORPARSE_SCREENSHOT")));
    }
}

void TForm1Test::analyseWithoutReportShowsTheLoadMessage()
{
    // Old text makes the last check meaningful: the script pane is expected to be emptied even
    // when there is nothing to analyse.
    pane("RichEdit1")->setPlainText(QStringLiteral("old script"));
    MessageBoxWatcher watcher;
    analyse();
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].caption, u("Внимание. Ошибка!"));
    QCOMPARE(watcher.boxes[0].text, u("Сначала загрузите логи"));
    QCOMPARE(watcher.boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(pane("RichEdit1")->toPlainText(), QString());
}

void TForm1Test::droppedFolderAndForeignFileLeaveTheWindowUsable()
{
    QFile other(dir->path() + QStringLiteral("/notes.doc"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    MessageBoxWatcher watcher;
    // One drop mixes a folder, a file of another type and a report path that does not exist.
    // dropFiles() expects even this drop to be accepted; the trouble is reported afterwards.
    dropFiles({ dir->path(), other.fileName(), dir->path() + QStringLiteral("/missing.xml") });
    QTest::qWait(100);
    QVERIFY(child<QPushButton>("Button1")->isEnabled());
    // A report that is not there is said so in a box, and the window goes on.
    QVERIFY(!watcher.boxes.isEmpty());
    // A valid report dropped next must still load, which shows that the earlier drop left no
    // blocking state behind.
    dropFiles({ appDir + QStringLiteral("/Samples/infected.xml") });
    QTRY_VERIFY(
        form->findChild<QLabel*>(QStringLiteral("StatusBar1Panel1"))->text().contains(QStringLiteral("#ff0000")));
}

void TForm1Test::insertReplacesSelection()
{
    QTextEdit* script = pane("RichEdit1");
    script->setPlainText(QStringLiteral("begin XX end."));
    QTextCursor c = script->textCursor();
    // Positions 6 to 8 cover "XX"; the blanks on either side stay and appear around the inserted
    // command.
    c.setPosition(6);
    c.setPosition(8, QTextCursor::KeepAnchor);
    script->setTextCursor(c);
    // From the main menu, with the focus elsewhere.
    pane("RichEdit3")->setFocus();
    child<QAction>("N11")->trigger();
    QCOMPARE(script->toPlainText(), QStringLiteral("begin \n RegKeyDel('', ''); end."));
    // The inserted text is 20 characters long, line feed included, so the caret must land at 26,
    // right behind the semicolon.
    QCOMPARE(script->textCursor().position(), 6 + int(QStringLiteral("\n RegKeyDel('', '');").size()));

    // From the context menu's shortcut in the pane: the same handler.
    script->setFocus();
    c = script->textCursor();
    c.setPosition(0);
    // Selects "begin" without the blank after it, which is why a blank remains between the
    // inserted block and the next line break.
    c.setPosition(5, QTextCursor::KeepAnchor);
    script->setTextCursor(c);
    // In a Qt text edit on Windows and Linux Ctrl+Del normally deletes to the end of the word;
    // here the insert command has to win.
    QTest::keyClick(script, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(script->toPlainText(),
        QStringLiteral("\n QuarantineFileF('', '*', true, '', 0, 0);\n DeleteFileMask('', '*', true);\n "
                       "DeleteDirectory(''); \n RegKeyDel('', ''); end."));
}

void TForm1Test::formattedFileCommand_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("block");
    // A lower-case exe extension adds the process line before the two file lines. Unlike the
    // inserts in the script pane, this block starts without a line feed and ends with one.
    QTest::newRow("exe") << "C:\\WINDOWS\\a b.exe"
                         << " TerminateProcessByName('C:\\WINDOWS\\a b.exe');\n QuarantineFile('C:\\WINDOWS\\a "
                            "b.exe', '');\n DeleteFile('C:\\WINDOWS\\a b.exe');\n";
    // The extension test is case-sensitive: "EXE" is not "exe", so no process line is expected.
    QTest::newRow("EXE in capitals") << "C:\\A.EXE"
                                     << " QuarantineFile('C:\\A.EXE', '');\n DeleteFile('C:\\A.EXE');\n";
    // What follows the last dot is "exe\run", not "exe", so a dot in a folder name does not make
    // the path a program.
    QTest::newRow("dot in a folder name") << "C:\\x.exe\\run"
                                          << " QuarantineFile('C:\\x.exe\\run', '');\n DeleteFile('C:\\x.exe\\run');\n";
    // An empty selection is no error: the same two lines are inserted at the caret with empty
    // quotes.
    QTest::newRow("nothing selected") << ""
                                      << " QuarantineFile('', '');\n DeleteFile('');\n";
}

void TForm1Test::formattedFileCommand()
{
    QFETCH(QString, selected);
    QFETCH(QString, block);
    QTextEdit* findings = pane("RichEdit3");
    // The fixed text on both sides shows that only the selection is replaced. "file: " is 6
    // characters long, so the selection starts at 6; for the 18 characters of the first row it
    // ends at 24.
    findings->setPlainText(QStringLiteral("file: ") + selected + QStringLiteral(" <<<"));
    QTextCursor c = findings->textCursor();
    c.setPosition(6);
    c.setPosition(6 + int(selected.size()), QTextCursor::KeepAnchor);
    findings->setTextCursor(c);
    findings->setFocus();
    QTest::keyClick(findings, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(findings->toPlainText(), QStringLiteral("file: ") + block + QStringLiteral(" <<<"));
}

void TForm1Test::ctrlFDependsOnThePane()
{
    QTextEdit* script = pane("RichEdit1");
    script->setPlainText(QStringLiteral("begin"));
    script->moveCursor(QTextCursor::End);
    script->setFocus();
    // In the script pane this key inserts DeleteFile at the caret, while in the findings pane the
    // same key builds the block from the selection.
    QTest::keyClick(script, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(script->toPlainText(), QStringLiteral("begin\n DeleteFile('');"));

    // A selection ending with a line break keeps the line feed inside the quotes;
    // the extension then ends in it too, so no process is terminated.
    QTextEdit* findings = pane("RichEdit3");
    findings->setPlainText(QStringLiteral("C:\\a.exe\nnext"));
    QTextCursor c = findings->textCursor();
    c.setPosition(0);
    // "C:\a.exe" takes positions 0 to 7 and the line break is at 8, so ending at 9 includes it.
    c.setPosition(9, QTextCursor::KeepAnchor);
    findings->setTextCursor(c);
    findings->setFocus();
    QTest::keyClick(findings, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(findings->toPlainText(),
        QStringLiteral(" QuarantineFile('C:\\a.exe\n', '');\n DeleteFile('C:\\a.exe\n');\nnext"));
    // Unchanged text here shows that the key pressed in the findings pane did not also reach the
    // script pane's command.
    QCOMPARE(script->toPlainText(), QStringLiteral("begin\n DeleteFile('');"));
}

void TForm1Test::deleteStringAndCopyScript()
{
    QTextEdit* script = pane("RichEdit1");
    script->setPlainText(QStringLiteral("one\ntwo\nthree"));
    QTextCursor c = script->textCursor();
    // Position 5 is inside "two", the second line; the caret need not be at a line start for the
    // whole line to go.
    c.setPosition(5);
    script->setTextCursor(c);
    script->setFocus();
    QTest::keyClick(script, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(script->toPlainText(), QStringLiteral("one\nthree"));
    script->moveCursor(QTextCursor::End);
    // The last line has no break after it, so the one before it must go instead: "one\nthree"
    // becomes "one" with no empty line left.
    child<QAction>("re1DeleteString")->trigger();
    QCOMPARE(script->toPlainText(), QStringLiteral("one"));

    QTest::mouseClick(child<QPushButton>("Button2"), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("one"));
    // Copying also leaves the whole script selected in the pane.
    QCOMPARE(script->textCursor().selectedText(), QStringLiteral("one"));

    // "Очистить" empties the pane whatever the selection; "Отменить" brings it back.
    script->setFocus();
    // Drops the selection left by the copy button, so the next key acts with nothing selected.
    // Shift+Del is commonly Cut, which would then change nothing; clearing must still empty the
    // pane.
    script->moveCursor(QTextCursor::End);
    QTest::keyClick(script, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(script->toPlainText(), QString());
    QTest::keyClick(script, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(script->toPlainText(), QStringLiteral("one"));
}

void TForm1Test::logToggleTwice()
{
    auto* button = child<QPushButton>("Button4");
    // The button is disabled until an analysis has run; enabling it by hand tests the toggle
    // without needing a report.
    button->setEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(pane("RichEdit2")->isVisible());
    QVERIFY(pane("RichEdit3")->isHidden());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(pane("RichEdit2")->isHidden());
    QVERIFY(pane("RichEdit3")->isVisible());
    QCOMPARE(button->text(), u("Показать лог анализа"));
}

void TForm1Test::dayCountGreyedWithItsBox()
{
    auto* box = child<QCheckBox>("CheckBox3");
    // The box starts ticked, so the first click clears it. The session flag and the enabled state
    // of both the count and its label must follow at once in each direction.
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    QVERIFY(!child<QComboBox>("ComboBox1")->isEnabled());
    QVERIFY(!child<QLabel>("Label2")->isEnabled());
    QVERIFY(!form->Session().SearchRecentFiles);
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(child<QComboBox>("ComboBox1")->isEnabled());
    QVERIFY(child<QLabel>("Label2")->isEnabled());
    QVERIFY(form->Session().SearchRecentFiles);

    QTest::mouseClick(child<QCheckBox>("CheckBox2"), Qt::LeftButton);
    QVERIFY(!form->Session().SearchMd5);
    QTest::mouseClick(child<QCheckBox>("CheckBox1"), Qt::LeftButton);
    QVERIFY(!form->Session().SearchTempServices);
    // The items are 30, 60 and 90, so index 2 must reach the session as the number 90, not as the
    // index.
    child<QComboBox>("ComboBox1")->setCurrentIndex(2);
    QCOMPARE(form->Session().DayCount, 90);
    // On a combo box that is not editable this selects the item with that text, so it relies on
    // "1000" being in the list.
    child<QComboBox>("ComboBox2")->setCurrentText(QStringLiteral("1000"));
    QCOMPARE(form->Session().PidControlCount, 1000);
}

void TForm1Test::saveLog()
{
    pane("RichEdit2")->setPlainText(u("[Heuristic] первая\n[PID Control] вторая"));
    child<QAction>("re2SaveLog")->trigger();
    QFile log(appDir + QStringLiteral("/Log.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The file is read without text translation, so the comparison covers the exact UTF-8 content,
    // with plain line feeds and no extra one at the end.
    QCOMPARE(QString::fromUtf8(log.readAll()), u("[Heuristic] первая\n[PID Control] вторая"));
    log.close();

    // A target that cannot be written: the error in a box, the pane keeps its text.
    QVERIFY(log.remove());
    // Turns Log.txt into a folder with something in it, which can neither be opened for writing
    // nor replaced by renaming a file over it.
    QVERIFY(QDir().mkpath(appDir + QStringLiteral("/Log.txt/blocked")));
    MessageBoxWatcher watcher;
    child<QAction>("re2SaveLog")->trigger();
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].icon, QMessageBox::Critical);
    QVERIFY(watcher.boxes[0].text.contains(QStringLiteral("Log.txt")));
    QCOMPARE(pane("RichEdit2")->toPlainText(), u("[Heuristic] первая\n[PID Control] вторая"));
}

void TForm1Test::userScriptsHelpAndTemplates()
{
    QMenu* scripts = form->menuBar()->actions()[4]->menu();
    QVERIFY(scripts);
    QStringList names;
    for (QAction* a : scripts->actions())
        names.append(a->text());
    // Ampersands are doubled so the caption shows the name as it is.
    QCOMPARE(names,
        QStringList({ "CleanMonitorProvider.txt", "DelServiceSFC.txt", "Service_ImagePath.txt", "Tom && Jerry.txt" }));
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(scripts->actions()[i]->shortcut(), QKeySequence(QStringLiteral("Ctrl+%1").arg(i)));

    QTest::keyClick(form.get(), Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(opened.urls.size(), 1);
    QCOMPARE(opened.urls[0], QUrl::fromLocalFile(appDir + QStringLiteral("/Script/Tom & Jerry.txt")));

    form->menuBar()->actions()[6]->trigger();
    form->menuBar()->actions()[6]->trigger();
    QCOMPARE(opened.urls.size(), 3);
    QCOMPARE(opened.urls[1], QUrl::fromLocalFile(appDir + QStringLiteral("/Help/readme.html")));
    QCOMPARE(opened.urls[2], opened.urls[1]);
    QVERIFY(QFileInfo::exists(appDir + QStringLiteral("/Help/readme.html")));

    // The templates window: shown without blocking, created once.
    form->menuBar()->actions()[2]->trigger();
    TForm2* templates = form->TemplatesWindow();
    QVERIFY(templates->isVisible());
    QVERIFY(!templates->isModal());
    form->menuBar()->actions()[2]->trigger();
    QCOMPARE(form->TemplatesWindow(), templates);

    // The about window: modal, and in the middle of the screen wherever the
    // main window stands (a dialog would otherwise centre over its parent).
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    form->resize(400, 300);
    for (const QPoint& corner : { available.topLeft(), available.bottomRight() - QPoint(399, 299) }) {
        form->move(corner);
        QTRY_COMPARE(form->pos(), corner);
        QString caption;
        QRect frame;
        QTimer::singleShot(0, this, [&] {
            QWidget* about = QApplication::activeModalWidget();
            QVERIFY(about);
            caption = about->windowTitle();
            frame = about->frameGeometry();
            about->close();
        });
        QCOMPARE(form->menuBar()->actions()[5]->text(), u("О программе"));
        form->menuBar()->actions()[5]->trigger();
        QCOMPARE(caption, u("О парсере"));
        QVERIFY2((frame.center() - available.center()).manhattanLength() <= 4,
            qPrintable(QStringLiteral("about window centred at %1,%2, screen at %3,%4")
                           .arg(frame.center().x())
                           .arg(frame.center().y())
                           .arg(available.center().x())
                           .arg(available.center().y())));
    }
}

void TForm1Test::commandLineFilesLoadWhenFirstShown()
{
    TForm1 second(
        appDir, { appDir + QStringLiteral("/Samples/infected.htm"), appDir + QStringLiteral("/Samples/infected.xml") });
    // Gives loading a chance to start too early; it must wait until the window is shown.
    QTest::qWait(50);
    QVERIFY(!second.Session().HtmLoaded);
    second.show();
    QTRY_VERIFY(second.Session().HtmLoaded && second.Session().XmlLoaded);
    QTRY_VERIFY(!second.IsRunning());
    // Shown again later: nothing is loaded twice.
    second.hide();
    // Taken before the second show as the reference: a repeated load could start a run or change
    // the number of findings.
    const int findings = int(second.Session().Panes.findings.size());
    second.show();
    QTest::qWait(50);
    QVERIFY(!second.IsRunning());
    QCOMPARE(int(second.Session().Panes.findings.size()), findings);
}

void TForm1Test::formResizeHalvesTheScriptPane()
{
    // An even and an odd width: 1000 gives 495, and 901 gives 445 because integer division drops
    // the half before 5 is subtracted.
    for (int width : { 1000, 901 }) {
        form->resize(width, 600);
        QTRY_COMPARE(form->width(), width);
        QCOMPARE(pane("RichEdit1")->width(), width / 2 - 5);
    }
}

void TForm1Test::fontsFallBackToFamiliesPresent()
{
    // The first list holds the wanted families in order, the second those present. Matching
    // ignores case, and the result uses the spelling of the present family; with no match it is an
    // empty string.
    QCOMPARE(
        FontFallback::Choose({ "Verdana", "DejaVu Sans" }, { "Arial", "dejavu sans" }), QStringLiteral("dejavu sans"));
    QCOMPARE(FontFallback::Choose({ "Verdana" }, { "Arial" }), QString());
    const QFont window = FontFallback::WindowFont();
    const QFont panes = FontFallback::PaneFont();
    QCOMPARE(window.pointSize(), 8);
    QCOMPARE(panes.pointSize(), 8);
    QVERIFY(QFontInfo(panes).fixedPitch());
    for (const QFont& f : { window, panes }) {
        // QFontInfo reports the family Qt really uses, which may differ from the one asked for, so
        // the Cyrillic check applies to what the user sees.
        const QString family = QFontInfo(f).family();
        QVERIFY2(QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic), qPrintable(family));
    }
}

// Opt-in: QORPARSE_LARGE_REPORT=DIR, a folder written by qorparse-gen. Prints
// how long the window's event loop was held at most during the run.
void TForm1Test::largeReportKeepsTheWindowResponsive()
{
    const QString big = qEnvironmentVariable("QORPARSE_LARGE_REPORT");
    if (big.isEmpty())
        QSKIP("QORPARSE_LARGE_REPORT not set");
    // The window from init() goes first, so only the one working on the large folder exists while
    // times are measured.
    form.reset();
    form = std::make_unique<TForm1>(big);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setInterval(5);
    // The ticker is due every 5 ms on the window's own thread. restart() returns the milliseconds
    // since the last tick and starts again, so an idle window shows about 5, while blocking it for
    // 200 ms shows at least 200.
    connect(&ticker, &QTimer::timeout, this, [&] { longestGap = qMax(longestGap, sinceTick.restart()); });
    QList<int> positions;
    // Connected before loading, so the number of updates printed at the end covers both the load
    // and the run.
    connect(child<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged, this,
        [&positions](int v) { positions.append(v); });

    QElapsedTimer load;
    load.start();
    sinceTick.start();
    ticker.start();
    form->ReadFiles({ big + QStringLiteral("/report.xml") });
    QTRY_VERIFY_WITH_TIMEOUT(!form->IsRunning(), 600000);
    const qint64 loadMs = load.elapsed();
    const qint64 loadGap = longestGap;
    // Starts the second measurement afresh; otherwise a long pause while loading would be reported
    // for the run as well.
    longestGap = 0;

    QElapsedTimer run;
    run.start();
    QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton);
    bool grabbed = false;
    // A loop of its own instead of QTRY, so that a picture can be taken in the middle of the run.
    // It gives up after ten minutes, and the check after it then fails.
    while (form->IsRunning() && run.elapsed() < 600000) {
        QTest::qWait(20);
        if (!grabbed && run.elapsed() > 1000 && qEnvironmentVariableIsSet("QORPARSE_SCREENSHOT")) {
            // Grabbing happens on the window's thread and holds up the ticker, so with
            // QORPARSE_SCREENSHOT set the longest gap can include the time spent here.
            form->grab().save(qEnvironmentVariable("QORPARSE_SCREENSHOT"));
            grabbed = true;
        }
    }
    ticker.stop();
    QVERIFY(!form->IsRunning());
    qInfo("load %lld ms (window held at most %lld ms); run and render %lld ms (window held at most %lld ms); "
          "%d bar updates",
        loadMs, loadGap, run.elapsed(), longestGap, int(positions.size()));
    QVERIFY(positions.size() > 2);
}

// The Q_OBJECT classes are defined in a source file and not in a header, so their generated
// meta-object code has to be included after them.
QTEST_MAIN(TForm1Test)
#include "TForm1Test.moc"
