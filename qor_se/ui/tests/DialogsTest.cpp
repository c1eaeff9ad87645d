/*
 * Drives the editor's dialogs through their widgets, found by object name, and compares texts,
 * layout, output and stored settings. initTestCase fills a small language and a two-command
 * catalogue from memory and makes that language current, because the forms translate their texts
 * while being built. Message boxes are either opened for real and operated by a zero timer, or
 * answered by a hook that cleanup removes after each test. Profiles and templates are written to
 * temporary folders. The last test swaps in the shipped languages while it builds its windows,
 * then puts the small one back.
 */
#include "qor_se/catalogue/TVSEData.h"
#include "qor_se/i18n/Localisation.h"
#include "qor_se/i18n/TTranslate.h"
#include "qor_se/tests/TestFixtures.h"
#include "qor_se/ui/FormTranslation.h"
#include "qor_se/ui/LocalizedMessageDlg.h"
#include "qor_se/ui/TAboutDLG.h"
#include "qor_se/ui/TScriptWizard.h"
#include "qor_se/ui/TSelectTemplateDLG.h"
#include "qor_se/ui/TTextWizard.h"

#include "common/IniFile.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using W = ScriptWizardLines;

namespace {

// Every text a window shows, captions, titles, hints and items.
QStringList VisibleTexts(QWidget* form)
{
    QStringList texts { form->windowTitle() };
    // findChildren descends through nested panels, so widgets inside group boxes and tab pages are
    // covered as well.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        texts << w->toolTip();
        if (auto* l = qobject_cast<QLabel*>(w))
            texts << l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            texts << b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            texts << g->title();
        else if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                texts << t->tabText(i);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                texts << c->itemText(i);
    }
    // Widgets without a tooltip or caption add empty strings, which carry nothing to check.
    texts.removeAll(QString());
    return texts;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    // Creates the missing parent folders, so tests can write straight into a folder that does not
    // exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failure here marks the running test as failed but returns only from this helper; the
    // caller goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file is opened without text mode, so the CRLF line ends in the test data reach the disk
    // unchanged.
    f.write(bytes);
}

} // namespace

// Qt Test runs the private slots as tests in the order declared. A slot ending in _data supplies
// the rows for the slot of the same name, while initTestCase, cleanupTestCase and cleanup run
// before all tests, after all tests and after each test.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void translateFormCoversEveryKind();
    void messageDlgCaptionsAndButtons_data();
    void messageDlgCaptionsAndButtons();
    void messageDlgReturnsButtonPressed();
    void scriptWizardLayout();
    void scriptWizardOutput_data();
    void scriptWizardOutput();
    void scriptWizardRebootPrompt_data();
    void scriptWizardRebootPrompt();
    void textWizard();
    void textWizardEmptyFolder();
    void selectTemplate();
    void shippedLanguagesCoverEveryDialog_data();
    void shippedLanguagesCoverEveryDialog();

private:
    // Both objects are filled from memory images in initTestCase. The translator is also
    // registered globally by pointer, so it must stay alive as long as it is current.
    TTranslate m_translator { QStringLiteral(".") };
    TVSEData m_catalogue { QStringLiteral(".") };
};

void DialogsTest::initTestCase()
{
    // A small language: the texts the checks below look for, keyed as the forms use them.
    QVERIFY(m_translator.LoadLanguageData(Fixtures::LanguageImage({
                                              { 1, QStringLiteral("Reboot") },
                                              { 2, QStringLiteral("Second") },
                                              { 3, QStringLiteral("Delete it?") },
                                              { 612, QStringLiteral("Cancel") },
                                              { 1585, QStringLiteral("Yes") },
                                              { 1586, QStringLiteral("No") },
                                              { 1587, QStringLiteral("OK") },
                                              { 1594, QStringLiteral("Warning") },
                                              { 1595, QStringLiteral("Error") },
                                              { 1596, QStringLiteral("Information") },
                                              { 1597, QStringLiteral("Confirmation") },
                                          }),
        QStringLiteral("lang_T.qor")));
    // Must happen before a dialog is constructed, since the forms look up their texts at that
    // point.
    TTranslate::setCurrent(&m_translator);
    // Only these two commands have descriptions: RebootWindows points to key 1, "Reboot", and
    // SearchRootkit to key 2, "Second". The script wizard tests rely on other commands being
    // absent.
    QVERIFY(m_catalogue.LoadCatalogueData(
        Fixtures::CatalogueImage({
            Fixtures::Command(
                QStringLiteral("procedure RebootWindows(AForce: boolean);"), QString(), QStringLiteral("$QOR0001")),
            Fixtures::Command(QStringLiteral("procedure SearchRootkit(AScan, AFix: boolean);"), QString(),
                QStringLiteral("$QOR0002")),
        }),
        QStringLiteral("vse_ru.qor")));
}

