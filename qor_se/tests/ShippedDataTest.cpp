/*
 * Checks the built data files in Base against the text sources they are made from, and against
 * what the editor, its wizards and the analyser need from them. ReadSource, SourceTexts and
 * SourceCatalogue bring in the sources, TTranslate and TVSEData load the built files, and the
 * first tests compare the two sides. The later ones look at the contents: keys with texts, the
 * form of declarations, and the calls scripts are made of, which Arity and ParseCall reduce to
 * argument counts. The build must have made the data before these tests run.
 */
#include "qor_se/catalogue/CatalogueSource.h"
#include "qor_se/catalogue/TVSEData.h"
#include "qor_se/i18n/LanguageSource.h"
#include "qor_se/i18n/TTranslate.h"
#include "qor_se/wizards/ScriptWizardLines.h"

#include "common/TextFile.h"

#ifdef QORSE_HAVE_CHECK
#include "qor_se/check/ScriptChecker.h"
#endif

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

const QString kSource = QStringLiteral(QORSE_SOURCE_DATA "/source");
const QString kBase = QStringLiteral(QORSE_BUILD_DATA "/Base");
// The key test below walks this list by index in step with an array of two sets, so a further
// language needs a larger array and loop limit there.
const QStringList kLanguages = { QStringLiteral("RU"), QStringLiteral("EN") };

QString ReadSource(const QString& name)
{
    TextFile f;
    // A gtest ASSERT cannot be used in a function that returns a value. With EXPECT the test is
    // marked as failed and goes on with whatever text there is.
    EXPECT_TRUE(f.read(QDir(kSource).filePath(name))) << name.toStdString();
    return f.text;
}

QList<TQORTranslate> SourceTexts(const QString& code)
{
    QList<TQORTranslate> entries;
    QStringList errors;
    EXPECT_TRUE(LanguageSource::Parse(ReadSource(QStringLiteral("lang_%1.txt").arg(code)), entries, errors))
        << errors.join('\n').toStdString();
    return entries;
}

QList<CatalogueSource::Record> SourceCatalogue()
{
    QList<CatalogueSource::Record> records;
    QStringList errors;
    EXPECT_TRUE(CatalogueSource::Parse(ReadSource(QStringLiteral("vse_ru.txt")), records, errors))
        << errors.join('\n').toStdString();
    return records;
}

QSet<int> KeysIn(const QString& text)
{
    // Takes exactly four digits after $QOR: $QOR0021 gives 21, the form used in kEditorKeys,
    // $QOR12 gives nothing, and $QOR12485 gives 1248.
    static const QRegularExpression key(QStringLiteral("\\$QOR(\\d{4})"));
    QSet<int> keys;
    for (const auto& m : key.globalMatch(text))
        keys.insert(m.captured(1).toInt());
    return keys;
}

// Every key the editor's windows, menus, messages and wizards show.
const int kEditorKeys[] = {
    21, 154, 173, 195, 228, 266, 307, 331, 359, 477, 499, 529, 550, 612, 629, 630, 703, 721, 743, 809, 897, 931, 934,
    935, 937, 945, 988, 1025, 1027, 1029, 1041, 1058, 1061, 1079, 1081, 1102, 1109, 1131, 1144, 1248, 1249, 1251, 1252,
    1253, 1254, 1255, 1256, 1257, 1258, 1259, 1260, 1261, 1262, 1263, 1264, 1265, 1267, 1268, 1269, 1270, 1271, 1272,
    1273, 1274, 1275, 1276, 1277, 1278, 1279, 1280, 1281, 1282, 1283, 1284, 1285, 1286, 1287, 1288, 1291, 1292, 1295,
    1296, 1297, 1298, 1299, 1303, 1304, 1305, 1585, 1586, 1587, 1588, 1589, 1590, 1593, 1594, 1595, 1596, 1597, 1808,
    1809, 2501, 2502, 2503, 2504, 2505, 2506, 2507, 2508, // the main window's file messages
};

