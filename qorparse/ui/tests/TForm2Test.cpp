#include "qorparse/ui/TForm2.h"
#include "qorparse/ui/tests/MessageBoxWatcher.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <memory>

namespace {

QString u(const char* t)
{
    return QString::fromUtf8(t);
}

} // namespace

class TForm2Test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captionsAndEditMode();
    void templatesListedByNameWithoutCase();
    void placeholderReplaced_data();
    void placeholderReplaced();
    void copyAndRefresh();
    void paneKeys_data();
    void paneKeys();
    void createRefusesAnExistingName();
    void deleteAsksFirst();
    void deleteNeverTouchesAnUnlistedName();
    void unreadableTemplateKeepsThePane();

private:
    // The lookup matches both object name and type and gives null when either differs, so renaming
    // a widget in the form means changing the string here too.
    template <typename T> T* child(const char* name) { return form->findChild<T*>(QLatin1String(name)); }
    void writeTemplate(const QString& name, const QByteArray& text);
    void choose(const QString& name);

    // Members are destroyed in reverse order, so the form goes before the script pane it points to
    // and before the folder.
    std::unique_ptr<QTemporaryDir> dir;
    QString templateDir;
    // As a widget held by value it needs an application object first; QTEST_MAIN creates that
    // before the test object. It lives through all tests, so init() resets its text.
    QTextEdit script; // the main window's script pane
    std::unique_ptr<TForm2> form;
};