void DialogsTest::cleanupTestCase()
{
    // Clears the global pointer before the member it refers to is destroyed with the test object.
    TTranslate::setCurrent(nullptr);
}

void DialogsTest::cleanup()
{
    // A hook may capture a test's local variables by reference, so it must not survive the test
    // that set it.
    SetMessageDlgHook({});
    // The font name is global state too; left set, it would carry over to the windows of later
    // tests.
    Localisation::LanguageFontName().clear();
}

void DialogsTest::translateFormCoversEveryKind()
{
    Localisation::LanguageFontName() = QStringLiteral("Language Font");
    QWidget form;
    form.setWindowTitle(QStringLiteral("$QOR0001"));
    form.setToolTip(QStringLiteral("$QOR0002"));
    // Keys are replaced inside surrounding text, not just when they make up the whole caption.
    auto* label = new QLabel(QStringLiteral("x $QOR0001 y $QOR0002"), &form);
    auto* check = new QCheckBox(QStringLiteral("$QOR0002"), &form);
    // A caption without a key must pass through unchanged, while the key in its tooltip is still
    // replaced.
    auto* button = new QPushButton(QStringLiteral("OK"), &form);
    button->setToolTip(QStringLiteral("$QOR0003"));
    // The spaces around the key belong to the title and must survive.
    auto* group = new QGroupBox(QStringLiteral(" $QOR0001 "), &form);
    auto* tabs = new QTabWidget(&form);
    tabs->addTab(new QWidget, QStringLiteral("$QOR0002"));
    auto* edit = new QLineEdit(QStringLiteral("$QOR0001"), &form);
    auto* memo = new QPlainTextEdit(QStringLiteral("$QOR0001\n$QOR0002"), &form);
    auto* combo = new QComboBox(&form);
    combo->addItems({ QStringLiteral("$QOR0001"), QStringLiteral("$QOR0002") });
    // The second item is made current so that the check below notices if replacing the item texts
    // resets the selection.
    combo->setCurrentIndex(1);
    auto* list = new QListWidget(&form);
    list->addItem(QStringLiteral("$QOR0001"));
    auto* menu = new QMenu(QStringLiteral("$QOR0001"), &form);
    QAction* item = menu->addAction(QStringLiteral("$QOR0002"));
    item->setStatusTip(QStringLiteral("$QOR0003"));
    // This action has no parent, and addAction does not take ownership, so the test deletes it at
    // the end. It covers actions attached to the form directly rather than through a menu.
    auto* formAction = new QAction(QStringLiteral("$QOR0003"), nullptr);
    form.addAction(formAction);

    TranslateForm(&form);
    TranslateForm(&form); // a second pass changes nothing

    QCOMPARE(form.windowTitle(), QStringLiteral("Reboot"));
    QCOMPARE(form.toolTip(), QStringLiteral("Second"));
    QCOMPARE(label->text(), QStringLiteral("x Reboot y Second"));
    QCOMPARE(check->text(), QStringLiteral("Second"));
    QCOMPARE(button->text(), QStringLiteral("OK"));
    QCOMPARE(button->toolTip(), QStringLiteral("Delete it?"));
    QCOMPARE(group->title(), QStringLiteral(" Reboot "));
    QCOMPARE(tabs->tabText(0), QStringLiteral("Second"));
    QCOMPARE(edit->text(), QStringLiteral("Reboot"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("Reboot\nSecond"));
    QCOMPARE(combo->itemText(0), QStringLiteral("Reboot"));
    QCOMPARE(combo->itemText(1), QStringLiteral("Second"));
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("$QOR0001")); // list boxes keep their items
    QCOMPARE(menu->title(), QStringLiteral("Reboot"));
    QCOMPARE(item->text(), QStringLiteral("Second"));
    QCOMPARE(item->statusTip(), QStringLiteral("Delete it?"));
    QCOMPARE(formAction->text(), QStringLiteral("Delete it?"));

    // The casts to QWidget* give the braced list one common element type, which the range loop
    // needs.
    for (QWidget* w :
        { &form, (QWidget*)label, (QWidget*)check, (QWidget*)button, (QWidget*)group, (QWidget*)memo, (QWidget*)combo })
        QCOMPARE(w->font().family(), QStringLiteral("Language Font"));
    // WA_SetFont is set once a widget has been given a font of its own. The list must not have
    // one, in line with its items being left alone.
    QVERIFY(!list->testAttribute(Qt::WA_SetFont));
    delete formAction;
}