// Parameter counts a declaration accepts: (required, total).
QPair<int, int> Arity(const QString& declaration)
{
    // For procedure x(a, b: string; c: integer = 0); the groups are a, b: string and c: integer =
    // 0, which gives two required parameters and three in total. Without parentheses the answer is
    // 0, 0.
    const qsizetype open = declaration.indexOf(QLatin1Char('('));
    const qsizetype close = declaration.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return { 0, 0 };
    int required = 0, total = 0;
    for (const QString& group : declaration.mid(open + 1, close - open - 1).split(QLatin1Char(';'))) {
        if (group.trimmed().isEmpty())
            continue;
        // Names are counted before the colon, as commas plus one, so a comma in a type or default
        // value does not count.
        const int names = int(group.section(QLatin1Char(':'), 0, 0).count(QLatin1Char(',')) + 1);
        total += names;
        if (!group.contains(QLatin1Char('=')))
            required += names;
    }
    return { required, total };
}

// Name and argument count of a call as the analyser writes it.
bool ParseCall(const QString& line, QString& name, int& args)
{
    // The name must be followed by an opening parenthesis, a semicolon or the end of the line.
    // Anything else, such as an assignment, is no call and returns false.
    static const QRegularExpression head(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*(\\(|;|$)"));
    const auto m = head.match(line);
    if (!m.hasMatch())
        return false;
    name = m.captured(1);
    args = 0;
    if (m.captured(2) != QLatin1String("("))
        return true;
    int depth = 0;
    bool quoted = false;
    QString inside;
    // Commas count outside quotes and at depth 0. In the RegKeyStrParamWrite line below, the comma
    // after userinit.exe is quoted, so three commas give four arguments. A closing parenthesis at
    // depth 0 ends the call, while for a nested one the condition itself lowers depth; it must
    // test quoted first, or a parenthesis inside a string would change the depth. A doubled quote
    // switches quoted twice and so leaves it unchanged.
    for (qsizetype i = m.capturedEnd(2); i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('('))
            ++depth;
        else if (!quoted && c == QLatin1Char(')') && depth-- == 0)
            break;
        else if (!quoted && c == QLatin1Char(',') && depth == 0)
            ++args;
        inside += c;
    }
    args = inside.trimmed().isEmpty() ? 0 : args + 1;
    return true;
}

// Lines the analyser writes into scripts and inserts from its menus, as written there.
QStringList AnalyserCalls()
{
    // GetQORDirectory and GetEnvironmentVariable also occur inside other calls, where ParseCall
    // does not look at their names, so they have lines of their own at the end.
    return {
        "ExecuteAVUpdate;",
        "ExecuteFile('net.exe', 'stop tcpip /y', 0, 15000, true);",
        "SearchRootkit(true, true);",
        "SetQORGuardStatus(True);",
        " TerminateProcessByName('c:\\x.exe');",
        " StopService('svc');",
        " QuarantineFileF('c:\\dir', '*', true, '', 0 ,0);",
        " QuarantineFile('c:\\x.exe', '');",
        " DeleteFile('c:\\x', '64');",
        " DeleteFile('c:\\x', '32');",
        " DeleteFile('');",
        " SysFileRecoverFromBackup('%windir%\\system32\\', 'sfcfiles.dll'); // comment",
        " DeleteFileMask('c:\\dir', '*', true);",
        " DeleteDirectory('c:\\dir');",
        " ClearLog;",
        " RegSearch('HKLM', '', 'esp2a');",
        " DelBHO('{1}');",
        " DelCLSID('{1}');",
        " RegKeyParamDel('HKLM','Software\\Run','x');",
        " RegKeyParamDel('', '', '');",
        " RegKeyIntParamWrite('HKCU', 'Software\\Zones\\3\\', '1201', 3);",
        " RegKeyIntParamWrite('HKLM', 'SYSTEM\\CurrentControlSet\\Services\\x', 'Start', 2);",
        " RegKeyStrParamWrite('HKLM', 'SOFTWARE\\Winlogon', 'UserInit', "
        "GetEnvironmentVariable('WinDir')+'\\system32\\userinit.exe,');",
        " RegKeyParamWrite('HKEY_LOCAL_MACHINE', 'SYSTEM\\x', 'EventMessageFile', 'REG_EXPAND_SZ', "
        "'%SystemRoot%\\System32\\netevent.dll');",
        " DeleteService('svc');",
        "BC_ImportALL;",
        "ExecuteSysClean;",
        " BC_DeleteSvc('sfc');",
        "BC_Activate;",
        " ExecuteRepair(13);",
        " ExecuteRepair(1);",
        " ExecuteWizard('SCU', 2, 3, true);",
        " CreateQurantineArchive(GetQORDirectory + 'quarantine.zip');",
        "RebootWindows(true);",
        "RebootWindows(false);",
        " RegKeyDel('', '');",
        " TerminateProcessByName('');",
        " QuarantineFileF('', '*', true, '', 0, 0);",
        "GetQORDirectory;",
        "GetEnvironmentVariable('WinDir');",
    };
}

} // namespace

