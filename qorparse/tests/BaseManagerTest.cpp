/*
 * Checks the sorting and splitting of base files on plain line lists, then the whole path through
 * a manager on a test folder. Choosing a base loads its file into the pane; saving drops
 * duplicates, writes the file, hands back the pane and updates the counts in the status panels.
 * The malware and hash bases are sorted, while the service base keeps its order and holds two
 * sections in one file, of which the pane shows one.
 */
#include "TestSupport.h"

#include "common/TextFile.h"
#include "qorparse/bases/BaseManager.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Layout of the service base: this heading, the first section, one empty line, the second heading,
// the second section.
const QString H1 = QStringLiteral("[Службы Файловых вирусов]");
const QString H2 = QStringLiteral("[Обычные вредные службы]");

// Undecoded, so that line ends and a byte order mark show. A file that cannot be opened gives
// empty bytes, which no expectation here accepts.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads through TextFile, which copes with either encoding, and splits as the pane does, so the
// line end after the last line adds no empty entry.
QStringList fileLines(const QString& path)
{
    TextFile f;
    EXPECT_TRUE(f.read(path)) << path.toStdString();
    return BaseManager::linesFromPaneText(f.text);
}

QStringList leftovers(const TestApp& app)
{
    return QDir(app.path() + QStringLiteral("Base")).entryList(QStringList { QStringLiteral(".*") }, QDir::Files);
}

} // namespace