void DialogsTest::messageDlgCaptionsAndButtons_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    // The first caption is also the expected default button; the others are compared as a set.
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("escape"); // MsgDlgBtn, 0 for none

    // The language holds "Yes" and the button shows "&Yes", with Qt's shortcut mark in front.
    // Escape answers No here.
    QTest::newRow("confirmation yes/no") << int(MsgDlgType::Confirmation) << int(MsgDlgBtn::Yes | MsgDlgBtn::No)
                                         << "Confirmation" << int(QMessageBox::Question)
                                         << QStringList { "&Yes", "&No" } << int(MsgDlgBtn::No);
    QTest::newRow("warning ok") << int(MsgDlgType::Warning) << int(MsgDlgBtn::OK) << "Warning"
                                << int(QMessageBox::Warning) << QStringList { "&OK" } << int(MsgDlgBtn::OK);
    // The flags name Cancel first, yet OK stays the default, and Escape answers Cancel.
    QTest::newRow("error, buttons in fixed order")
        << int(MsgDlgType::Error) << int(MsgDlgBtn::Cancel | MsgDlgBtn::OK) << "Error" << int(QMessageBox::Critical)
        << QStringList { "&OK", "&Cancel" } << int(MsgDlgBtn::Cancel);
    QTest::newRow("information") << int(MsgDlgType::Information) << int(MsgDlgBtn::OK) << "Information"
                                 << int(QMessageBox::Information) << QStringList { "&OK" } << int(MsgDlgBtn::OK);
    // The custom type has no caption or icon of its own: "Title $QOR0001" is translated to "Title
    // Reboot" and used as the title.
    QTest::newRow("custom: the application title")
        << int(MsgDlgType::Custom) << int(MsgDlgBtn::OK) << "Title Reboot" << int(QMessageBox::NoIcon)
        << QStringList { "&OK" } << int(MsgDlgBtn::OK);
}

