/*
 * Drives the add-command dialog as a child of a real main window, but without showing it modally:
 * Prepare stands for opening it and Finish for closing it with OK or Cancel. Between the two, the
 * tests set the filters and select rows through the child widgets. What a closing stores is
 * checked in the settings file, and what it restores is checked after another Prepare. Each test
 * builds its own fixture and window, so recent commands and options start fresh.
 */
#include "qor_se/ui/tests/TAddCmdDLGTest.h"

#include "common/IniFile.h"
#include "qor_se/catalogue/TVSEData.h"
#include "qor_se/i18n/TTranslate.h"
#include "qor_se/ui/TAddCmdDLG.h"
#include "qor_se/ui/tests/WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QtTest>

namespace {

// The texts in row order, so comparing them checks the sorting as well as the content.
QStringList entries(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Selects the entry that starts with name on the active page and closes with OK.
void take(TAddCmdDLG& dlg, const QString& name)
{
    dlg.Prepare();
    auto* pages = dlg.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    pages->setCurrentIndex(0);
    // The filter has to leave the wanted command in the first row, which is why callers pass names
    // such as "Cmd05;" with the closing semicolon.
    dlg.findChild<QLineEdit*>(QStringLiteral("ceFilter"))->setText(name);
    auto* list = dlg.findChild<QListWidget*>(QStringLiteral("TextListBox"));
    // A failure here leaves only this helper; the calling test goes on.
    QVERIFY2(list->count() > 0, qPrintable(name));
    list->setCurrentRow(0);
    QVERIFY(dlg.Finish(true));
}

} // namespace

void TAddCmdDLGTest::groupAndTextFilters()
{
    WindowFixture fx;
    QVERIFY(fx.ok());
    TMain w(fx.setup());
    TAddCmdDLG& dlg = *w.findChild<TAddCmdDLG*>();
    dlg.Prepare();
    auto* list = dlg.findChild<QListWidget*>(QStringLiteral("TextListBox"));
    auto* group = dlg.findChild<QComboBox*>(QStringLiteral("cbGroupFilter"));
    auto* filter = dlg.findChild<QLineEdit*>(QStringLiteral("ceFilter"));
    auto* status = dlg.findChild<QStatusBar*>(QStringLiteral("StatusBar"));

    QCOMPARE(group->count(), 4);
    QCOMPARE(group->itemText(0), TranslateText(QStringLiteral("$QOR0154")));
    QCOMPARE(group->itemText(1), TranslateText(QStringLiteral("$QOR1901")));
    // The fixture's whole catalogue. A command added there changes this number, and the one
    // expected for the command list in TMainTest.
    QCOMPARE(list->count(), 28);

    group->setCurrentIndex(1); // group 1
    QCOMPARE(entries(list),
        QStringList({ QStringLiteral("ClearQuarantine;"),
            QStringLiteral("DeleteFile(AFileName: string; ABitness: string = ''): boolean;"),
            QStringLiteral("DeleteFileMask(AFolder, AMask: string; ARecursive: boolean = false): boolean;"),
            QStringLiteral("QuarantineFile(const AFileName, AReason: string);") }));
    // The filter works as "quarant", which drops the two Delete commands from group 1.
    filter->setText(QStringLiteral("  QUARANT ")); // trimmed, any case; declaration or stored description
    QCOMPARE(entries(list),
        QStringList({ QStringLiteral("ClearQuarantine;"),
            QStringLiteral("QuarantineFile(const AFileName, AReason: string);") }));
    filter->setText(QStringLiteral("$qor2015")); // descriptions match untranslated
    QCOMPARE(entries(list), QStringList({ QStringLiteral("ClearQuarantine;") }));
    group->setCurrentIndex(2); // both filters together
    // The text filter still holds the description key of ClearQuarantine, which is not in group 2,
    // so nothing passes both.
    QCOMPARE(list->count(), 0);

    group->setCurrentIndex(0);
    filter->setText(QStringLiteral("regkeydel"));
    list->setCurrentRow(0);
    // Selecting a row shows its description translated, although the filter compares the stored
    // key.
    QCOMPARE(status->currentMessage(), TranslateText(QStringLiteral("$QOR2021")));
    filter->clear();
}

void TAddCmdDLGTest::top20OrderAndCap()
{
    WindowFixture fx;
    QVERIFY(fx.ok());
    TMain w(fx.setup());
    TAddCmdDLG& dlg = *w.findChild<TAddCmdDLG*>();
    // Numbers are padded to two digits, so 5 gives "Cmd05;". One command more than the list holds
    // is taken, to push out the oldest.
    for (int i = 1; i <= 21; ++i)
        take(dlg, QStringLiteral("Cmd%1;").arg(i, 2, 10, QLatin1Char('0')));
    IniFile ini(fx.iniPath());
    // Item1 is the oldest entry. After 21 commands cmd01 has dropped out, leaving cmd02 to cmd21
    // in Item1 to Item20, stored in lower case without the semicolon.
    QCOMPARE(ini.readString(QStringLiteral("Top20"), QStringLiteral("Item1")), QStringLiteral("cmd02"));
    QCOMPARE(ini.readString(QStringLiteral("Top20"), QStringLiteral("Item20")), QStringLiteral("cmd21"));
    QVERIFY(!ini.valueExists(QStringLiteral("Top20"), QStringLiteral("Item21")));
    QCOMPARE(ini.readString(QStringLiteral("AddCmd"), QStringLiteral("LastCmd")), QStringLiteral("cmd21"));

    // Taking one already listed moves it to the newest end; the count stays.
    take(dlg, QStringLiteral("Cmd05;"));
    // The object still holds the values of its first read, so the file has to be loaded again
    // after each closing.
    ini.load(fx.iniPath());
    QCOMPARE(ini.readString(QStringLiteral("Top20"), QStringLiteral("Item20")), QStringLiteral("cmd05"));
    // cmd05 was Item4. Taking it out moves cmd06 down into that place, and cmd05 returns as
    // Item20.
    QCOMPARE(ini.readString(QStringLiteral("Top20"), QStringLiteral("Item4")), QStringLiteral("cmd06"));
    QVERIFY(!ini.valueExists(QStringLiteral("Top20"), QStringLiteral("Item21")));

    // The Top 20 page lists them sorted, not by recency; LastCmd is preselected.
    dlg.Prepare();
    auto* top = dlg.findChild<QListWidget*>(QStringLiteral("Top20ListBox"));
    QCOMPARE(top->count(), 20);
    QCOMPARE(top->item(0)->text(), QStringLiteral("Cmd02;"));
    auto* list = dlg.findChild<QListWidget*>(QStringLiteral("TextListBox"));
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Cmd05;"));
    dlg.findChild<QTabWidget*>(QStringLiteral("PageControl"))->setCurrentIndex(1);
    // The last of the sorted rows is Cmd21. With the second page active, the selection must come
    // from its list and not from the first page, where Cmd05 is still current.
    top->setCurrentRow(19);
    QCOMPARE(dlg.SelectedCommand(), w.catalogue().IndexOfCommand(QStringLiteral("cmd21")));

    // OK with nothing selected: LastCmd "-", the list unchanged.
    top->clearSelection();
    // A list keeps its current item apart from the selection, so clearing the selection alone
    // would leave the last row current.
    top->setCurrentItem(nullptr);
    QVERIFY(dlg.Finish(true));
    ini.load(fx.iniPath());
    QCOMPARE(ini.readString(QStringLiteral("AddCmd"), QStringLiteral("LastCmd")), QStringLiteral("-"));
    QCOMPARE(ini.readString(QStringLiteral("Top20"), QStringLiteral("Item20")), QStringLiteral("cmd05"));
    // Closing with Cancel reports that nothing was taken.
    QVERIFY(!dlg.Finish(false));
}

void TAddCmdDLGTest::commentBox()
{
    WindowFixture fx;
    QVERIFY(fx.ok());
    TMain w(fx.setup());
    TAddCmdDLG& dlg = *w.findChild<TAddCmdDLG*>();
    auto* comment = dlg.findChild<QCheckBox*>(QStringLiteral("cbComment"));
    dlg.Prepare();
    QVERIFY(comment->isChecked()); // default true
    // The opening bracket keeps DeleteFileMask out, so row 0 is DeleteFile.
    dlg.findChild<QLineEdit*>(QStringLiteral("ceFilter"))->setText(QStringLiteral("DeleteFile("));
    dlg.findChild<QListWidget*>(QStringLiteral("TextListBox"))->setCurrentRow(0);
    // The text starts with a line break and a blank, and the comment gets its own line before the
    // call. Both parameters get a placeholder, including ABitness, which has a default.
    QCOMPARE(dlg.InsertText(),
        QStringLiteral("\r\n //") + TranslateText(QStringLiteral("$QOR2301"))
            + QStringLiteral("\r\n DeleteFile(' ',' ');"));
    comment->setChecked(false);
    QCOMPARE(dlg.InsertText(), QStringLiteral("\r\n DeleteFile(' ',' ');"));
    QVERIFY(dlg.Finish(true));
    // The fallback is true, so a key that was never written would fail this check.
    QVERIFY(!IniFile(fx.iniPath()).readBool(QStringLiteral("AddCmd"), QStringLiteral("Comment"), true));
    dlg.Prepare();
    QVERIFY(!comment->isChecked()); // read back from the settings

    // An empty comment field inserts no comment line even when ticked.
    comment->setChecked(true);
    dlg.findChild<QLineEdit*>(QStringLiteral("ceFilter"))->setText(QStringLiteral("ClearQuarantine"));
    dlg.findChild<QListWidget*>(QStringLiteral("TextListBox"))->setCurrentRow(0);
    QCOMPARE(dlg.InsertText(), QStringLiteral("\r\n ClearQuarantine;"));
}
