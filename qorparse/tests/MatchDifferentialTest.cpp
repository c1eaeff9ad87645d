// The indexed matchers against the literal walk over every base line, on
// seeded random bases and files built from one small vocabulary so that
// entries, boundaries, patterns and allowances meet often.
#include "TestSupport.h"

#include "oracle/LiteralMatchers.h"
#include "qorparse/match/PassError.h"
#include "qorparse/passes/ListMatchers.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Cyrillic, spaces, an apostrophe and parentheses are mixed in so that case folding and escaping
// get tested. As a folder name, "regexp#ab" puts the full text of a base line into a path, and
// malwareLine can return that same line.
const char* const kComponents[] = {
    "Windows",
    "System32",
    "SysWOW64",
    "Temp",
    "Program Files",
    "Program Files (x86)",
    "Common Files",
    "App",
    "Sub",
    "Вирус",
    "Папка",
    "Мои документы",
    "Documents and Settings",
    "All Users",
    "Application Data",
    "Bob's",
    "Drivers",
    "Microsoft",
    "x",
    "ab",
    "1234",
    "Ёлка",
    "regexp#ab",
};
// "svchost" also sits inside "xsvchost" and "svchost32", so a fragment and a whole file name give
// different answers. "1234" and "Вирус" are folder names too, so one entry can hit either part of
// a path.
const char* const kNames[] = {
    "svchost",
    "explorer",
    "ctfmon",
    "iexplore",
    "lsass",
    "a",
    "1234",
    "Вирус",
    "bad",
    "evil",
    "setup",
    "update",
    "xsvchost",
    "bob's",
    "svchost32",
    "Ёж",
};
// The empty entry gives files without an extension, and ".EXE" gives names whose extension differs
// only in case.
const char* const kExtensions[] = { ".exe", ".dll", ".sys", ".scr", ".pif", ".tmp", ".js", ".lnk", "", ".EXE" };
// "evil.js" can also arise as a file name and "Вирус" as a folder, so an argument entry can match
// the path part of a command line.
const char* const kArguments[] = { "-bad", "/silent", "evil.js", "--start", "Вирус", "-k netsvcs", "http://x.ru/a" };

// Every draw comes from one engine, so a seed fixes the whole round. An added or removed draw
// shifts all later data of that round. The standard leaves the distribution's algorithm open, so
// another standard library may build other inputs from the same seed.
class Generator {
public:
    explicit Generator(unsigned seed)
        : m_random(seed)
    {
    }

    // Yields 0 to n - 1. The distribution needs n to be at least 1, so callers must rule out empty
    // strings and lists first.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool chance(int percent) { return below(100) < percent; }
    // The array size is deduced, so a table can grow without other edits. fromUtf8 is needed for
    // the Cyrillic entries.
    template <class T, size_t N> QString pick(const T (&items)[N]) { return QString::fromUtf8(items[below(int(N))]); }

    QString word()
    {
        // Digits are among the letters, so a word can be purely numeric and meet the digit
        // patterns. Its length is 3 to 6 characters.
        static const QString letters = QStringLiteral("abcxyz0123абвгдеёЯ'");
        QString w;
        for (int n = 3 + below(4); n > 0; --n)
            w += letters.at(below(int(letters.size())));
        return w;
    }
    QString component() { return chance(25) ? word() : pick(kComponents); }
    QString fileName() { return (chance(30) ? word() : pick(kNames)) + pick(kExtensions); }

    // Builds a drive, perhaps Windows, up to four more folders and a file name. The result holds
    // at least one backslash and two parts, which malwareLine relies on when it splits it.
    QString path()
    {
        QString p = chance(80) ? QStringLiteral("c:\\") : QStringLiteral("D:\\");
        if (chance(40))
            p += QStringLiteral("Windows\\");
        const int depth = below(5);
        for (int i = 0; i < depth; ++i)
            p += component() + QLatin1Char('\\');
        p += fileName();
        // The position runs from 1 to the full length, so the extra colon may land at the very end
        // but not before the drive letter.
        if (chance(4))
            p.insert(below(int(p.size())) + 1, QLatin1Char(':'));
        if (chance(2))
            p += QStringLiteral("=x");
        return mixCase(p);
    }

    QString mixCase(QString s)
    {
        // Of ten rolls, two give upper case, three give lower case, two flip single letters and
        // three leave the text alone.
        const int how = below(10);
        if (how < 2)
            return s.toUpper();
        if (how < 5)
            return s.toLower();
        if (how < 7)
            for (QChar& c : s)
                if (chance(30))
                    c = c.isUpper() ? c.toLower() : c.toUpper();
        return s;
    }