void DialogsTest::messageDlgCaptionsAndButtons()
{
    QFETCH(int, type);
    QFETCH(int, buttons);
    QFETCH(QString, title);
    QFETCH(int, icon);
    QFETCH(QStringList, captions);
    QFETCH(int, escape);

    // Set again for each row, because TranslateGlobals replaces the key in this global text.
    ApplicationTitle() = QStringLiteral("Title $QOR0001");
    TranslateGlobals();
    // The builder returns the box without showing it, so its properties can be read first. The
    // scoped pointer deletes it when the row ends, even after a failed check.
    QScopedPointer<QMessageBox> box(
        BuildLocalizedMessageDlg(QStringLiteral("$QOR0003"), MsgDlgType(type), MsgDlgButtons::fromInt(buttons)));
    QCOMPARE(box->text(), QStringLiteral("Delete it?"));
    QCOMPARE(box->windowTitle(), title);
    QCOMPARE(int(box->icon()), icon);
    QStringList shown;
    for (QAbstractButton* b : box->buttons())
        shown << b->text();
    // QMessageBox orders the row by role; the captions and their set are ours.
    QCOMPARE(QSet<QString>(shown.begin(), shown.end()), QSet<QString>(captions.begin(), captions.end()));
    QCOMPARE(box->defaultButton()->text(), captions.first());

    // Escape answers the escape button; the result names the button.
    QTimer::singleShot(0, box.data(), [&] { QTest::keyClick(box.data(), Qt::Key_Escape); });
    // exec blocks until the box closes; the timer armed before it fires inside its event loop and
    // sends the key.
    box->exec();
    QVERIFY(box->clickedButton());
    // The button carries its MsgDlgBtn value as a property, which is how Escape can be traced to
    // No, OK or Cancel.
    QCOMPARE(box->clickedButton()->property("msgDlgBtn").toInt(), escape);
}

void DialogsTest::messageDlgReturnsButtonPressed()
{
    TranslateGlobals();
    // The last case closes the box with Escape and expects the same answer as pressing No.
    const struct {
        const char* press; // caption, or nullptr for Escape
        MsgDlgBtn result;
    } cases[] = { { "&Yes", MsgDlgBtn::Yes }, { "&No", MsgDlgBtn::No }, { nullptr, MsgDlgBtn::No } };
    for (const auto& c : cases) {
        // No hook is set in this test, so a real modal box opens and blocks. The key press or
        // click must therefore be queued before the call. Capturing c by reference is fine because
        // the call returns within the same pass of the loop.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            // Returns only from the lambda when it fails, not from the test.
            QVERIFY(box);
            if (!c.press) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            // Captions are compared with their ampersand, so the table has to spell "&Yes" and not
            // "Yes".
            for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
                if (b->text() == QLatin1String(c.press))
                    b->click();
        });
        QCOMPARE(
            LocalizedMessageDlg(QStringLiteral("$QOR0003"), MsgDlgType::Confirmation, MsgDlgBtn::Yes | MsgDlgBtn::No),
            c.result);
    }
}

void DialogsTest::scriptWizardLayout()
{
    TScriptWizard wizard(m_catalogue);
    // Groups are listed in their expected order from top to bottom, and the boxes likewise within
    // each group.
    const struct {
        const char* group;
        QStringList boxes;
    } groups[] = {
        { "GroupBox2",
            { "cbRootkit", "cbQORGuard", "cbAVUpdate", "cbExecuteSysClean", "cbLSPFix", "cbClearHosts", "cbSaveLog",
                "cbReboot" } },
        { "GroupBox4", { "cbClearQuarantine", "cbAutoquarantine", "cbQuarantineFile", "cbCreateQuarantineArchive" } },
        { "GroupBox3", { "cbDeleteFile", "cbDelByCLSID", "cbDelDriver", "cbDelWinlogon", "cbTerminateProcess" } },
        { "GroupBox1",
            { "cbBCActivate", "cbBCLog", "cbBCImportDeletedList", "cbBCImportQuarantineList", "cbQrFile",
                "bcBCDeleteFile", "cbBCQrSvc", "cbBCDeleteSvc" } },
    };
    QStringList groupOrder;
    for (const auto& g : groups) {
        auto* box = wizard.findChild<QGroupBox*>(QString::fromLatin1(g.group));
        QVERIFY2(box, g.group);
        groupOrder << box->objectName();
        QStringList names;
        // Starts again for each group, since y() is relative to the parent widget.
        int lastY = -1;
        wizard.show(); // lay out, to compare positions
        // The name list checks the order of the child objects, and the growing y checks the order
        // on screen; either could change without the other.
        for (QCheckBox* cb : box->findChildren<QCheckBox*>()) {
            names << cb->objectName();
            QVERIFY(cb->y() > lastY);
            lastY = cb->y();
            QVERIFY2(!cb->isChecked(), qPrintable(cb->objectName()));
        }
        QCOMPARE(names, g.boxes);
    }
    QList<int> tops;
    for (const QString& name : groupOrder)
        tops << wizard.findChild<QGroupBox*>(name)->y();
    // Compares the groups' top edges in table order. Equal values would pass, as is_sorted only
    // rejects a step back.
    QVERIFY(std::is_sorted(tops.begin(), tops.end()));
    // The four groups hold 8 + 4 + 5 + 8 = 25 boxes; cbAddCmt outside them makes 26. A new action
    // box needs this number and the table changed together.
    QCOMPARE(wizard.findChildren<QCheckBox*>().size(), 26);
    auto* addComment = wizard.findChild<QCheckBox*>(QStringLiteral("cbAddCmt"));
    // Unlike the action boxes, the comment option starts ticked.
    QVERIFY(addComment && addComment->isChecked());
    QCOMPARE(addComment->parentWidget()->objectName(), QStringLiteral("Panel1"));
    auto* ok = wizard.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    QVERIFY(ok && ok->isDefault());
    // The caption comes from key 612 of the small language, which shows that the wizard was
    // translated when built.
    QCOMPARE(wizard.findChild<QPushButton*>(QStringLiteral("BitBtn2"))->text(), QStringLiteral("Cancel"));
}

