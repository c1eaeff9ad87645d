/*
 * Works the base manager window over a Base folder that init() fills with three small files. A
 * test picks a base from the combo box, edits the left pane and clicks that base's button to sort
 * and save it. It then compares the left pane, the right pane that receives duplicates, the
 * counters in the status panels and the exact bytes on disk. Other tests replace or remove a file
 * under the open window to see what it keeps when loading or saving fails.
 */
#include "qorparse/ui/TForm3.h"
#include "qorparse/ui/tests/MessageBoxWatcher.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QString u(const char* t)
{
    return QString::fromUtf8(t);
}

} // namespace

class TForm3Test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithNothingChosen();
    void malwareSortedSavedAndCounted();
    void serviceSectionsFollowTheRadioButtons();
    void missingBaseLeavesTheWindowAlone();
    void stateKeptBetweenOpenings();
    void unwritableBaseShowsABoxAndKeepsThePane();
    void paneMenus();

private:
    template <typename T> T* child(const char* name) { return form->findChild<T*>(QLatin1String(name)); }
    void writeBase(const char* name, const QByteArray& text);
    QByteArray readBase(const char* name);
    void choose(int row);
    QStringList panels();

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TForm3> form;
};

void TForm3Test::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("Base")));
    // The paths are deliberately out of order, so that a load, which keeps the order, can be told
    // from a save, which sorts.
    writeBase("Malware.txt", "c:\\windows\\b.exe\r\nc:\\windows\\a.exe\r\n");
    writeBase("HashBase.txt", "D41D8CD98F00B204E9800998ECF8427E\r\n");
    // Two sections in one file: the radio buttons choose which of them the pane shows, and a save
    // must leave the other one as it was.
    writeBase("BlackService.txt",
        u("[Службы Файловых вирусов]\r\nvirus1\r\n\r\n[Обычные вредные службы]\r\nsvc1\r\n").toUtf8());
    // The form gets the parent of Base, with a trailing slash.
    form = std::make_unique<TForm3>(dir->path() + QLatin1Char('/'));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TForm3Test::cleanup()
{
    form.reset();
    dir.reset();
}