TEST(ShippedData, LanguageFilesGiveBackEverySourceText)
{
    for (const QString& code : kLanguages) {
        const QList<TQORTranslate> source = SourceTexts(code);
        TTranslate t(kBase);
        ASSERT_TRUE(t.LoadLanguage(code)) << code.toStdString();
        EXPECT_EQ(t.textCount(), source.size());
        for (const TQORTranslate& e : source) {
            QString text;
            ASSERT_TRUE(t.FindText(e.id, text)) << e.id;
            EXPECT_EQ(text, e.text) << e.id;
        }
    }
}

TEST(ShippedData, CatalogueGivesBackEveryCommand)
{
    const QList<CatalogueSource::Record> source = SourceCatalogue();
    TVSEData data(kBase);
    ASSERT_TRUE(data.LoadCatalogue());
    // The source mixes groups and commands in one list while the loaded catalogue keeps two, each
    // in source order, so g and c advance separately. The ASSERT_LT checks stop the test before an
    // index passes the end.
    int g = 0, c = 0;
    for (const CatalogueSource::Record& r : source) {
        if (r.type == 1) {
            ASSERT_LT(g, data.groups().size());
            EXPECT_EQ(data.groups()[g].groupId, r.group.groupId);
            EXPECT_EQ(data.groups()[g++].name, r.group.name);
        }
        else if (r.type == 2) {
            ASSERT_LT(c, data.commands().size());
            const TQORCmdDescr& d = data.commands()[c++];
            EXPECT_EQ(d.name, r.command.name);
            EXPECT_EQ(d.number, r.command.number);
            EXPECT_EQ(d.groupId, r.command.groupId);
            EXPECT_EQ(d.kind, r.command.kind);
            EXPECT_EQ(d.declaration, r.command.declaration);
            EXPECT_EQ(d.description, r.command.description);
            EXPECT_EQ(d.comment, r.command.comment);
            EXPECT_EQ(d.version, r.command.version);
        }
    }
    // Without these two, a loaded list with extra entries at its end would pass.
    EXPECT_EQ(g, data.groups().size());
    EXPECT_EQ(c, data.commands().size());
    // A lower bound, so that a source cut short does not pass by agreeing with an equally short
    // catalogue.
    EXPECT_GE(c, 80);
}

TEST(ShippedData, EveryKeyHasATextInEveryLanguage)
{
    TVSEData data(kBase);
    ASSERT_TRUE(data.LoadCatalogue());
    // Starts with the keys used in the program and adds those in group names, descriptions and
    // comments, so each language is checked against one combined set.
    QSet<int> needed(std::begin(kEditorKeys), std::end(kEditorKeys));
    QSet<int> groupIds;
    for (const TQORCmdGroup& g : data.groups()) {
        needed += KeysIn(g.name);
        groupIds.insert(g.groupId);
    }
    for (const TQORCmdDescr& c : data.commands()) {
        needed += KeysIn(c.description) + KeysIn(c.comment);
        EXPECT_FALSE(c.description.isEmpty()) << c.name.toStdString();
        EXPECT_TRUE(groupIds.contains(c.groupId)) << c.name.toStdString();
        EXPECT_GT(c.version, 0.f) << c.name.toStdString();
    }
    QSet<int> ids[2];
    for (int l = 0; l < 2; ++l) {
        TTranslate t(kBase);
        ASSERT_TRUE(t.LoadLanguage(kLanguages[l]));
        for (const TQORTranslate& e : SourceTexts(kLanguages[l])) {
            ids[l].insert(e.id);
            // Translate leaves [?number?] where a key has no text, so this finds texts that refer
            // to a missing one.
            EXPECT_FALSE(t.Translate(e.text).contains(QLatin1String("[?")))
                << kLanguages[l].toStdString() << " " << e.id;
        }
        for (int key : needed)
            EXPECT_TRUE(ids[l].contains(key)) << kLanguages[l].toStdString() << " lacks " << key;
    }
    EXPECT_EQ(ids[0], ids[1]) << "both languages carry the same keys";
}