void DialogsTest::scriptWizardOutput_data()
{
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<bool>("comments");
    QTest::addColumn<QString>("script");

    // With nothing ticked the script is just its frame, joined by CRLF and without a line break
    // after "end.".
    QTest::newRow("no box ticked") << QStringList {} << true << "begin\r\nend.";
    // The comment line is the catalogue's description, key 1 translated to "Reboot", placed above
    // the command.
    QTest::newRow("reboot with its catalogue comment")
        << QStringList { "cbReboot" } << true << "begin\r\n // Reboot\r\n RebootWindows(true);\r\nend.";
    // The boxes are ticked in reverse, but SearchRootkit still comes out first, and neither
    // description appears.
    QTest::newRow("comments off") << QStringList { "cbReboot", "cbRootkit" } << false
                                  << "begin\r\n SearchRootkit(true, true);\r\n RebootWindows(true);\r\nend.";
    // The small catalogue has no entry for these two commands, so they are written without a
    // comment line even though comments are on.
    QTest::newRow("command missing from the catalogue: no comment") << QStringList { "cbClearHosts",
        "bcBCDeleteFile" } << true << "begin\r\n ClearHostsFile;\r\n BC_DeleteFile('');\r\nend.";
    // The group with cbReboot stands above the one with cbClearQuarantine in the window, yet
    // ClearQuarantine is written first.
    QTest::newRow("table order, not box order") << QStringList { "cbReboot",
        "cbClearQuarantine" } << true << "begin\r\n ClearQuarantine;\r\n // Reboot\r\n RebootWindows(true);\r\nend.";
}

void DialogsTest::scriptWizardOutput()
{
    QFETCH(QStringList, ticked);
    QFETCH(bool, comments);
    QFETCH(QString, script);
    // Keeps a reboot question from opening a blocking window. Answering No leaves the reboot box
    // as the row set it.
    SetMessageDlgHook([](const QString&, MsgDlgType, MsgDlgButtons) { return MsgDlgBtn::No; });
    TScriptWizard wizard(m_catalogue);
    // click is used because it acts as the user does and emits clicked, which setChecked would
    // not.
    for (const QString& name : ticked)
        wizard.findChild<QCheckBox*>(name)->click();
    wizard.findChild<QCheckBox*>(QStringLiteral("cbAddCmt"))->setChecked(comments);
    QCOMPARE(wizard.ScriptText(), script);
}