    QString substring(const QString& s)
    {
        // Without this return, below would be asked for a number from an empty range; commandLine
        // can produce such a string.
        if (s.isEmpty())
            return s;
        const int from = below(int(s.size()));
        // mid stops at the end of the string, so a late start gives fewer than the 1 to 10
        // characters asked for.
        return s.mid(from, 1 + below(10));
    }

    // Makes text match itself inside a pattern: "Program Files (x86)" becomes "Program Files
    // \(x86\)", and each backslash is doubled.
    static QString escaped(const QString& s)
    {
        QString out;
        for (QChar c : s) {
            if (QStringLiteral(".()[]{}*+?^$|\\").contains(c))
                out += QLatin1Char('\\');
            out += c;
        }
        return out;
    }

    // Shapes 0 to 12 compile whatever parts are drawn, because names and folders are escaped
    // first. Only the default shape, with its open group and open bracket, does not, and it is
    // reachable only when allowInvalid is true.
    QString pattern(bool allowInvalid)
    {
        const QString comp = escaped(component());
        const QString name = escaped(pick(kNames));
        // The dot is dropped because the shapes write their own escaped one. An empty extension
        // stays empty, so such a pattern ends at the dot or goes straight on to its end anchor.
        const QString ext = pick(kExtensions).mid(1);
        switch (below(allowInvalid ? 14 : 13)) {
        case 0:
            return QStringLiteral("\\\\") + comp + QStringLiteral("\\\\[a-zа-я0-9]+\\.") + ext + QLatin1Char('$');
        case 1:
            return comp + QStringLiteral(".*") + name + QStringLiteral("\\.") + ext;
        case 2:
            return QStringLiteral("(") + name + QLatin1Char('|') + escaped(pick(kNames)) + QStringLiteral(")\\.(") + ext
                + QStringLiteral("|dll)$");
        case 3:
            // The anchor asks for the folder directly below the drive: with "Windows" and "evil"
            // the pattern is ^[a-z]:\\Windows\\evil.
            return QStringLiteral("^[a-z]:\\\\") + comp + QStringLiteral("\\\\") + name;
        case 4:
            return name + QStringLiteral("\\d*\\.") + ext + QLatin1Char('$');
        case 5:
            // The bar has no parentheses around it, so it splits the whole pattern: either the
            // name with its extension, or the folder followed by the name.
            return name + QStringLiteral("\\.") + ext + QLatin1Char('|') + escaped(component()) + QStringLiteral("\\\\")
                + name;
        case 6:
            return QStringLiteral("\\\\[0-9]{3,}\\.") + ext;
        case 7:
            // The plus repeats only the last letter of the name. With "svchost" the leading x?
            // lets "xsvchost.exe" and "svchost.exe" both match.
            return QStringLiteral("x?") + name + QStringLiteral("+s{0,2}\\.") + ext;
        case 8:
            return QStringLiteral("\\w+\\s?") + comp + QStringLiteral("\\\\") + name;
        case 9:
            return QStringLiteral("(?i)") + comp + QStringLiteral(".") + name;
        case 10:
            // The cut of 8 to 15 characters comes before the escaping; cutting afterwards could
            // split a backslash from the character it escapes.
            return escaped(path().toLower().right(8 + below(8)));
        case 11:
            return QStringLiteral("\\\\") + comp + QStringLiteral("\\\\.{1,3}") + name;
        case 12:
            return QStringLiteral("([a-zа-я])\\1\\.") + ext; // a doubled letter before the extension
        default:
            return QStringLiteral("(") + name + QStringLiteral("[a-");
        }
    }