void TForm2Test::init()
{
    dir = std::make_unique<QTemporaryDir>();
    templateDir = dir->path() + QStringLiteral("/Template/");
    QVERIFY(QDir().mkpath(templateDir));
    // Both templates are written before the form is built, because the tests pick them from the
    // list without asking for a rescan. The first holds the placeholder twice and a capitalised
    // variant; the second has a name that starts like the first.
    writeTemplate(QStringLiteral("answer.txt"), "Hi!\n$Script$\nagain: $Script$\n$SCRIPT$ stays\n");
    writeTemplate(QStringLiteral("answer long.txt"), "long\n");
    script.setPlainText(QStringLiteral("begin\n TerminateProcessByName('c:\\x.exe');\nend."));
    form = std::make_unique<TForm2>(templateDir, &script);
    form->show();
    // Later isVisible() checks on buttons hold only while the window itself is shown.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TForm2Test::cleanup()
{
    // The form goes first, while its folder still exists; QTemporaryDir deletes the folder when it
    // is destroyed.
    form.reset();
    dir.reset();
}

void TForm2Test::writeTemplate(const QString& name, const QByteArray& text)
{
    QFile f(templateDir + name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file is flushed and closed when f goes out of scope, so the text is on disk once this
    // returns.
    f.write(text);
}

void TForm2Test::choose(const QString& name)
{
    auto* combo = child<QComboBox>("ComboBox1");
    const int index = combo->findText(name);
    // findText() gives -1 for an unlisted name; stopping here keeps that from clearing the current
    // selection.
    QVERIFY2(index >= 0, qPrintable(name));
    combo->setCurrentIndex(index);
    // Qt sends activated() only when a user picks an item, not on setCurrentIndex(), so the signal
    // is emitted by hand to reach the form's handler.
    emit combo->activated(index);
}

void TForm2Test::captionsAndEditMode()
{
    QCOMPARE(form->windowTitle(), u("Форма Шаблонов"));
    QVERIFY(!form->isModal());
    QVERIFY(!form->parentWidget());
    const std::pair<const char*, const char*> buttons[]
        = { { "Button1", "Копировать" }, { "Button5", "Обновить ответ" }, { "Button4", "Создать шаблон" },
              { "Button2", "Удалить шаблон" }, { "Button3", "Выход" } };
    for (const auto& [name, caption] : buttons)
        QCOMPARE(child<QPushButton>(name)->text(), u(caption));
    QVERIFY(child<QPushButton>("Button1")->isDefault());
    QCOMPARE(child<QComboBox>("ComboBox1")->maxVisibleItems(), 10);

    QMenu* file = child<QMenuBar>("MainMenu1")->actions()[0]->menu();
    QCOMPARE(child<QMenuBar>("MainMenu1")->actions()[0]->text(), u("Файл"));
    // Flattening each action to "text|shortcut", with "-" for a separator, lets one comparison
    // check order, captions and keys. An item without a shortcut ends in a bare bar, as the last
    // one does. PortableText keeps key names independent of the platform and language.
    QStringList items;
    for (QAction* a : file->actions())
        items.append(a->isSeparator()
                ? QStringLiteral("-")
                : a->text() + QLatin1Char('|') + a->shortcut().toString(QKeySequence::PortableText));
    QCOMPARE(items,
        QStringList({ u("В&ключить режим правки шаблонов|Ctrl+E"), u("Вы&ключить режим правки шаблонов|Ctrl+D"), "-",
            u("В&ыход|") }));
    QStringList popup;
    for (QAction* a : child<QMenu>("PopupMenu1")->actions())
        popup.append(a->isSeparator()
                ? QStringLiteral("-")
                : a->text() + QLatin1Char('|') + a->shortcut().toString(QKeySequence::PortableText));
    QCOMPARE(popup,
        QStringList({ u("Отменить|Ctrl+Z"), "-", u("Вырезать|Ctrl+X"), u("Копировать|Ctrl+C"), u("Вставить|Ctrl+V"),
            u("Очистить|Shift+Del"), "-", u("Выделить всё|Ctrl+A") }));

    auto* on = child<QAction>("ModeEditTemplateEnabled");
    auto* off = child<QAction>("ModeEditTemplateDisabled");
    // Off at start: pick-only list, refresh shown, create and delete hidden.
    QVERIFY(off->isChecked() && !on->isChecked());
    QVERIFY(!child<QComboBox>("ComboBox1")->isEditable());
    QVERIFY(child<QPushButton>("Button5")->isVisible());
    // isHidden() reports the button's own state, while isVisible() also needs the window to be on
    // screen.
    QVERIFY(child<QPushButton>("Button4")->isHidden() && child<QPushButton>("Button2")->isHidden());
    on->trigger();
    QVERIFY(on->isChecked() && !off->isChecked());
    QVERIFY(child<QComboBox>("ComboBox1")->isEditable());
    QVERIFY(child<QPushButton>("Button5")->isHidden());
    QVERIFY(child<QPushButton>("Button4")->isVisible() && child<QPushButton>("Button2")->isVisible());
    off->trigger();
    QVERIFY(off->isChecked() && !on->isChecked());
    QVERIFY(child<QPushButton>("Button5")->isVisible());

    // Closing hides the window and keeps what it shows.
    choose(QStringLiteral("answer long.txt"));
    child<QPushButton>("Button3")->click();
    QVERIFY(form->isHidden());
    form->show();
    // Nothing is chosen after the second show(), so this text can only have survived from before
    // the window was hidden.
    QCOMPARE(child<QTextEdit>("RichEdit1")->toPlainText(), QStringLiteral("long\n"));
}

void TForm2Test::templatesListedByNameWithoutCase()
{
    for (const char* name : { "b.txt", "Zeta.txt", "Alpha.txt", "notes.md" })
        writeTemplate(QLatin1String(name), "x\n");
    TForm2 other(templateDir, &script);
    auto* combo = other.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    QVERIFY(combo);
    QStringList listed;
    for (int i = 0; i < combo->count(); ++i)
        listed.append(combo->itemText(i));
    QCOMPARE(listed,
        (QStringList { QStringLiteral("Alpha.txt"), QStringLiteral("answer long.txt"), QStringLiteral("answer.txt"),
            QStringLiteral("b.txt"), QStringLiteral("Zeta.txt") }));
}

void TForm2Test::placeholderReplaced_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("shown");
    const QString s = QStringLiteral("begin\n DeleteFile('c:\\x.exe');\nend.");
    // Both $Script$ marks give way to the three-line script, while $SCRIPT$ stays, so the match is
    // case-sensitive.
    QTest::newRow("both places, capitals untouched")
        << s << QStringLiteral("Hi!\n") + s + QStringLiteral("\nagain: ") + s + QStringLiteral("\n$SCRIPT$ stays\n");
    // With this sentence in the script pane no replacement takes place, and both marks stay in the
    // shown text.
    QTest::newRow("clean verdict shows the template as it is")
        << u("По логу чисто.") << QStringLiteral("Hi!\n$Script$\nagain: $Script$\n$SCRIPT$ stays\n");
}

void TForm2Test::placeholderReplaced()
{
    QFETCH(QString, script);
    QFETCH(QString, shown);
    // The fetched local hides the member of the same name, hence this->. The pane is filled before
    // the choice, since choosing a template is what builds the shown text.
    this->script.setPlainText(script);
    choose(QStringLiteral("answer.txt"));
    QCOMPARE(child<QTextEdit>("RichEdit1")->toPlainText(), shown);
}

void TForm2Test::copyAndRefresh()
{
    choose(QStringLiteral("answer.txt"));
    script.setPlainText(QStringLiteral("new"));
    // The first choice has already replaced the marks in the preview, so the refresh must start
    // again from the template's own text: "new" has to appear in both places, with nothing left of
    // the script from init().
    child<QPushButton>("Button5")->click();
    QCOMPARE(child<QTextEdit>("RichEdit1")->toPlainText(), QStringLiteral("Hi!\nnew\nagain: new\n$SCRIPT$ stays\n"));
    child<QPushButton>("Button1")->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Hi!\nnew\nagain: new\n$SCRIPT$ stays\n"));
}

void TForm2Test::paneKeys_data()
{
    // The pane's text is "one\ntwo" with "one" selected; the clipboard holds "clip".
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("clipboard");
    const QString all = QStringLiteral("one\ntwo");
    const QString clip = QStringLiteral("clip");
    // The editor's own Shift+Del would cut the selection instead.
    QTest::newRow("Shift+Del empties the pane")
        << QKeySequence(QStringLiteral("Shift+Del")) << QString() << QString() << clip;
    QTest::newRow("Ctrl+Z brings the emptied text back")
        << QKeySequence(QStringLiteral("Shift+Del, Ctrl+Z")) << all << QString() << clip;
    QTest::newRow("Ctrl+X cuts") << QKeySequence(QStringLiteral("Ctrl+X")) << QStringLiteral("\ntwo") << QString()
                                 << QStringLiteral("one");
    QTest::newRow("Ctrl+C copies") << QKeySequence(QStringLiteral("Ctrl+C")) << all << QStringLiteral("one")
                                   << QStringLiteral("one");
    QTest::newRow("Ctrl+V pastes over the selection")
        << QKeySequence(QStringLiteral("Ctrl+V")) << QStringLiteral("clip\ntwo") << QString() << clip;
    QTest::newRow("Ctrl+A selects all") << QKeySequence(QStringLiteral("Ctrl+A")) << all
                                        << QStringLiteral("one\u2029two") << clip;
}

void TForm2Test::paneKeys()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(QString, clipboard);
    auto* pane = child<QTextEdit>("RichEdit1");
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    pane->setFocus();
    pane->setPlainText(QStringLiteral("one\ntwo"));
    QTextCursor c(pane->document());
    c.setPosition(3, QTextCursor::KeepAnchor);
    pane->setTextCursor(c);
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    for (int i = 0; i < keys.count(); ++i)
        QTest::keyClick(pane, keys[i].key(), keys[i].keyboardModifiers());
    QCOMPARE(pane->toPlainText(), text);
    QCOMPARE(pane->textCursor().selectedText(), selected);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
}