void DialogsTest::scriptWizardRebootPrompt_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("tickedBefore");
    QTest::addColumn<bool>("rebootBefore");
    QTest::addColumn<bool>("answerYes");
    // A question is expected only when one of the three boxes below goes from clear to ticked
    // while the reboot box is clear.
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("rebootAfter");

    QTest::newRow("rootkit, yes") << "cbRootkit" << false << false << true << true << true;
    QTest::newRow("rootkit, no") << "cbRootkit" << false << false << false << true << false;
    QTest::newRow("guard, yes") << "cbQORGuard" << false << false << true << true << true;
    QTest::newRow("boot cleaner, yes") << "cbBCActivate" << false << false << true << true << true;
    // Nothing is left to ask when the reboot is already chosen; the box must stay ticked.
    QTest::newRow("reboot already ticked") << "cbRootkit" << false << true << false << false << true;
    // The answer is set to yes although no question is expected, so an unwanted one could show in
    // the reboot box as well as in the list of questions. The next row does the same.
    QTest::newRow("unticking") << "cbRootkit" << true << false << true << false << false;
    QTest::newRow("another box") << "cbDeleteFile" << false << false << true << false << false;
}

void DialogsTest::scriptWizardRebootPrompt()
{
    QFETCH(QString, box);
    QFETCH(bool, tickedBefore);
    QFETCH(bool, rebootBefore);
    QFETCH(bool, answerYes);
    QFETCH(bool, asked);
    QFETCH(bool, rebootAfter);

    TScriptWizard wizard(m_catalogue);
    auto* clicked = wizard.findChild<QCheckBox*>(box);
    auto* reboot = wizard.actionBox(W::Reboot);
    // The starting state is set before the hook exists. setChecked does not emit clicked, so the
    // rows that begin with a ticked box raise no question here.
    clicked->setChecked(tickedBefore);
    reboot->setChecked(rebootBefore);
    QStringList questions;
    // Records each question and answers at once instead of opening a window. It refers to locals
    // of this test, and cleanup removes it afterwards.
    SetMessageDlgHook([&](const QString& text, MsgDlgType type, MsgDlgButtons buttons) {
        questions << text;
        // QCOMPARE expands to a plain return on failure, which would not compile in a lambda
        // returning a button; the inner lambda returns nothing and makes it possible.
        [&] {
            QCOMPARE(int(type), int(MsgDlgType::Warning));
            QCOMPARE(buttons, MsgDlgBtn::Yes | MsgDlgBtn::No);
        }();
        return answerYes ? MsgDlgBtn::Yes : MsgDlgBtn::No;
    });
    clicked->click();
    // The hook receives the text with its key still in it. The small language has no entry 1303,
    // so the comparison is with the key itself.
    QCOMPARE(questions, asked ? QStringList { "$QOR1303" } : QStringList {});
    QCOMPARE(reboot->isChecked(), rebootAfter);
    // The clicked box changes state whatever the answer was; No declines the reboot, not the tick.
    QCOMPARE(clicked->isChecked(), !tickedBefore);
}