TEST(BaseManagerSort, MalwareAndHashTables)
{
    struct Case {
        const char* name;
        bool hash;
        QStringList pane, retained, duplicates;
    };
    const QString evilUpper = QStringLiteral("C:\\WINDOWS\\Evil.EXE");
    const QString evil = QStringLiteral("c:\\windows\\evil.exe");
    const QString md5a = QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");
    const QString md5b = QStringLiteral("0cc175b9c0f1b6a831c399e269772661");
    // Malware lines are trimmed and lower-cased before comparing, and an empty line sorts first.
    // Hash lines are kept in upper case but listed as duplicates in lower case: four lines with
    // two values give two kept and two duplicates. Blanks are not cut from a kept hash, so
    // variants with one and two blanks both stay; a variant gives way to the bare value, though,
    // even when that was typed after it.
    const Case cases[] = {
        { "malware: same path in capitals and lower case with a blank, plus an empty line", false,
            { evilUpper, evil + QStringLiteral(" "), QString() }, { QString(), evil }, { evil } },
        { "malware: the first empty line is kept, the others are duplicates", false,
            { QStringLiteral("b"), QString(), QStringLiteral("  "), QStringLiteral("a") },
            { QString(), QStringLiteral("a"), QStringLiteral("b") }, { QString() } },
        { "malware: Cyrillic letters compare without case", false,
            { QStringLiteral("c:\\Программы\\Вирус.exe"), QStringLiteral("C:\\ПРОГРАММЫ\\вирус.EXE") },
            { QStringLiteral("c:\\программы\\вирус.exe") }, { QStringLiteral("c:\\программы\\вирус.exe") } },
        { "malware: markers lower-cased and sorted with the rest", false,
            { QStringLiteral("REGEXP#Abc"), QStringLiteral("  e#.SCR"), QStringLiteral("regexp#abc") },
            { QStringLiteral("e#.scr"), QStringLiteral("regexp#abc") }, { QStringLiteral("regexp#abc") } },
        { "hash: mixed case saved in upper case, sorted, each value once", true,
            { md5a, md5a.toUpper(), md5b, QStringLiteral("D41d8cd98f00b204e9800998ecf8427E") },
            { md5b.toUpper(), md5a.toUpper() }, { md5a, md5a } },
        { "hash: a trailing blank after the bare value is a duplicate", true,
            { md5a + QStringLiteral(" "), md5a.toUpper() }, { md5a.toUpper() }, { md5a + QStringLiteral(" ") } },
        { "hash: each untrimmed variant kept once", true,
            { md5a + QStringLiteral(" "), md5a + QStringLiteral(" "), md5a + QStringLiteral("  ") },
            { md5a.toUpper() + QStringLiteral(" "), md5a.toUpper() + QStringLiteral("  ") },
            { md5a + QStringLiteral(" ") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SortedLines out = c.hash ? BaseManager::sortHashLines(c.pane) : BaseManager::sortMalwareLines(c.pane);
        EXPECT_EQ(out.retained, c.retained);
        EXPECT_EQ(out.duplicates, c.duplicates);
    }
}

TEST(BaseManagerSort, ServiceBaseTable)
{
    // edited is the section in the pane, other the section left alone, and file the complete file
    // built from both, layout lines included.
    struct Case {
        const char* name;
        ServiceSection section;
        QStringList edited, other, file, duplicates;
    };
    const QString v1 = QStringLiteral("virus1"), v2 = QStringLiteral("virus2");
    const QString s1 = QStringLiteral("svc1"), s2 = QStringLiteral("svc2");
    // Nothing is sorted. An edited line is dropped when it equals an earlier line of the file,
    // trimmed and without regard to case, and layout lines count too: VIRUS1 meets virus1 of the
    // other section, an empty line meets the separator. Duplicates are listed trimmed but in the
    // typed case, while a kept line keeps even its leading blank. The other section is copied as
    // it is, so svc1 stays there twice in the fourth case.
    const Case cases[] = {
        { "section 2: a service of section 1 typed at the end is dropped", ServiceSection::Ordinary,
            { s1, s2, QStringLiteral("VIRUS1") }, { v1, v2 }, { H1, v1, v2, QString(), H2, s1, s2 },
            { QStringLiteral("VIRUS1") } },
        { "section 2: duplicates listed trimmed, lines kept as typed", ServiceSection::Ordinary,
            { s1, QStringLiteral(" svc1 "), QStringLiteral(" svc3"), QStringLiteral(" svc3"), s2 }, {},
            { H1, QString(), H2, s1, QStringLiteral(" svc3"), s2 }, { s1, QStringLiteral("svc3") } },
        { "section 2: an empty line meets the separator", ServiceSection::Ordinary, { QString(), s1 }, { v1 },
            { H1, v1, QString(), H2, s1 }, { QString() } },
        { "section 1: duplicates within the section, second section unchanged", ServiceSection::FileViruses,
            { v1, QStringLiteral(" Virus1 "), v2 }, { s1, s1 }, { H1, v1, v2, QString(), H2, s1, s1 },
            { QStringLiteral("Virus1") } },
        { "section 1: the heading typed into the pane is a duplicate", ServiceSection::FileViruses,
            { H1.toLower(), v1 }, { s1 }, { H1, v1, QString(), H2, s1 }, { H1.toLower() } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SortedLines out = BaseManager::buildServiceBase(c.edited, c.other, c.section);
        EXPECT_EQ(out.retained, c.file);
        EXPECT_EQ(out.duplicates, c.duplicates);
    }
}

TEST(BaseManagerSort, SplitServiceBase)
{
    struct Case {
        const char* name;
        QStringList file, first, second;
    };
    // Without a second heading nothing marks the border, so all lines go to the second section and
    // none is lost. A file of only the three layout lines yields two empty sections, not a stray
    // empty service.
    const Case cases[] = {
        { "layout as written", { H1, QStringLiteral("v1"), QStringLiteral("v2"), QString(), H2, QStringLiteral("s1") },
            { QStringLiteral("v1"), QStringLiteral("v2") }, { QStringLiteral("s1") } },
        { "only the three layout lines", { H1, QString(), H2 }, {}, {} },
        { "heading found without regard to case",
            { H1, QStringLiteral("v1"), QString(), H2.toUpper(), QStringLiteral("s1") }, { QStringLiteral("v1") },
            { QStringLiteral("s1") } },
        { "no second heading: the whole file is the second section", { QStringLiteral("a"), QStringLiteral("b") }, {},
            { QStringLiteral("a"), QStringLiteral("b") } },
        { "empty file", {}, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList edited, other;
        BaseManager::splitServiceBase(c.file, ServiceSection::FileViruses, &edited, &other);
        EXPECT_EQ(edited, c.first);
        EXPECT_EQ(other, c.second);
        // Same file, other section: the two answers swap. The lists still hold the first answer,
        // so the call has to replace their content, not add to it.
        BaseManager::splitServiceBase(c.file, ServiceSection::Ordinary, &edited, &other);
        EXPECT_EQ(edited, c.second);
        EXPECT_EQ(other, c.first);
    }
}

TEST(BaseManagerSort, PaneTextRoundTrip)
{
    // No lines and one empty line must give different pane texts, and so must a list with and
    // without an empty last line; otherwise a save without edits would change the number of lines.
    const QList<QStringList> cases = { {}, { QString() }, { QStringLiteral("a"), QString() },
        { QString(), QStringLiteral("a") }, { QStringLiteral("a"), QStringLiteral("b") } };
    for (const QStringList& lines : cases)
        EXPECT_EQ(BaseManager::linesFromPaneText(BaseManager::paneTextFromLines(lines)), lines);
    EXPECT_EQ(BaseManager::linesFromPaneText(QStringLiteral("a\r\nb\r\n")),
        (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
}

TEST(BaseManager, MalwareSaveWritesFileAndCounts)
{
    TestApp app;
    app.writeBase(QStringLiteral("Malware.txt"), QStringLiteral("c:\\a.exe\r\nc:\\b.exe\r\n"));
    BaseManager m(app.path());
    ASSERT_TRUE(m.chooseBase(ManagedBase::Malware));
    EXPECT_EQ(m.statusPanels(),
        (QStringList { QStringLiteral("Имя базы: Malware.txt"), QStringLiteral("Всего: 2"),
            QStringLiteral("Добавлено: 0"), QStringLiteral("Дубликатов: 0"), QString() }));
    QStringList pane = m.pane();
    // Two loaded and three typed make five. The second c:\a.exe, with its blank, is dropped, which
    // leaves 4 in total, 4 - 2 = 2 added and 1 duplicate.
    pane << QStringLiteral("C:\\C.EXE") << QStringLiteral("c:\\a.exe ") << QStringLiteral("c:\\d.exe");
    BaseSaveResult r = m.save(pane);
    ASSERT_TRUE(r.written) << r.error.toStdString();
    const QStringList expected = { QStringLiteral("c:\\a.exe"), QStringLiteral("c:\\b.exe"),
        QStringLiteral("c:\\c.exe"), QStringLiteral("c:\\d.exe") };
    EXPECT_EQ(r.pane, expected);
    EXPECT_EQ(r.duplicates, QStringList { QStringLiteral("c:\\a.exe") });
    // CR LF follows each line, the last included.
    EXPECT_EQ(fileBytes(app.path() + QStringLiteral("Base/Malware.txt")),
        QByteArray("c:\\a.exe\r\nc:\\b.exe\r\nc:\\c.exe\r\nc:\\d.exe\r\n"));
    EXPECT_EQ(m.statusPanels().mid(1, 3),
        (QStringList { QStringLiteral("Всего: 4"), QStringLiteral("Добавлено: 2"), QStringLiteral("Дубликатов: 1") }));
    // The malware base counts added lines from its last save.
    r = m.save(r.pane);
    // Saving the returned pane again compares 4 with 4, not with the 2 first loaded.
    EXPECT_EQ(m.statusPanels().mid(1, 3),
        (QStringList { QStringLiteral("Всего: 4"), QStringLiteral("Добавлено: 0"), QStringLiteral("Дубликатов: 0") }));
    // Removing lines never shows a negative count.
    r = m.save(expected.mid(0, 1));
    // One line left after four would give 1 - 4 = -3; the panel stops at 0.
    EXPECT_EQ(m.statusPanels().at(2), QStringLiteral("Добавлено: 0"));
    EXPECT_TRUE(leftovers(app).isEmpty()) << leftovers(app).join(QLatin1Char(' ')).toStdString();
}

TEST(BaseManager, ServiceBaseTwoSavesCountFromLoad)
{
    TestApp app;
    app.writeBase(QStringLiteral("BlackService.txt"),
        H1 + QStringLiteral("\r\nvirus1\r\n\r\n") + H2 + QStringLiteral("\r\nsvc1\r\n"));
    BaseManager m(app.path());
    ASSERT_TRUE(m.chooseBase(ManagedBase::BlackService));
    EXPECT_EQ(m.section(), ServiceSection::Ordinary);
    EXPECT_EQ(m.pane(), QStringList { QStringLiteral("svc1") });
    QStringList pane = m.pane();
    pane << QStringLiteral("svc2") << QStringLiteral("Virus1");
    BaseSaveResult r = m.save(pane);
    ASSERT_TRUE(r.written);
    // Unlike the malware base, the service pane comes back as typed, Virus1 included. Only the
    // file is without it, because virus1 already stands in the first section.
    EXPECT_EQ(r.pane, pane);
    EXPECT_EQ(r.duplicates, QStringList { QStringLiteral("Virus1") });
    EXPECT_EQ(fileLines(app.path() + QStringLiteral("Base/BlackService.txt")),
        (QStringList { H1, QStringLiteral("virus1"), QString(), H2, QStringLiteral("svc1"), QStringLiteral("svc2") }));
    // The pane had one line when loaded, and 3 - 1 gives the 2 shown as added.
    EXPECT_EQ(m.statusPanels().mid(1, 3),
        (QStringList { QStringLiteral("Всего: 3"), QStringLiteral("Добавлено: 2"), QStringLiteral("Дубликатов: 1") }));
    r = m.save(r.pane);
    // Still 2 after a second save: here the count runs from the load, and a save does not move its
    // starting point as it does for the malware base.
    EXPECT_EQ(m.statusPanels().at(2), QStringLiteral("Добавлено: 2"));

    // The other section comes from the saved file; unsaved edits are dropped.
    m.chooseSection(ServiceSection::FileViruses);
    EXPECT_EQ(m.pane(), QStringList { QStringLiteral("virus1") });
    m.chooseSection(ServiceSection::Ordinary);
    EXPECT_EQ(m.pane(), (QStringList { QStringLiteral("svc1"), QStringLiteral("svc2") }));
    // Going back to the section loads it anew, so counting starts again at the two lines found.
    EXPECT_EQ(m.statusPanels().mid(1, 3),
        (QStringList { QStringLiteral("Всего: 2"), QStringLiteral("Добавлено: 0"), QStringLiteral("Дубликатов: 0") }));
}

// Only HashBase.txt exists, so choosing the other two bases fails. A failed choice has to leave
// base, pane and panels as they were, since the earlier base is still open. ManagedBase::None
// needs no file and empties the pane.
TEST(BaseManager, MissingBaseChangesNothing)
{
    TestApp app;
    app.writeBase(QStringLiteral("HashBase.txt"), QStringLiteral("ABC\r\n"));
    BaseManager m(app.path());
    ASSERT_TRUE(m.chooseBase(ManagedBase::Hash));
    const QStringList panels = m.statusPanels();
    EXPECT_FALSE(m.chooseBase(ManagedBase::Malware));
    EXPECT_FALSE(m.chooseBase(ManagedBase::BlackService));
    EXPECT_EQ(m.base(), ManagedBase::Hash);
    EXPECT_EQ(m.pane(), QStringList { QStringLiteral("ABC") });
    EXPECT_EQ(m.statusPanels(), panels);
    EXPECT_TRUE(m.chooseBase(ManagedBase::None));
    EXPECT_TRUE(m.pane().isEmpty());
}

TEST(BaseManager, UnwritableBaseReportedAndNothingLost)
{
    TestApp app;
    app.writeBase(QStringLiteral("HashBase.txt"), QStringLiteral("ABC\r\n"));
    BaseManager m(app.path());
    ASSERT_TRUE(m.chooseBase(ManagedBase::Hash));
    // A folder in the file's place cannot be replaced, even by root.
    QFile::remove(app.path() + QStringLiteral("Base/HashBase.txt"));
    ASSERT_TRUE(QDir(app.path()).mkpath(QStringLiteral("Base/HashBase.txt")));
    const QStringList typed = { QStringLiteral("abc"), QStringLiteral("def") };
    // After a failed save the typed lines come back as they were, neither sorted nor in capitals,
    // so they can be saved again. Total and starting count stay at the one line loaded.
    const BaseSaveResult r = m.save(typed);
    EXPECT_FALSE(r.written);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(r.pane, typed);
    EXPECT_EQ(m.statusPanels().at(1), QStringLiteral("Всего: 1"));
    EXPECT_EQ(m.linesAtLoad(), 1);
    EXPECT_TRUE(leftovers(app).isEmpty());
}

TEST(BaseManager, EncodingKeptUnlessALineWouldBeLost)
{
    TestApp app;
    const QString svc = QStringLiteral("служба");
    app.writeFile(
        QStringLiteral("Base/Malware.txt"), TextFile::encode(svc + QStringLiteral("\r\n"), TextFile::Encoding::Ansi));
    BaseManager m(app.path());
    ASSERT_TRUE(m.chooseBase(ManagedBase::Malware));
    EXPECT_EQ(m.pane(), QStringList { svc });
    const QString path = app.path() + QStringLiteral("Base/Malware.txt");
    // Every line fits the Cyrillic code page, so the file must stay in it. Latin b sorts before
    // the Cyrillic word.
    ASSERT_TRUE(m.save({ svc, QStringLiteral("b") }).written);
    EXPECT_EQ(fileBytes(path),
        TextFile::encode(QStringLiteral("b\r\n") + svc + QStringLiteral("\r\n"), TextFile::Encoding::Ansi));
    // A name the Cyrillic code page lacks would turn into '?'.
    const QString chinese = QStringLiteral("c:\\程序\\a.exe");
    ASSERT_TRUE(m.save({ svc, chinese }).written);
    // These three bytes are the UTF-8 byte order mark. The whole file changes encoding, not just
    // the line that needed it.
    EXPECT_TRUE(fileBytes(path).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(fileLines(path), (QStringList { chinese, svc }));
}
