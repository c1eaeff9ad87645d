/*
 * Checks the command catalogue from its binary records and its textual source to the call text a
 * chosen command yields, along with the recently used list and the saved dialog settings.
 * Catalogue and language data are built in memory by the Fixtures helpers, while the settings go
 * through a real file in a temporary folder. The current translator is shared static state, so the
 * test that sets it also resets it.
 */
#include "common/IniFile.h"
#include "qor_se/catalogue/AddCmdSettings.h"
#include "qor_se/catalogue/CatalogueSource.h"
#include "qor_se/catalogue/TVSEData.h"
#include "qor_se/i18n/TTranslate.h"
#include "qor_se/tests/TestFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using Fixtures::Command;

// Each parameter name yields one placeholder: ' ' in a string group, a blank in any other. Names
// joined by commas share their group's type, so "const AFileName, AReason: string" gives two
// quoted blanks, and (integer; boolean; string) gives "( , ,' ')". Without parameters, or without
// the closing bracket, the call has no brackets at all.
TEST(BuildCallText, CallFromDeclaration)
{
    const struct {
        const char* declaration;
        const char* call;
    } cases[] = {
        { "procedure QuarantineFile(FileName : string; Comment : string)", "QuarantineFile(' ',' ');" },
        { "procedure QuarantineFile(const AFileName, AReason: string);", "QuarantineFile(' ',' ');" },
        { "procedure RebootWindows(AForce : boolean)", "RebootWindows( );" },
        { "procedure ClearQuarantine;", "ClearQuarantine;" },
        { "procedure ClearQuarantine", "ClearQuarantine;" },
        { "function GetQORDirectory: string;", "GetQORDirectory;" },
        { "function DeleteFile(AFileName: string; AParam: string = ''): boolean;", "DeleteFile(' ',' ');" },
        { "procedure ExecuteRepair(ANumber: integer; AFlag: boolean; AName: string)", "ExecuteRepair( , ,' ');" },
        { "procedure X(A,B,C: integer; D: String)", "X( , , , );" }, // ":String" is no string group
        { "procedure Y(A: string;; B: integer;)", "Y(' ', );" }, // empty groups skipped
        { "PROCEDURE Upper(A: string)", "Upper(' ');" },
        { "function  Spaced ( A : string ) : integer ;", "Spaced(' ');" },
        { "procedure NoClose(A: string", "NoClose;" },
        { "procedure Empty()", "Empty;" },
    };
    for (const auto& c : cases) {
        const TQORCmdDescr cmd = Command(QString::fromLatin1(c.declaration));
        // The text starts with a line break and one blank of indentation, whatever the
        // declaration; the table lists only what follows them.
        EXPECT_EQ(TVSEData::BuildCallText(cmd, false), QStringLiteral("\r\n ") + QString::fromLatin1(c.call))
            << c.declaration;
    }
}

// The comment line appears only when the box is ticked and the command has a comment; "*" stands
// for the command's description. Keys are looked up in the current translator.
TEST(BuildCallText, CommentLine)
{
    // Text 2 has a blank at each end, which the star case expects to be trimmed away after the
    // "//".
    TTranslate translator(QStringLiteral("."));
    ASSERT_TRUE(translator.LoadLanguageData(Fixtures::LanguageImage({ { 1, QStringLiteral("Delete a file") },
                                                { 2, QStringLiteral(" Removes the file ") } }),
        QStringLiteral("lang_T.qor")));
    TTranslate::setCurrent(&translator);
    const QString decl = QStringLiteral("procedure DeleteFile(AFileName: string)");
    const struct {
        const char* what;
        QString comment;
        bool withComment;
        QString expected;
    } cases[] = {
        { "comment key", QStringLiteral("$QOR0001"), true,
            QStringLiteral("\r\n //Delete a file\r\n DeleteFile(' ');") },
        { "star takes the description", QStringLiteral("*"), true,
            QStringLiteral("\r\n //Removes the file\r\n DeleteFile(' ');") },
        { "empty comment, box ticked", QString(), true, QStringLiteral("\r\n DeleteFile(' ');") },
        { "box not ticked", QStringLiteral("$QOR0001"), false, QStringLiteral("\r\n DeleteFile(' ');") },
    };
    // Every case has $QOR0002 as its description, so the rows differ only in the comment and the
    // box.
    for (const auto& c : cases)
        EXPECT_EQ(
            TVSEData::BuildCallText(Command(decl, QStringLiteral("$QOR0002"), c.comment), c.withComment), c.expected)
            << c.what;
    // The translator is a local object; the static pointer must be cleared before it goes out of
    // scope.
    TTranslate::setCurrent(nullptr);

    // With no catalogue loaded, index 0 is as far out of range as -1, and both give an empty text.
    TVSEData empty(QStringLiteral("."));
    EXPECT_EQ(empty.BuildCallText(-1, true), QString());
    EXPECT_EQ(empty.BuildCallText(0, true), QString());
}