void TForm2Test::createRefusesAnExistingName()
{
    // Edit mode comes first: setEditText() has an effect only on an editable combo box, and the
    // create button is hidden outside this mode.
    child<QAction>("ModeEditTemplateEnabled")->trigger();
    auto* combo = child<QComboBox>("ComboBox1");
    child<QTextEdit>("RichEdit1")->setPlainText(u("Здравствуйте!\n$Script$\n"));
    combo->setEditText(u("новый"));
    child<QPushButton>("Button4")->click();
    // The name was typed without an extension, and the file is expected with ".txt" added. Reading
    // it back as UTF-8 also checks the encoding of the Cyrillic text.
    QFile created(templateDir + u("новый.txt"));
    QVERIFY(created.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(created.readAll()), u("Здравствуйте!\n$Script$\n"));
    QVERIFY(combo->findText(u("новый.txt")) >= 0);

    // The same name again, or the beginning of a longer one, is refused.
    for (const QString& name : { u("новый"), QStringLiteral("answer l") }) {
        // A fresh watcher for each name keeps the expected count at 1 in both rounds.
        MessageBoxWatcher watcher;
        combo->setEditText(name);
        child<QPushButton>("Button4")->click();
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes[0].caption, u("Внимание! Ошибка!"));
        QCOMPARE(watcher.boxes[0].text, u("Файл с таким именем уже существует"));
        QCOMPARE(watcher.boxes[0].icon, QMessageBox::Warning);
    }
    // Two templates from init() plus the one created above; the refusals added no file.
    QCOMPARE(QDir(templateDir).entryList(QDir::Files).size(), 3);

    // A file that cannot be written: the error in a box, the pane keeps its text.
    QVERIFY(QDir().mkpath(templateDir + QStringLiteral("blocked.txt/inside")));
    MessageBoxWatcher watcher;
    combo->setEditText(QStringLiteral("blocked"));
    child<QPushButton>("Button4")->click();
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].icon, QMessageBox::Critical);
    QVERIFY(watcher.boxes[0].text.contains(QStringLiteral("blocked.txt")));
    QCOMPARE(child<QTextEdit>("RichEdit1")->toPlainText(), u("Здравствуйте!\n$Script$\n"));
}