    // Mostly specific lines (a tail of a path, two folders, a pattern), a few
    // broad ones, so that wins spread over the whole base.
    QString malwareLine(bool allowInvalid)
    {
        const QString p = path();
        const QStringList parts = p.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
        // The split includes the drive, so the part drawn may be "c:" as well as a folder or the
        // file name.
        const int k = below(int(parts.size()));
        const QString comp = parts.at(k);
        // Two neighbouring parts, or the part alone when it is the last one and has no successor.
        const QString pair = k + 1 < parts.size() ? parts.at(k) + QLatin1Char('\\') + parts.at(k + 1) : comp;
        // Starts at the last backslash but one: "c:\Windows\evil.exe" gives "\Windows\evil.exe". A
        // file directly under the drive has no such backslash, and the index of -1 makes mid
        // return the whole path. The lower bound of 0 matters because lastIndexOf counts a
        // negative start from the end.
        const QString tail
            = p.mid(p.lastIndexOf(QLatin1Char('\\'), std::max<qsizetype>(0, p.lastIndexOf(QLatin1Char('\\')) - 1)));
        // Broad lines are few: one of them early in the base decides most files.
        const int roll = chance(20) ? below(100) : 9 + below(91);
        // A line that is found both as a pattern and as a fragment.
        if (chance(1))
            return QStringLiteral("regexp#ab");
        if (roll < 2)
            return comp;
        if (roll < 4)
            return QLatin1Char('\\') + comp + QLatin1Char('\\');
        // The prefix appears in both cases here and below, so that both matchers must treat its
        // spelling alike. An empty extension leaves the bare prefix as the line.
        if (roll < 6)
            return (chance(50) ? QStringLiteral("e#") : QStringLiteral("E#")) + pick(kExtensions);
        if (roll < 9)
            return (chance(50) ? QStringLiteral("dm#") : QStringLiteral("DM#")) + comp;
        // A tail has at least four characters, as in "\x\a", so half its length is a valid bound
        // for below. The fragment has 6 to 14 characters unless the tail ends sooner.
        if (roll < 34)
            return tail.mid(below(int(tail.size()) / 2), 6 + below(9));
        if (roll < 44)
            return (chance(50) ? QStringLiteral("d#") : QStringLiteral("D#")) + QLatin1Char('\\') + pair
                + QLatin1Char('\\');
        if (roll < 49)
            return QStringLiteral("d#") + tail.mid(below(int(tail.size()) / 2), 6 + below(6));
        if (roll < 64)
            return extensionless(p);
        if (roll < 89)
            return (chance(70) ? QStringLiteral("regexp#") : QStringLiteral("REGEXP#")) + pattern(allowInvalid);
        // One line carries a pattern and then a second marker, so both matchers must take it apart
        // in the same way. The folder's backslashes are doubled here, unlike in the plain d#
        // lines.
        if (roll < 94)
            return QStringLiteral("regexp#") + pattern(false)
                + (chance(50) ? QStringLiteral("e#.scr") : QStringLiteral("d#\\\\temp\\\\"));
        // Blank lines belong to the base as well, and both matchers must agree on what they mean.
        if (roll < 97)
            return QString();
        // Backslashes are doubled before dots are escaped; in the other order the backslash added
        // for a dot would be doubled too. "windows\evil.exe" becomes "windows\\evil\.exe".
        return QStringLiteral("regexp#") + QStringLiteral("\\\\")
            + pair.toLower()
                  .replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                  .replace(QLatin1Char('.'), QStringLiteral("\\."));
    }

    // Returns the last part of the path, which is the file name with whatever extension it has.
    QString extensionless(const QString& p)
    {
        const QStringList parts = p.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
        return parts.isEmpty() ? p : parts.last();
    }

    QString ignoreLine(bool allowInvalid)
    {
        switch (below(5)) {
        case 0:
            return QStringLiteral("regexp#") + pattern(allowInvalid);
        case 1:
            return QLatin1Char('\\') + component() + QLatin1Char('\\');
        case 2:
            return QString();
        default:
            // Two fragments of separate paths are joined, 2 to 20 characters in all. Short ones
            // can still occur in a path, while long ones seldom do.
            return substring(path()) + substring(path());
        }
    }

    QString commandLine()
    {
        // With no path and no arguments the command line is empty, so that case is covered as
        // well. Arguments without a path start with a space.
        QString c = chance(10) ? QString() : path();
        const int n = below(3);
        for (int i = 0; i < n; ++i)
            c += QLatin1Char(' ') + pick(kArguments);
        return mixCase(c);
    }

    QStringList cmdLineBase()
    {
        QStringList lines;
        // Each header is missing in one base out of ten, which leaves its arguments under the
        // preceding section or under none.
        const bool processHeader = !chance(10), taskHeader = !chance(10);
        if (processHeader)
            lines << QStringLiteral("[Process List]");
        // Each section gets 0 to 11 entries, so an empty section also occurs.
        for (int i = below(12); i > 0; --i)
            lines << (chance(70) ? pick(kArguments) : substring(commandLine()));
        lines << QString();
        if (taskHeader)
            lines << QStringLiteral("[Task Sheduler]");
        for (int i = below(12); i > 0; --i)
            lines << (chance(70) ? pick(kArguments) : substring(commandLine()));
        return lines;
    }