// Records follow one another without a separator, so the reader finds the next one only by taking
// exactly the right number of bytes from the current one.
TEST(Catalogue, RecordsInFileOrder)
{
    QByteArray body;
    // 1 type byte, three two-byte numbers (id, flags, text length) and 5 letters make 12 bytes.
    // The literal is split because the F of "Files" is a hex digit and would otherwise be drawn
    // into the \x00 escape.
    body.append(QByteArray("\x01\x05\x00\x03\x00\x05\x00"
                           "Files",
        12)); // group 5, flags 3
    body.append(QByteArray("\x07", 1)); // unknown type, alone
    // Type, number 9, group 5, one byte of kind, then two texts, each after its two-byte length: 1
    // + 2 + 2 + 1 + 2 + 4 + 2 + 11 = 25. The size is passed explicitly because the data contains
    // zero bytes.
    body.append(QByteArray("\x02\x09\x00\x05\x00\x01\x04\x00TEST\x0b\x00procedure T", 25));
    // Two zero lengths for description and comment take four bytes, the version the other four.
    // 4.40625 is exact in binary, so the comparison below does not depend on rounding.
    body.append(QByteArray("\x00\x00\x00\x00\x00\x00\x8d\x40", 8)); // empty texts, 4.40625
    QList<TQORCmdGroup> groups;
    QList<TQORCmdDescr> commands;
    // The count of 3 includes the record of unknown type, which is passed over as a single byte
    // without ending the read.
    ASSERT_TRUE(TVSEData::ReadCatalogueRecords(body, 3, groups, commands));
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].groupId, 5);
    EXPECT_EQ(groups[0].flags, 3);
    EXPECT_EQ(groups[0].name, QStringLiteral("Files"));
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands[0].number, 9);
    EXPECT_EQ(commands[0].kind, 1);
    // The name is stored in lower case although the record holds "TEST"; the declaration keeps its
    // spelling.
    EXPECT_EQ(commands[0].name, QStringLiteral("test"));
    EXPECT_EQ(commands[0].declaration, QStringLiteral("procedure T"));
    EXPECT_EQ(commands[0].description, QString());
    EXPECT_EQ(commands[0].comment, QString());
    EXPECT_FLOAT_EQ(commands[0].version, 4.40625f);

    groups.clear();
    commands.clear();
    EXPECT_FALSE(TVSEData::ReadCatalogueRecords(body, 1000000, groups, commands)) << "count beyond the body";
    EXPECT_EQ(groups.size() + commands.size(), 2) << "records read before the end stay";
    groups.clear();
    commands.clear();
    // Two bytes less cut into the version, the command's last field, and a command that is not
    // complete is not added.
    EXPECT_FALSE(TVSEData::ReadCatalogueRecords(body.left(body.size() - 2), 3, groups, commands));
    EXPECT_EQ(commands.size(), 0);
}