void TForm2Test::deleteAsksFirst()
{
    child<QAction>("ModeEditTemplateEnabled")->trigger();
    choose(QStringLiteral("answer.txt"));
    MessageBoxWatcher watcher(QMessageBox::No);
    child<QPushButton>("Button2")->click();
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].caption, u("Сообщение"));
    QCOMPARE(watcher.boxes[0].text, u("Вы уверены что хотите удалить шаблон?"));
    QCOMPARE(watcher.boxes[0].icon, QMessageBox::Warning);
    QVERIFY(QFileInfo::exists(templateDir + QStringLiteral("answer.txt")));
    QVERIFY(child<QComboBox>("ComboBox1")->findText(QStringLiteral("answer.txt")) >= 0);

    watcher.setAnswer(QMessageBox::Yes);
    // The refused deletion left the item selected, so the same button can be clicked again without
    // another choose().
    child<QPushButton>("Button2")->click();
    QVERIFY(!QFileInfo::exists(templateDir + QStringLiteral("answer.txt")));
    QCOMPARE(child<QComboBox>("ComboBox1")->findText(QStringLiteral("answer.txt")), -1);
    QVERIFY(QFileInfo::exists(templateDir + QStringLiteral("answer long.txt")));
}

void TForm2Test::deleteNeverTouchesAnUnlistedName()
{
    // A file on disk that the list does not hold, named by typed text.
    writeTemplate(QStringLiteral("later.txt"), "x");
    child<QAction>("ModeEditTemplateEnabled")->trigger();
    child<QComboBox>("ComboBox1")->setEditText(QStringLiteral("later.txt"));
    // The box is answered with Yes, so the file's survival cannot be put down to a declined
    // question.
    MessageBoxWatcher watcher(QMessageBox::Yes);
    child<QPushButton>("Button2")->click();
    QCOMPARE(watcher.boxes.size(), 1);
    QVERIFY(QFileInfo::exists(templateDir + QStringLiteral("later.txt")));
    // Still the two names from init(): the file written after the list was filled has not been
    // added.
    QCOMPARE(child<QComboBox>("ComboBox1")->count(), 2);
}

void TForm2Test::unreadableTemplateKeepsThePane()
{
    choose(QStringLiteral("answer long.txt"));
    // The file went away after the list was filled: its place is now a folder.
    QVERIFY(QFile::remove(templateDir + QStringLiteral("answer.txt")));
    QVERIFY(QDir().mkpath(templateDir + QStringLiteral("answer.txt")));
    MessageBoxWatcher watcher;
    choose(QStringLiteral("answer.txt"));
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(child<QTextEdit>("RichEdit1")->toPlainText(), QStringLiteral("long\n"));
}

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included after it.
QTEST_MAIN(TForm2Test)
#include "TForm2Test.moc"