TEST(ShippedData, DeclarationsAreRoutineHeadings)
{
    static const QRegularExpression heading(QStringLiteral(
        "^(procedure|function) [A-Za-z_][A-Za-z0-9_]*(\\((const |var )?[A-Za-z_].*\\))?(: ?[A-Za-z]+)?;$"));
    TVSEData data(kBase);
    ASSERT_TRUE(data.LoadCatalogue());
    QSet<QString> names;
    for (const TQORCmdDescr& c : data.commands()) {
        EXPECT_TRUE(heading.match(c.declaration).hasMatch()) << c.declaration.toStdString();
        // Keeps what follows the parameter list, whose colons must not count as a result type:
        // function f(a: string): boolean; leaves ": boolean;". Without parentheses lastIndexOf
        // gives -1, so the tail starts at 0 and is the whole declaration.
        const QString tail = c.declaration.mid(c.declaration.lastIndexOf(QLatin1Char(')')) + 1);
        EXPECT_EQ(c.declaration.startsWith(QLatin1String("function")), tail.contains(QLatin1Char(':')))
            << "functions, and only they, have a result type: " << c.declaration.toStdString();
        EXPECT_FALSE(names.contains(c.name)) << "twice: " << c.name.toStdString();
        names.insert(c.name);
    }
}

TEST(ShippedData, CatalogueAcceptsTheCallsScriptsAreMadeOf)
{
    TVSEData data(kBase);
    ASSERT_TRUE(data.LoadCatalogue());
    const QStringList calls = AnalyserCalls();
    QStringList lines = calls;
    // The wizard's lines, whose empty parentheses the check may rightly refuse: only their names count here.
    for (const auto& l : ScriptWizardLines::Lines())
        lines << QString::fromLatin1(l.text);
    lines << QStringLiteral("ExecuteRepair();");
    for (const QString& line : lines) {
        QString name;
        int args = 0;
        ASSERT_TRUE(ParseCall(line, name, args)) << line.toStdString();
        const int index = data.IndexOfCommand(name);
        ASSERT_GE(index, 0) << "not in the catalogue: " << name.toStdString();
        const TQORCmdDescr& c = data.commands()[index];
        EXPECT_LT(c.kind, 2) << name.toStdString();
        if (line.contains(QLatin1String("()")))
            continue;
        // The list calls DeleteFile with one argument and with two, so its declaration must
        // require at most 1 and allow at least 2.
        const auto [required, total] = Arity(c.declaration);
        EXPECT_TRUE(args >= required && args <= total)
            << line.toStdString() << " against " << c.declaration.toStdString();
    }
}

#ifdef QORSE_HAVE_CHECK
// Goes further than the count test above: the checker must read the shipped declarations without a
// problem and then accept the calls as one script, nested calls included.
TEST(ShippedData, SyntaxCheckAcceptsTheCatalogueAndTheAnalysersCalls)
{
    TVSEData data(kBase);
    ASSERT_TRUE(data.LoadCatalogue());
    QList<qorcheck::DeclaredCommand> commands;
    for (const TQORCmdDescr& c : data.commands())
        commands << qorcheck::DeclaredCommand { c.name, int(c.kind), c.declaration };
    const qorcheck::ScriptChecker checker(commands);
    EXPECT_TRUE(checker.declarationProblems().isEmpty()) << checker.declarationProblems().join('\n').toStdString();
    // The analyser's lines bring their own semicolons, so joining them gives a valid body between
    // begin and end. The line breaks are needed too, because one line closes with a // comment
    // that would swallow the next call.
    const QString script
        = QStringLiteral("begin\r\n") + AnalyserCalls().join(QStringLiteral("\r\n")) + QStringLiteral("\r\nend.\r\n");
    const qorcheck::CheckResult r = checker.check(script);
    EXPECT_TRUE(r.ok) << r.position().toStdString() << " " << r.message.toStdString();
}
#endif