// The last argument of Command is the group; the first two commands leave it out and are found in
// group 1.
TEST(Catalogue, LoadFilterAndListEntries)
{
    TVSEData data(QStringLiteral("."));
    const QList<TQORCmdDescr> commands = {
        Command(
            QStringLiteral("procedure QuarantineFile(const AFileName, AReason: string);"), QStringLiteral("$QOR2001")),
        Command(QStringLiteral("procedure DeleteFile(AFileName: string);"), QStringLiteral("removes; see Quarantine")),
        Command(QStringLiteral("function ClearQuarantine: boolean;"), QString(), QString(), 2),
        Command(QStringLiteral("procedure RebootWindows(AForce: boolean);"), QString(), QString(), 2),
    };
    ASSERT_TRUE(data.LoadCatalogueData(Fixtures::CatalogueImage(commands), QStringLiteral("vse_ru.qor")));
    ASSERT_EQ(data.commands().size(), 4);
    EXPECT_EQ(data.IndexOfCommand(QStringLiteral("ClearQuarantine")), 2);
    EXPECT_EQ(data.IndexOfCommand(QStringLiteral("nothing")), -1);

    EXPECT_EQ(data.FilterCommands(TVSEData::kAllGroups, QString()), (QList<int> { 0, 1, 2, 3 }));
    // The filter text is trimmed and compared without regard to case, in the declaration and the
    // description: command 1 matches only through "see Quarantine".
    EXPECT_EQ(data.FilterCommands(TVSEData::kAllGroups, QStringLiteral(" QUARANT ")), (QList<int> { 0, 1, 2 }));
    // Group and text must both match, which leaves out command 0 although its declaration contains
    // the word.
    EXPECT_EQ(data.FilterCommands(2, QStringLiteral("quarant")), (QList<int> { 2 }));
    EXPECT_EQ(data.FilterCommands(1, QString()), (QList<int> { 0, 1 }));
    // The search sees the key "$QOR2001" itself, not the text it would be translated to.
    EXPECT_EQ(data.FilterCommands(TVSEData::kAllGroups, QStringLiteral("2001")), (QList<int> { 0 }))
        << "descriptions as stored";

    // The leading keyword is dropped in any case, so that the list sorts by command name.
    EXPECT_EQ(TVSEData::ListEntryText(QStringLiteral("Function F(p: string): integer;")),
        QStringLiteral("F(p: string): integer;"));
    // The indices go in in catalogue order, Quarantine, Delete, Clear, Reboot, and the entries
    // come back in alphabetical order.
    const auto entries = data.SortedListEntries({ 0, 1, 2, 3 });
    QStringList order;
    for (const auto& e : entries)
        order << e.first.left(6);
    EXPECT_EQ(order,
        (QStringList {
            QStringLiteral("ClearQ"), QStringLiteral("Delete"), QStringLiteral("Quaran"), QStringLiteral("Reboot") }));
    EXPECT_EQ(TVSEData::FindLastCmdEntry(entries, QStringLiteral("deletefile")), 1);
    // "-" is what the settings store when nothing was selected, and an empty name is what they
    // hold before the first save; neither may select an entry.
    EXPECT_EQ(TVSEData::FindLastCmdEntry(entries, QStringLiteral("-")), -1);
    EXPECT_EQ(TVSEData::FindLastCmdEntry(entries, QString()), -1);

    QStringList diagnostics;
    data.setErrorReporter([&](const QString& m) { diagnostics << m; });
    // The image differs from the accepted one only in its version, 4.33. The refused load also
    // empties the list filled by the earlier one and reports a single message.
    EXPECT_FALSE(data.LoadCatalogueData(Fixtures::CatalogueImage(commands, 4.33), QStringLiteral("vse_ru.qor")));
    EXPECT_TRUE(data.commands().isEmpty());
    EXPECT_EQ(diagnostics, QStringList { QStringLiteral("QOR-002 $QOR1109 vse_ru.qor $QOR0477") });
}

// Names are kept from oldest to newest, at most 20, and compared without regard to case.
TEST(Top20, MostRecentlyUsedRules)
{
    Top20List list;
    for (int i = 1; i <= 20; ++i)
        list.Take(QStringLiteral("cmd%1").arg(i));
    // A known name moves to the end and takes the new spelling; the size stays 20 because the old
    // "cmd5" goes.
    list.Take(QStringLiteral("CMD5"));
    EXPECT_EQ(list.names().size(), 20);
    EXPECT_EQ(list.names().last(), QStringLiteral("CMD5"));
    EXPECT_FALSE(list.Contains(QStringLiteral("nothing")));
    // A new name in a full list pushes out the first, cmd1, so cmd2 leads.
    list.Take(QStringLiteral("cmd21"));
    EXPECT_EQ(list.names().size(), 20);
    EXPECT_EQ(list.names().first(), QStringLiteral("cmd2")) << "the oldest went";

    IniFile ini;
    // Loading trims " a ", skips the empty item, drops "A" as a repeat of "a" and does not read
    // beyond Item20, which leaves a and b.
    ini.writeString(QStringLiteral("Top20"), QStringLiteral("Item1"), QStringLiteral(" a "));
    ini.writeString(QStringLiteral("Top20"), QStringLiteral("Item2"), QString());
    ini.writeString(QStringLiteral("Top20"), QStringLiteral("Item3"), QStringLiteral("A"));
    ini.writeString(QStringLiteral("Top20"), QStringLiteral("Item4"), QStringLiteral("b"));
    ini.writeString(QStringLiteral("Top20"), QStringLiteral("Item21"), QStringLiteral("c"));
    Top20List loaded;
    loaded.Load(ini);
    EXPECT_EQ(loaded.names(), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    // Saving numbers the items afresh, so b moves from Item4 to Item2, and it also clears the
    // stale Item21 that loading ignored.
    loaded.Save(ini);
    EXPECT_EQ(ini.readString(QStringLiteral("Top20"), QStringLiteral("Item2")), QStringLiteral("b"));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("Top20"), QStringLiteral("Item21")));
}