void TForm3Test::writeBase(const char* name, const QByteArray& text)
{
    QFile f(dir->path() + QStringLiteral("/Base/") + QLatin1String(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QByteArray TForm3Test::readBase(const char* name)
{
    QFile f(dir->path() + QStringLiteral("/Base/") + QLatin1String(name));
    // A file that cannot be opened reads as empty, the same as one with no content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Row 0 is the empty item, 1 is Malware.txt, 2 is HashBase.txt and 3 is BlackService.txt. As
// setCurrentIndex() does not send activated(), the signal is emitted by hand.
void TForm3Test::choose(int row)
{
    auto* combo = child<QComboBox>("ComboBox1");
    combo->setCurrentIndex(row);
    emit combo->activated(row);
}

QStringList TForm3Test::panels()
{
    QStringList out;
    // Panels are labels numbered from 0: base name, total, added, duplicates, and a fifth that
    // starts empty. Most comparisons take only a slice of the list.
    for (int i = 0; i < 5; ++i)
        out.append(form->findChild<QLabel*>(QStringLiteral("StatusBar1Panel%1").arg(i))->text());
    return out;
}

void TForm3Test::startsWithNothingChosen()
{
    QCOMPARE(form->windowTitle(), u("Менеджер Баз"));
    auto* combo = child<QComboBox>("ComboBox1");
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->itemText(3), u("Список BlackService"));
    QVERIFY(!child<QRadioButton>("RadioButton1")->isEnabled());
    // The second button is already checked while both bases and buttons are idle, which decides
    // the section shown when the service base is first opened.
    QVERIFY(child<QRadioButton>("RadioButton2")->isChecked());
    for (const char* b : { "mbMalware", "mbHash", "mbBlackService" }) {
        QVERIFY(!child<QPushButton>(b)->isEnabled());
        QCOMPARE(child<QPushButton>(b)->text(), u("Сортировать и сохранить"));
    }
    QCOMPARE(child<QPushButton>("Button2")->text(), u("Закрыть"));
    QCOMPARE(panels(), (QStringList { u("Имя базы:"), u("Всего:"), u("Добавлено:"), u("Дубликатов:"), QString() }));
}

void TForm3Test::malwareSortedSavedAndCounted()
{
    choose(1);
    auto* left = child<QPlainTextEdit>("RichEdit1");
    // Line ends become plain newlines, and the final one in the file adds no empty line to the
    // pane.
    QCOMPARE(left->toPlainText(), QStringLiteral("c:\\windows\\b.exe\nc:\\windows\\a.exe"));
    QVERIFY(child<QPushButton>("mbMalware")->isVisible());
    QVERIFY(child<QPushButton>("mbMalware")->isEnabled());
    QVERIFY(!child<QPushButton>("mbHash")->isVisible());
    QVERIFY(!child<QRadioButton>("RadioButton1")->isEnabled());
    QCOMPARE(panels().mid(0, 4),
        (QStringList { u("Имя базы: Malware.txt"), u("Всего: 2"), u("Добавлено: 0"), u("Дубликатов: 0") }));

    left->moveCursor(QTextCursor::End);
    // Adds three lines at the end: a path already present but in capitals and with a trailing
    // space, an empty line, and a new path in mixed case.
    left->insertPlainText(QStringLiteral("\nC:\\WINDOWS\\A.EXE \n\nc:\\Temp\\x.exe"));
    QTest::mouseClick(child<QPushButton>("mbMalware"), Qt::LeftButton);
    // Lines are trimmed and lowercased before comparing, so the capitalised path counts as a
    // repeat and moves to the right pane. The empty line is kept and sorts first.
    QCOMPARE(left->toPlainText(), QStringLiteral("\nc:\\temp\\x.exe\nc:\\windows\\a.exe\nc:\\windows\\b.exe"));
    QCOMPARE(child<QPlainTextEdit>("RichEdit2")->toPlainText(), QStringLiteral("c:\\windows\\a.exe"));
    QCOMPARE(
        readBase("Malware.txt"), QByteArray("\r\nc:\\temp\\x.exe\r\nc:\\windows\\a.exe\r\nc:\\windows\\b.exe\r\n"));
    // Five lines went in and one was a duplicate, leaving 4. Two were loaded, so 4 - 2 = 2 were
    // added, the empty line included.
    QCOMPARE(panels().mid(1, 3), (QStringList { u("Всего: 4"), u("Добавлено: 2"), u("Дубликатов: 1") }));

    // Back to the empty item: pane cleared, nothing to save.
    choose(0);
    QVERIFY(left->toPlainText().isEmpty());
    QVERIFY(!child<QPushButton>("mbMalware")->isEnabled());
}

void TForm3Test::serviceSectionsFollowTheRadioButtons()
{
    choose(3);
    auto* left = child<QPlainTextEdit>("RichEdit1");
    QVERIFY(child<QPushButton>("mbBlackService")->isVisible());
    QVERIFY(!child<QPushButton>("mbMalware")->isVisible());
    QVERIFY(child<QRadioButton>("RadioButton1")->isEnabled());
    // Only the section of the checked second button is shown, without its heading.
    QCOMPARE(left->toPlainText(), QStringLiteral("svc1"));

    left->moveCursor(QTextCursor::End);
    // VIRUS1 matches an entry of the other section apart from case, so duplicates are looked for
    // across both sections.
    left->insertPlainText(QStringLiteral("\nsvc2\nVIRUS1"));
    QTest::mouseClick(child<QPushButton>("mbBlackService"), Qt::LeftButton);
    // Unlike the Malware save, this one leaves the duplicate in the left pane and keeps its
    // capitals; only the file goes without it.
    QCOMPARE(left->toPlainText(), QStringLiteral("svc1\nsvc2\nVIRUS1"));
    QCOMPARE(child<QPlainTextEdit>("RichEdit2")->toPlainText(), QStringLiteral("VIRUS1"));
    QCOMPARE(QString::fromUtf8(readBase("BlackService.txt")),
        u("[Службы Файловых вирусов]\r\nvirus1\r\n\r\n[Обычные вредные службы]\r\nsvc1\r\nsvc2\r\n"));
    // The counters follow the pane, not the file: three lines shown against one loaded gives 2
    // added, although only svc2 was written.
    QCOMPARE(panels().mid(0, 4),
        (QStringList { u("Имя базы: BlackService.txt"), u("Всего: 3"), u("Добавлено: 2"), u("Дубликатов: 1") }));

    // Unsaved edits are dropped when the section changes.
    left->insertPlainText(QStringLiteral("\nunsaved"));
    QTest::mouseClick(child<QRadioButton>("RadioButton1"), Qt::LeftButton);
    QCOMPARE(left->toPlainText(), QStringLiteral("virus1"));
    QTest::mouseClick(child<QRadioButton>("RadioButton2"), Qt::LeftButton);
    // The section is read again from disk, so both the unsaved line and the rejected VIRUS1 are
    // gone, and the counters restart from the two saved lines.
    QCOMPARE(left->toPlainText(), QStringLiteral("svc1\nsvc2"));
    QCOMPARE(panels().mid(1, 3), (QStringList { u("Всего: 2"), u("Добавлено: 0"), u("Дубликатов: 0") }));
}

void TForm3Test::missingBaseLeavesTheWindowAlone()
{
    choose(1);
    const QString pane = child<QPlainTextEdit>("RichEdit1")->toPlainText();
    // Removed after the window was built, so the item is still in the combo box and can be chosen.
    QVERIFY(QFile::remove(dir->path() + QStringLiteral("/Base/HashBase.txt")));
    choose(2);
    QCOMPARE(child<QPlainTextEdit>("RichEdit1")->toPlainText(), pane);
    QVERIFY(child<QPushButton>("mbMalware")->isVisible());
    QVERIFY(!child<QPushButton>("mbHash")->isVisible());
    QCOMPARE(panels().at(0), u("Имя базы: Malware.txt"));
    // choose() had already moved the combo box to row 2, so the form has to put it back to the
    // base that is still loaded.
    QCOMPARE(child<QComboBox>("ComboBox1")->currentIndex(), 1);
}

void TForm3Test::stateKeptBetweenOpenings()
{
    choose(2);
    auto* left = child<QPlainTextEdit>("RichEdit1");
    left->moveCursor(QTextCursor::End);
    left->insertPlainText(QStringLiteral("\nabc"));
    QTest::mouseClick(child<QPushButton>("Button2"), Qt::LeftButton);
    QVERIFY(!form->isVisible());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(child<QComboBox>("ComboBox1")->currentIndex(), 2);
    // The added line was never saved; it is still there because closing only hides the form and
    // showing it again does not reload the base.
    QCOMPARE(left->toPlainText(), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E\nabc"));
    QVERIFY(child<QPushButton>("mbHash")->isVisible());
}

void TForm3Test::unwritableBaseShowsABoxAndKeepsThePane()
{
    choose(2);
    // The base is loaded first and only then swapped for a folder of the same name. In the other
    // order the load would fail and its save button would stay hidden.
    QVERIFY(QFile::remove(dir->path() + QStringLiteral("/Base/HashBase.txt")));
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("Base/HashBase.txt")));
    auto* left = child<QPlainTextEdit>("RichEdit1");
    // A save that went through would drop one of the equal lines and count a duplicate, so the
    // unchanged pane and the 0 in the panel show that nothing was applied before the write failed.
    left->setPlainText(QStringLiteral("abc\nabc"));
    MessageBoxWatcher watcher;
    QTest::mouseClick(child<QPushButton>("mbHash"), Qt::LeftButton);
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes.at(0).caption, u("Внимание. Ошибка!"));
    QVERIFY(watcher.boxes.at(0).text.contains(QStringLiteral("HashBase.txt")));
    QCOMPARE(left->toPlainText(), QStringLiteral("abc\nabc"));
    QCOMPARE(panels().at(3), u("Дубликатов: 0"));
}

void TForm3Test::paneMenus()
{
    QCOMPARE(child<QAction>("dbre1SelectAll")->text(), u("Вы&делить всё"));
    QCOMPARE(child<QAction>("dbre2SelectAll")->text(), u("В&ыделить всё"));
    QCOMPARE(child<QAction>("dbre1Clear")->shortcut(), QKeySequence(QStringLiteral("Shift+Del")));
    choose(1);
    child<QAction>("dbre1Clear")->trigger();
    QVERIFY(child<QPlainTextEdit>("RichEdit1")->toPlainText().isEmpty());
    // Undo has to bring the text back, so the action must empty the pane as an ordinary edit; the
    // widget's own clear() would discard the undo history.
    child<QAction>("dbre1Undo")->trigger();
    QVERIFY(!child<QPlainTextEdit>("RichEdit1")->toPlainText().isEmpty());
    // Shift+Del empties the pane rather than cutting the selection.
    auto* left = child<QPlainTextEdit>("RichEdit1");
    form->activateWindow();
    // Key shortcuts reach a widget only in the active window, so the test waits for activation
    // before setting the focus.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    left->setFocus();
    left->selectAll();
    // Moving the cursor drops the selection just made. A cut would now remove nothing, so an empty
    // pane proves that the key ran the Clear action.
    left->moveCursor(QTextCursor::End);
    QTest::keyClick(left, Qt::Key_Delete, Qt::ShiftModifier);
    QVERIFY(left->toPlainText().isEmpty());
}

QTEST_MAIN(TForm3Test)
#include "TForm3Test.moc"