    // Entries are bare names or paths relative to a system folder. The same file name can
    // therefore be listed under several folders, or under none.
    QString systemFileLine()
    {
        switch (below(6)) {
        case 0:
            return QStringLiteral("system32\\") + fileName();
        case 1:
            return QStringLiteral("SysWOW64\\") + fileName();
        case 2:
            return QStringLiteral("%ProgramFiles%\\") + component() + QLatin1Char('\\') + fileName();
        case 3:
            return QStringLiteral("system32\\drivers\\") + fileName();
        case 4:
            return QStringLiteral("drivers\\") + fileName();
        default:
            return fileName();
        }
    }

    // Half the paths are general ones. The rest are built below the folders that systemFileLine
    // names, since random folders alone would seldom meet those entries.
    QString systemFilePath()
    {
        if (chance(50))
            return path();
        QString p = chance(70) ? QStringLiteral("c:\\windows\\") : QStringLiteral("C:\\Program Files\\");
        if (chance(60))
            p += chance(50) ? QStringLiteral("system32\\") : QStringLiteral("SysWOW64\\");
        if (chance(30))
            p += component() + QLatin1Char('\\');
        // The path ends in a backslash at this point, and the colon replaces it:
        // "c:\windows\system32\" gives "c:\windows\system32:evil.exe", the notation of an NTFS
        // stream on the folder.
        if (chance(8))
            p.chop(1), p += QLatin1Char(':');
        return mixCase(p + fileName());
    }

    QString date()
    {
        // Three entries are the same day written with growing precision and the last is another
        // day, so equal and differing days both occur across formats.
        const char* dates[] = { "01.02.2010", "01.02.2010 10:00", "01.02.2010 10:00:00", "05.02.2010" };
        return QString::fromUtf8(dates[below(4)]);
    }

private:
    std::mt19937 m_random;
};

// Runs one matcher on both sessions: same verdict, same error, same log.
template <class Fast, class Literal>
void same(AnalysisSession& fast, AnalysisSession& literal, const QString& what, Fast&& f, Literal&& l)
{
    // An empty error text stands for "nothing thrown". Each side has its own try block, so the
    // literal matcher runs even when the indexed one threw, and both sessions see the same calls.
    QString fastError, literalError;
    bool fastResult = false, literalResult = false;
    try {
        fastResult = f(fast);
    }
    catch (const PassError& e) {
        fastError = e.reason();
    }
    try {
        literalResult = l(literal);
    }
    catch (const PassError& e) {
        literalError = e.reason();
    }
    // The error is compared before the verdict because a throw leaves the verdict at false. A
    // failed ASSERT leaves only this function; the caller's loop goes on to the next input.
    ASSERT_EQ(fastError, literalError) << what.toStdString();
    ASSERT_EQ(fastResult, literalResult) << what.toStdString();
    ASSERT_EQ(fast.AnalysisLog.count(), literal.AnalysisLog.count()) << what.toStdString();
    if (!fast.AnalysisLog.isEmpty()) {
        // Comparing the newest line is enough for calls that log one line at most, since older
        // lines were compared after the calls that added them.
        ASSERT_EQ(fast.AnalysisLog.lines().last().toStdString(), literal.AnalysisLog.lines().last().toStdString())
            << what.toStdString();
    }
}

// Lists are compared as whole text, so order and duplicates count. EXPECT lets all four
// comparisons report.
void sameLists(const AnalysisSession& a, const AnalysisSession& b)
{
    const auto text = [](const StringList& l) { return l.text().toStdString(); };
    EXPECT_EQ(text(a.FoldersToDelete), text(b.FoldersToDelete));
    EXPECT_EQ(text(a.RegIntParamWrites), text(b.RegIntParamWrites));
    EXPECT_EQ(text(a.SystemFileDateMismatch), text(b.SystemFileDateMismatch));
    EXPECT_EQ(text(a.NoCopyrightFiles), text(b.NoCopyrightFiles));
}