void DialogsTest::textWizard()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Profile"));
    const QString ini = dir.filePath(QStringLiteral("qor_se.ini"));
    // The first line is the title shown in the combo and the rest is the body. The placeholder is
    // written in two cases, and both must be replaced.
    WriteFile(folder + "/answer.prf", "Forum answer\r\nRun [code]$script$[/code]\r\nagain: $SCRIPT$\r\n");
    // A file with a title alone is still a valid profile, with an empty body.
    WriteFile(folder + "/title_only.prf", "Only a title\r\n");
    // Does not match *.prf, so the combo must end up with two entries and not three.
    WriteFile(folder + "/ignored.txt", "Not a profile\r\nx\r\n");

    TTextWizard wizard(folder, ini);
    auto* combo = wizard.findChild<QComboBox*>(QStringLiteral("cbTemplate"));
    auto* memo = wizard.findChild<QPlainTextEdit*>(QStringLiteral("mmRes"));
    QVERIFY(combo && memo);
    // Building the window reads no profiles; the memo holds its initial text until Prepare.
    QCOMPARE(memo->toPlainText(), QStringLiteral("Memo1"));

    const struct {
        const char* lastTemplate; // nullptr: no settings file
        const char* selectedTitle;
        const char* result;
        const char* stored;
    } cases[] = {
        { "ANSWER.PRF", "Forum answer", "Run [code]begin end.[/code]\nagain: begin end.\n", "answer.prf" },
        { "title_only.prf", "Only a title", "", "title_only.prf" },
    };
    for (const auto& c : cases) {
        IniFile settings;
        settings.writeString(QStringLiteral("TextWizard"), QStringLiteral("LastTemplate"), c.lastTemplate);
        QVERIFY(settings.save(ini));
        // The blanks and line break around the script are trimmed, so the profile receives "begin
        // end." alone.
        QVERIFY(wizard.Prepare(QStringLiteral("  begin end.\r\n ")));
        // The same wizard is prepared again in each pass, so a count of 2 also shows that the
        // combo is cleared before refilling.
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentText(), QString::fromLatin1(c.selectedTitle));
        QCOMPARE(memo->toPlainText(), QString::fromLatin1(c.result));
        wizard.Finish();
        // Read through a new IniFile, so the value comes from the disk and not from the settings
        // object above.
        QCOMPARE(IniFile(ini).readString(QStringLiteral("TextWizard"), QStringLiteral("LastTemplate")),
            QString::fromLatin1(c.stored));
    }

    // A LastTemplate that no longer exists: the first profile of the list.
    IniFile settings;
    settings.writeString(QStringLiteral("TextWizard"), QStringLiteral("LastTemplate"), QStringLiteral("gone.prf"));
    QVERIFY(settings.save(ini));
    QVERIFY(wizard.Prepare(QStringLiteral("x")));
    QCOMPARE(combo->currentIndex(), 0);

    // Changing the profile applies it; the copy is the edited memo as Unicode text.
    combo->setCurrentIndex(combo->findText(QStringLiteral("Forum answer")));
    QCOMPARE(memo->toPlainText(), QStringLiteral("Run [code]x[/code]\nagain: x\n"));
    // Stands for an edit by hand; its Cyrillic letters and check mark would be lost in a
    // single-byte clipboard text.
    memo->setPlainText(QStringLiteral("Правка ✓"));
    wizard.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Правка ✓"));
}

void DialogsTest::textWizardEmptyFolder()
{
    QTemporaryDir dir;
    // Neither the folder nor its parent exists at this point.
    const QString folder = dir.filePath(QStringLiteral("missing/Profile"));
    const QString ini = dir.filePath(QStringLiteral("qor_se.ini"));
    TTextWizard wizard(folder, ini);
    // A missing folder counts as an empty one, not as a failed read, and Prepare creates it on the
    // way.
    QVERIFY(wizard.Prepare(QStringLiteral("begin end.")));
    QVERIFY(QDir(folder).exists());
    QCOMPARE(wizard.findChild<QComboBox*>(QStringLiteral("cbTemplate"))->count(), 0);
    // Without a profile there is no item data, so applySelection returns early and leaves the memo
    // alone.
    QCOMPARE(wizard.findChild<QPlainTextEdit*>(QStringLiteral("mmRes"))->toPlainText(), QStringLiteral("Memo1"));
    wizard.Finish();
    // With no selection Finish passes an empty name, and "-" is what ends up in the settings.
    QCOMPARE(
        IniFile(ini).readString(QStringLiteral("TextWizard"), QStringLiteral("LastTemplate")), QStringLiteral("-"));
}