TEST(AddCmdSettingsTest, AcceptAndPersist)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qor_se.ini"));
    // The file does not exist yet, so these are the defaults: comment ticked, no last command.
    AddCmdSettings s = AddCmdSettings::Load(path);
    EXPECT_TRUE(s.comment);
    EXPECT_EQ(s.lastCmd, QString());

    s.Accept(QStringLiteral("deletefile"), false);
    ASSERT_TRUE(s.Save(path));
    // Accept changes only the object; reading the file again shows that Save wrote each value.
    s = AddCmdSettings::Load(path);
    EXPECT_FALSE(s.comment);
    EXPECT_EQ(s.lastCmd, QStringLiteral("deletefile"));
    EXPECT_EQ(s.top20.names(), QStringList { QStringLiteral("deletefile") });

    // Accepting without a selection still stores the tick, but records "-" as the last command.
    s.Accept(QString(), true);
    ASSERT_TRUE(s.Save(path));
    s = AddCmdSettings::Load(path);
    EXPECT_EQ(s.lastCmd, QStringLiteral("-"));
    EXPECT_TRUE(s.comment);
    EXPECT_EQ(s.top20.names(), QStringList { QStringLiteral("deletefile") }) << "nothing selected leaves the list";
}

// A command belongs to the group line before it, and its indented lines set single fields. Comment
// and blank lines produce no record, so this source gives four: a group, two commands and a bare
// record of type 9.
TEST(CatalogueSourceTest, ParseFormatRoundTrip)
{
    const QString source = QStringLiteral("# files\n"
                                          "group 3 flags 2: $QOR1903\n"
                                          "\n"
                                          "command: procedure QuarantineFile(const AFileName, AReason: string);\n"
                                          "  desc: $QOR2010\n"
                                          "  comment: *\n"
                                          "  version: 4.1\n"
                                          "command: function GetQORDirectory: string;\n"
                                          "  number: 40\n"
                                          "  kind: 2\n"
                                          "record 9\n");
    QList<CatalogueSource::Record> records;
    QStringList errors;
    ASSERT_TRUE(CatalogueSource::Parse(source, records, errors)) << errors.join('\n').toStdString();
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records[1].command.name, QStringLiteral("quarantinefile"));
    // The first command has no number or kind line, so 1 and 0 are filled in by the parser; the
    // second takes 40 and 2 from its own lines.
    EXPECT_EQ(records[1].command.number, 1);
    EXPECT_EQ(records[1].command.groupId, 3);
    EXPECT_EQ(records[1].command.kind, 0);
    EXPECT_EQ(records[2].command.kind, 2);
    EXPECT_EQ(records[2].command.number, 40);
    EXPECT_EQ(records[3].type, 9);

    QList<CatalogueSource::Record> again;
    ASSERT_TRUE(CatalogueSource::Parse(CatalogueSource::Format(records), again, errors));
    // Comparing the written bytes also covers the fields not checked one by one above, such as
    // description, comment and version.
    QByteArray a, b;
    CatalogueSource::WriteRecords(records, a, errors);
    CatalogueSource::WriteRecords(again, b, errors);
    EXPECT_EQ(a, b);

    // Each text breaks one rule. The 70000 case fails because a group id has two bytes in the
    // binary record and so ends at 65535; the orphan case has a command's field directly under a
    // group.
    const char* faulty[] = {
        "command: procedure X;\n", // before any group
        "group 1: G\ncommand: X(a: string);\n", // no procedure/function
        "group 1: G\n  desc: orphan\n",
        "group 1: G\ncommand: procedure X;\n  colour: red\n",
        "group 70000: G\n",
        "nonsense\n",
    };
    for (const char* f : faulty) {
        // Both lists are new for each text, so an error left by an earlier case cannot satisfy the
        // check.
        QList<CatalogueSource::Record> r;
        QStringList e;
        EXPECT_FALSE(CatalogueSource::Parse(QString::fromLatin1(f), r, e)) << f;
        EXPECT_FALSE(e.isEmpty()) << f;
    }
}