// Each round builds its bases and a report, loads them into two sessions and sends both the same
// sequence of calls. The sessions keep their logs and lists throughout the round, so an early
// difference can carry over into later records.
TEST(MatchDifferential, IndexedMatchersAgreeWithTheLiteralWalk)
{
    constexpr int kRounds = 10;
    constexpr int kRecords = 300;
    int found = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Seeds are 1000 to 1009, so each round can be rebuilt without running those before it.
        Generator g(1000u + unsigned(round));
        // Holds for rounds 3 and 7; the other eight rounds search bases whose patterns all
        // compile.
        const bool withInvalid = round % 4 == 3;

        QStringList malware, ignore, systemFile;
        // An invalid pattern stops the search where it is met: half way down
        // the malware base, near the top of the ignore base.
        for (int i = 0; i < 300; ++i)
            malware << (withInvalid && i == 150 ? QStringLiteral("regexp#(") + g.word() : g.malwareLine(false));
        // The generators are called with false, so the planted line is the only invalid one in its
        // base and the place where the search stops is known.
        for (int i = 0; i < 40; ++i)
            ignore << (withInvalid && i == 8 ? QStringLiteral("regexp#") + g.word() + QStringLiteral("[a-")
                                             : g.ignoreLine(false));
        for (int i = 0; i < 120; ++i)
            systemFile << g.systemFileLine();
        const QStringList cmdLines = g.cmdLineBase();

        QString records;
        for (int i = 0; i < kRecords; ++i) {
            records += QStringLiteral("<ITEM");
            if (g.chance(80))
                records += QStringLiteral(" CreateDate=\"") + g.date() + QLatin1Char('"');
            if (g.chance(80))
                records += QStringLiteral(" ChangeDate=\"") + (g.chance(1) ? QStringLiteral("2010-02-01") : g.date())
                    + QLatin1Char('"');
            if (g.chance(50))
                records += QStringLiteral(" LegalCopyright=\"") + (g.chance(50) ? QString() : QStringLiteral("(c)"))
                    + QLatin1Char('"');
            records += QStringLiteral("/>");
        }
        const QByteArray report = reportXml(QStringLiteral("<PROCESS>") + records + QStringLiteral("</PROCESS>"));

        TestApp app;
        auto fast = app.session();
        auto literal = app.session();
        for (AnalysisSession* s : { fast.get(), literal.get() }) {
            loadReport(*s, report, QStringLiteral("PROCESS"));
            // The bases are changed in a copy, which then replaces the session's own. The ignore
            // and command line bases are lowered before prepare runs, while the other two keep
            // their mixed case.
            KnowledgeBase kb = *s->Bases;
            kb.MalwareBase = StringList(malware);
            kb.IgnoreFilesBase = StringList(ignore);
            kb.IgnoreFilesBase.toLower();
            kb.SystemFileBase = StringList(systemFile);
            kb.CmdLineBase = StringList(cmdLines);
            kb.CmdLineBase.toLower();
            s->Bases = KnowledgeBase::prepare(kb);
        }

        const QString sections[] = { "PROCESS", "DLL", "AUTORUN", "SERVICE" };
        const QString services[] = { "Evil", "Other", "Svc" };
        for (int i = 0; i < kRecords; ++i) {
            // Inputs are drawn once, outside the lambdas. A draw inside them would give each
            // matcher a different value.
            const QString file = g.path();
            same(
                *fast, *literal, QStringLiteral("malware ") + file,
                [&](AnalysisSession& s) { return bSearchMalware(s, file); },
                [&](AnalysisSession& s) { return literal::bSearchMalware(s, file); });
            same(
                *fast, *literal, QStringLiteral("ignore ") + file,
                [&](AnalysisSession& s) { return bSearchIgnoreFile(s, file); },
                [&](AnalysisSession& s) { return literal::bSearchIgnoreFile(s, file); });
            const QString cmd = g.commandLine();
            // The two sections correspond to the two headers that cmdLineBase writes.
            const QString cmdSection = g.chance(50) ? QStringLiteral("PROCESS") : QStringLiteral("TASKSHEDULER");
            same(
                *fast, *literal, QStringLiteral("cmdline ") + cmd,
                [&](AnalysisSession& s) { return bSearchOnCmdLine(s, file, cmd, cmdSection); },
                [&](AnalysisSession& s) { return literal::bSearchOnCmdLine(s, file, cmd, cmdSection); });
            const QString systemPath = g.systemFilePath();
            const QString& section = sections[g.below(4)];
            const QString& service = services[g.below(3)];
            // The index stays below kRecords, so it always points at one of the generated items.
            same(
                *fast, *literal, QStringLiteral("systemfile ") + section + QLatin1Char(' ') + systemPath,
                [&](AnalysisSession& s) { return bSearchSystemFile(s, systemPath, service, section, i); },
                [&](AnalysisSession& s) { return literal::bSearchSystemFile(s, systemPath, service, section, i); });
            // Both sessions must get the flagged path, or they would differ from here on. About
            // one path in ten is added, so later calls run against a growing list.
            if (g.chance(10)) {
                fast->FlaggedFiles.add(systemPath);
                literal->FlaggedFiles.add(systemPath);
            }
        }
        sameLists(*fast, *literal);
        found += fast->AnalysisLog.count();
    }
    // The inputs must exercise the rules, not only agree on "no".
    EXPECT_GT(found, kRounds * kRecords / 2);
}

} // namespace
