/*
 * Checks registration and removal of the .qor file type on two back ends: a Windows classes root
 * kept in a map, and XDG data files written into a temporary folder. Both are driven the same way:
 * register, compare the complete result with literal expected content, register again, then remove
 * twice, so that repeating a call is shown to change nothing. Cache tool calls are recorded by a
 * callback instead of being run, and their order is compared as well. The last test goes through
 * FileTypeRegistry::ForThisSystem and therefore changes a process-wide environment variable, which
 * it puts back before it checks its results.
 */
#include "qor_se/shell/ClassesRootFileTypes.h"
#include "qor_se/shell/XdgFileTypes.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The classes root in memory: key -> default value (nullopt: the key only).
class MemoryClassesRoot : public ClassesRootStore {
public:
    bool CreateKey(const QString& key) override
    {
        // The refusal is an exact match on this one key, so subkeys of a refused key can still be
        // written.
        if (refused.contains(key))
            return false;
        // A key that exists keeps its value. Inserting nullopt unconditionally would wipe the
        // default that an earlier registration had set.
        if (!keys.contains(key))
            keys.insert(key, std::nullopt);
        return true;
    }
    bool SetDefault(const QString& key, const QString& value) override
    {
        if (refused.contains(key))
            return false;
        // Creates the key when it is missing and overwrites it otherwise. Parent keys are not
        // added, so they appear in the map only if the code under test creates them.
        keys.insert(key, value);
        return true;
    }
    void DeleteTree(const QString& key) override
    {
        // erase() already returns the next entry, so the loop header has no increment. The
        // backslash added to the prefix limits the match to real subkeys: deleting
        // "QOR_Script_File" takes "QOR_Script_File\DefaultIcon" but would leave a key named
        // "QOR_Script_File2".
        for (auto it = keys.begin(); it != keys.end();)
            it = it.key().compare(key, Qt::CaseInsensitive) == 0
                    || it.key().startsWith(key + QLatin1Char('\\'), Qt::CaseInsensitive)
                ? keys.erase(it)
                : std::next(it);
    }

    // Comparing this map with an expected one finds missing keys, extra keys and wrong values in a
    // single step.
    QMap<QString, std::optional<QString>> keys;
    QStringList refused; // keys that cannot be written (no rights)
};

using Keys = QMap<QString, std::optional<QString>>;

// The folder names contain spaces, so a command line built without quotes would differ from the
// expected one.
const QString kProgram = QStringLiteral("C:\\Program Files\\QOR tools\\qor_se.exe");

// The complete result of a registration into an empty root. The icon value is the bare path while
// the command is quoted, and the intermediate Shell and Shell\Open keys are absent, so creating
// them explicitly would fail the comparison.
Keys RegisteredKeys()
{
    return {
        { QStringLiteral(".qor"), QStringLiteral("QOR_Script_File") },
        { QStringLiteral("QOR_Script_File"), std::nullopt },
        { QStringLiteral("QOR_Script_File\\DefaultIcon"), kProgram },
        { QStringLiteral("QOR_Script_File\\Shell\\Open\\command"),
            QStringLiteral("\"C:\\Program Files\\QOR tools\\qor_se.exe\" \"%1\"") },
    };
}

TEST(ClassesRootFileTypes, RegisterTwiceRemoveTwice)
{
    MemoryClassesRoot root;
    // A foreign file type that has to survive both registering and removing.
    root.keys.insert(QStringLiteral(".txt"), QStringLiteral("txtfile"));
    ClassesRootFileTypes types(root);

    types.Register(kProgram);
    Keys expected = RegisteredKeys();
    expected.insert(QStringLiteral(".txt"), QStringLiteral("txtfile"));
    EXPECT_EQ(root.keys, expected);

    // A changed value shows that the second Register writes its values again instead of stopping
    // because the keys are there.
    root.keys[QStringLiteral("QOR_Script_File\\DefaultIcon")] = QStringLiteral("stale");
    types.Register(kProgram);
    EXPECT_EQ(root.keys, expected);

    types.Remove();
    EXPECT_EQ(root.keys, Keys({ { QStringLiteral(".txt"), QStringLiteral("txtfile") } }));
    // The keys are gone by now, so this covers removal with nothing to remove.
    types.Remove();
    EXPECT_EQ(root.keys, Keys({ { QStringLiteral(".txt"), QStringLiteral("txtfile") } }));
}

TEST(ClassesRootFileTypes, KeyWithoutRightsIsSkipped)
{
    MemoryClassesRoot root;
    // Both creating .qor and setting its default fail here. The other three keys must still be
    // written, so one failure may not end the registration.
    root.refused << QStringLiteral(".qor");
    ClassesRootFileTypes(root).Register(kProgram);
    Keys expected = RegisteredKeys();
    expected.remove(QStringLiteral(".qor"));
    EXPECT_EQ(root.keys, expected);
}

TEST(FileTypeRegistry, OpenCommandQuotesProgramAndFile)
{
    // The program is quoted even when its path has no space.
    EXPECT_EQ(FileTypeRegistry::OpenCommand(QStringLiteral("C:\\QOR\\qor_se.exe")),
        QStringLiteral("\"C:\\QOR\\qor_se.exe\" \"%1\""));
    EXPECT_EQ(
        FileTypeRegistry::OpenCommand(kProgram), QStringLiteral("\"C:\\Program Files\\QOR tools\\qor_se.exe\" \"%1\""));
}

class XdgFileTypesTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so no test works in an
    // invalid folder.
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    // The callback writes to this fixture's runs through the captured this pointer, so the
    // returned object must not outlive the fixture. Each call becomes one string, the program and
    // its arguments joined by blanks.
    XdgFileTypes Types()
    {
        return XdgFileTypes(
            home.path(), QStringLiteral("QOR Script Editor"), [this](const QString& program, const QStringList& args) {
                runs << program + QLatin1Char(' ') + args.join(QLatin1Char(' '));
            });
    }
    QString Read(const QString& path)
    {
        QFile f(path);
        // The marker keeps a missing file apart from an empty one when a comparison fails.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }
    // The order is part of the expectation: the MIME database first, then the desktop database.
    QStringList CacheRuns() const
    {
        return { QStringLiteral("update-mime-database ") + home.path() + QStringLiteral("/mime"),
            QStringLiteral("update-desktop-database ") + home.path() + QStringLiteral("/applications") };
    }

    QTemporaryDir home;
    QStringList runs;
};

TEST_F(XdgFileTypesTest, RegisterTwiceRemoveTwice)
{
    XdgFileTypes types = Types();
    const QString mimePath = home.filePath(QStringLiteral("mime/packages/qor_se-script.xml"));
    const QString entryPath = home.filePath(QStringLiteral("applications/qor_se.desktop"));
    const QString mime = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                        "  <mime-type type=\"text/x-qor-script\">\n"
                                        "    <comment>QOR script</comment>\n"
                                        "    <sub-class-of type=\"text/plain\"/>\n"
                                        "    <glob pattern=\"*.qor\"/>\n"
                                        "  </mime-type>\n"
                                        "</mime-info>\n");
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=QOR Script Editor\n"
                                         "Exec=\"/opt/qor tools/qor_se\" %f\n"
                                         "MimeType=text/x-qor-script;\n"
                                         "Terminal=false\n"
                                         "Categories=Development;TextEditor;\n");

    // The second pass finds both files in place and must leave the same bytes. Since runs is
    // cleared in each pass, it also shows that registering again rebuilds both caches.
    for (int pass = 0; pass < 2; ++pass) {
        runs.clear();
        types.Register(QStringLiteral("/opt/qor tools/qor_se"));
        EXPECT_EQ(Read(mimePath), mime) << "pass " << pass;
        EXPECT_EQ(Read(entryPath), entry) << "pass " << pass;
        EXPECT_EQ(runs, CacheRuns());
    }

    runs.clear();
    types.Remove();
    EXPECT_FALSE(QFile::exists(mimePath));
    EXPECT_FALSE(QFile::exists(entryPath));
    EXPECT_EQ(runs, CacheRuns());

    runs.clear();
    types.Remove();
    EXPECT_TRUE(runs.isEmpty()) << "nothing registered: no cache rebuilt";
    // Looks only at files directly in the data folder; the mime and applications subfolders may
    // remain.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList());
}

TEST(XdgFileTypes, ExecQuotesThePath)
{
    // Inside the quotes " ` $ \ are escaped, then every backslash is doubled for the string value.
    const struct {
        // Worked example for back\slash: the single backslash is escaped to two, and doubling
        // makes four, written as eight in the C++ literal. A $ becomes \$ and then \\$.
        const char* path;
        const char* exec;
    } cases[] = {
        { "/usr/bin/qor_se", "Exec=\"/usr/bin/qor_se\" %f" },
        { "/home/a b/qor_se", "Exec=\"/home/a b/qor_se\" %f" },
        { "/home/$HOME/\"q\"/qor_se", "Exec=\"/home/\\\\$HOME/\\\\\"q\\\\\"/qor_se\" %f" },
        { "/home/back\\slash/qor_se", "Exec=\"/home/back\\\\\\\\slash/qor_se\" %f" },
    };
    for (const auto& c : cases) {
        const QStringList lines
            = XdgFileTypes::DesktopEntry(QString::fromUtf8(c.path), QStringLiteral("E")).split(QLatin1Char('\n'));
        // Matches a complete line, so the quotes and the trailing %f are checked too.
        EXPECT_TRUE(lines.contains(QString::fromUtf8(c.exec))) << c.path << "\n" << lines.join('\n').toStdString();
    }
}

TEST(XdgFileTypes, ForThisSystemWritesIntoXdgDataHome)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // A null result means the variable was not set, which differs from set but empty. The restore
    // below depends on that difference.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    FileTypeRegistry::ForThisSystem(QStringLiteral("QOR Script Editor"))->Register(QStringLiteral("/opt/q/qor_se"));
    // The outcomes are stored first and checked only after the environment is restored.
    const bool mime = QFile::exists(home.filePath(QStringLiteral("mime/packages/qor_se-script.xml")));
    const bool entry = QFile::exists(home.filePath(QStringLiteral("applications/qor_se.desktop")));
    // With the real cache tool installed, the glob lands in the rebuilt cache.
    const bool toolInstalled = !QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty();
    // Lines in globs2 begin with a weight, so the test searches for the type and pattern inside
    // the file instead of comparing a whole line.
    QFile globs(home.filePath(QStringLiteral("mime/globs2")));
    const bool globbed = globs.open(QIODevice::ReadOnly) && globs.readAll().contains("text/x-qor-script:*.qor");
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
    EXPECT_TRUE(mime);
    EXPECT_TRUE(entry);
    // Without the tool nothing builds globs2, so its content is checked only where the tool was
    // found on the path.
    if (toolInstalled) {
        EXPECT_TRUE(globbed);
    }
}

} // namespace