void DialogsTest::selectTemplate()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Template"));
    // The body after the title line must come back exactly as written, including the blanks around
    // the bar and the final CRLF.
    WriteFile(folder + "/z.txt", "Zeta\r\nbegin\r\n  |  \r\nend.\r\n");
    // Two files share a title, so a lookup by title could return the wrong body; both must stay
    // reachable through their own rows.
    WriteFile(folder + "/same1.txt", "Same title\r\nbegin\r\n // one\r\nend.\r\n");
    WriteFile(folder + "/same2.txt", "Same title\r\nbegin\r\n // two\r\nend.\r\n");
    WriteFile(folder + "/alpha.txt", "alpha\r\n");
    WriteFile(folder + "/empty.txt", "");

    TSelectTemplateDLG dlg(folder);
    auto* list = dlg.findChild<QListWidget*>(QStringLiteral("lbTemplates"));
    QVERIFY(list);
    QVERIFY(dlg.Prepare());
    QStringList titles;
    for (int i = 0; i < list->count(); ++i)
        titles << list->item(i)->text();
    // Five files give four titles, as the empty one is left out. "alpha" comes before "Same
    // title", which requires sorting without regard to case: by character code "S" would precede
    // "a".
    QCOMPARE(titles, (QStringList { "alpha", "Same title", "Same title", "Zeta" }));
    QCOMPARE(list->currentRow(), 0);
    // The first row is selected, but that template consists of a title only, so its body is empty.
    QCOMPARE(dlg.Body(), QString());

    list->setCurrentRow(3);
    QCOMPARE(dlg.Body(), QStringLiteral("begin\r\n  |  \r\nend.\r\n"));
    QStringList bodies;
    for (int row : { 1, 2 }) {
        list->setCurrentRow(row);
        bodies << dlg.Body();
    }
    // The order of the two equal titles is not fixed by the test, so the bodies are sorted before
    // they are compared.
    bodies.sort();
    QCOMPARE(bodies, (QStringList { "begin\r\n // one\r\nend.\r\n", "begin\r\n // two\r\nend.\r\n" }));

    // Files added while the program runs appear at the next opening.
    WriteFile(folder + "/b.txt", "Beta\r\nbegin end.\r\n");
    // Prepare on the same dialog reads the folder again and replaces the list: the four earlier
    // entries and Beta make five.
    QVERIFY(dlg.Prepare());
    QCOMPARE(list->count(), 5);

    QTemporaryDir emptyDir;
    // The folder does not exist yet; as with the text wizard, that gives an empty list and not an
    // error.
    TSelectTemplateDLG empty(emptyDir.filePath(QStringLiteral("Template")));
    QVERIFY(empty.Prepare());
    QCOMPARE(empty.findChild<QListWidget*>(QStringLiteral("lbTemplates"))->count(), 0);
    QCOMPARE(empty.Body(), QString());
}

void DialogsTest::shippedLanguagesCoverEveryDialog_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("EN") << "EN";
    QTest::newRow("RU") << "RU";
}

void DialogsTest::shippedLanguagesCoverEveryDialog()
{
    QFETCH(QString, language);
    // QORSE_BUILD_DATA is a string literal supplied by the build and joined to the path at compile
    // time.
    TTranslate shipped(QStringLiteral(QORSE_BUILD_DATA "/Base/"));
    QVERIFY(shipped.LoadLanguage(language));
    // The shipped language is current only while the four windows are built, as their constructors
    // translate the texts.
    TTranslate::setCurrent(&shipped);
    QTemporaryDir dir;
    QList<QWidget*> forms { new TScriptWizard(m_catalogue), new TTextWizard(dir.filePath("P"), dir.filePath("i.ini")),
        new TSelectTemplateDLG(dir.filePath("T")), new TAboutDLG };
    // Restored before the checks, because a failing check returns at once and would otherwise
    // leave the global pointer on a local object.
    TTranslate::setCurrent(&m_translator);
    for (QWidget* form : forms) {
        // The windows are neither prepared nor shown; captions, tooltips and combo items set at
        // construction are what is examined.
        for (const QString& text : VisibleTexts(form)) {
            QVERIFY2(!text.contains(QLatin1String("$QOR")) && !text.contains(QLatin1String("[?")),
                qPrintable(form->objectName() + ": " + text));
        }
    }
    // Found through last(), so the about window must remain the final entry of the list above.
    auto* version = forms.last()->findChild<QLabel*>(QStringLiteral("Label2"));
    QVERIFY(version->text().contains(QLatin1String(" 4.42 ")) && version->text().endsWith(QLatin1String("15.12.2013")));
    // The windows were created without a parent, so nothing else deletes them.
    qDeleteAll(forms);
}

// Supplies main together with the application object that widgets need. The moc file is included
// below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
