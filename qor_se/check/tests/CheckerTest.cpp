/*
 * Tests the script checker from the outside, by the verdict, position and message it gives for
 * whole scripts. The fixture scripts run as one parameterized test, each compared with the
 * expectation on its own first line. Tests that depend on particular declarations build a small
 * checker of their own, while the others share one made from the test catalogue. Sharing it means
 * that a check must not change what the next one sees, which has a test of its own.
 */
#include "CheckFixtures.h"

#include "qor_se/check/ScriptChecker.h"

#include <gtest/gtest.h>

using namespace qorcheck;
using namespace checkfixtures;

namespace {

// Built on the first call and kept, so the catalogue is read from disk and parsed once for all the
// tests that use it.
const ScriptChecker& testChecker()
{
    static const ScriptChecker checker(testCatalogue());
    return checker;
}

// Gives the result the same shape as a fixture's expectation, such as "ERROR 2:3 message", so one
// comparison covers verdict, place and text.
QString verdict(const CheckResult& r)
{
    return r.ok ? QStringLiteral("OK") : QStringLiteral("ERROR %1 %2").arg(r.position(), r.message);
}

} // namespace

TEST(ScriptChecker, DeclarationsReadWithoutProblems)
{
    // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
    // the problems themselves.
    EXPECT_EQ(testChecker().declarationProblems(), QStringList());
}

class ScriptFixture : public testing::TestWithParam<QString> { };

TEST_P(ScriptFixture, GivesTheVerdictOnItsFirstLine)
{
    // The expectation line is a Pascal comment and stays in the text that is checked, so the line
    // numbers it names count it too. A file that cannot be opened reads as empty and stops at the
    // assertion below.
    const QString script = readUtf8(dataDir() + QStringLiteral("/scripts/") + GetParam());
    const Expectation e = expectationOf(script);
    ASSERT_TRUE(e.valid) << "no expectation line";
    // The message is filled in last, so a percent sign followed by a digit inside it is not taken
    // for a placeholder.
    const QString expected
        = e.ok ? QStringLiteral("OK") : QStringLiteral("ERROR %1:%2 %3").arg(e.line).arg(e.column).arg(e.message);
    EXPECT_EQ(verdict(testChecker().check(script)).toStdString(), expected.toStdString());
}

// GoogleTest allows only letters, digits and underscores in these names, so the four characters of
// ".pas" are dropped and hyphens replaced: "bad-call.pas" becomes "bad_call". Two files that
// differ only in hyphen and underscore would end up with the same name.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptFixture, testing::ValuesIn(scriptFixtures()), [](const testing::TestParamInfo<QString>& info) {
        QString n = info.param;
        n.chop(4);
        n.replace(QLatin1Char('-'), QLatin1Char('_'));
        return n.toStdString();
    });

// Kinds 0 and 1 declare the command and the other kinds tried leave it unknown. Kind 1 is accepted
// here even with a procedure heading, so the kind need not match the heading's first word.
TEST(ScriptChecker, CatalogueKindsDecideWhatIsDeclared)
{
    const QString script = QStringLiteral("begin ClearQuarantine; end.");
    struct Case {
        int kind;
        bool ok;
    } cases[] = { { 0, true }, { 1, true }, { 2, false }, { 7, false } };
    for (const Case& c : cases) {
        const CheckResult r = checkScript(
            script, { { QStringLiteral("clearquarantine"), c.kind, QStringLiteral("procedure ClearQuarantine") } });
        EXPECT_EQ(r.ok, c.ok) << "kind " << c.kind;
        if (!c.ok) {
            EXPECT_EQ(r.message, QStringLiteral("Undeclared identifier: 'ClearQuarantine'"));
            // "begin " takes six columns, so the unknown name starts at the seventh.
            EXPECT_EQ(r.position(), QStringLiteral("1:7"));
        }
    }
}

// Blanks around the text go as well, but of two semicolons one remains.
TEST(ScriptChecker, DeclarationTextLosesOneTrailingSemicolon)
{
    EXPECT_EQ(
        declarationText(QStringLiteral("  procedure A(X: Integer);  ")), QStringLiteral("procedure A(X: Integer)"));
    EXPECT_EQ(declarationText(QStringLiteral("procedure A(X: Integer)")), QStringLiteral("procedure A(X: Integer)"));
    EXPECT_EQ(declarationText(QStringLiteral("procedure A;;")), QStringLiteral("procedure A;"));

    // All three spellings must also work when given to a checker: no problem is reported and the
    // command can be called.
    for (const QString& decl : { QStringLiteral("procedure A(X: Integer);"), QStringLiteral("procedure A(X: Integer)"),
             QStringLiteral("\tprocedure A(X: Integer) ; ") }) {
        ScriptChecker c({ { QStringLiteral("a"), 0, decl } });
        EXPECT_TRUE(c.declarationProblems().isEmpty()) << decl.toStdString();
        EXPECT_TRUE(c.check(QStringLiteral("begin A(1); end.")).ok) << decl.toStdString();
    }
}

// Problems come in catalogue order: the unclosed parenthesis of the second entry, then the
// repeated name of the third. The call with one string fits only the procedure, as the later
// function takes no arguments, so it shows which declaration was kept.
TEST(ScriptChecker, BrokenOrDuplicateDeclarationLeavesTheCommandOutAndSaysSo)
{
    ScriptChecker c({ { QStringLiteral("good"), 0, QStringLiteral("procedure Good(A: string)") },
        { QStringLiteral("bad"), 0, QStringLiteral("procedure Bad(A: string") },
        { QStringLiteral("good"), 1, QStringLiteral("function Good: Boolean") } });
    ASSERT_EQ(c.declarationProblems().size(), 2);
    EXPECT_TRUE(c.declarationProblems().at(0).contains(QStringLiteral("')' expected")));
    EXPECT_TRUE(c.declarationProblems().at(1).contains(QStringLiteral("Identifier redeclared")));
    // The first declaration of a name stands.
    EXPECT_TRUE(c.check(QStringLiteral("begin Good('x'); end.")).ok);
    EXPECT_EQ(c.check(QStringLiteral("begin Bad('x'); end.")).message, QStringLiteral("Undeclared identifier: 'Bad'"));
}

// A parameter or result of an unknown type fits both numbers and strings, but the known types
// beside it are still checked. In the last script the error is at column 16, the first 5, which is
// given for the string key; the second 5 is accepted.
TEST(ScriptChecker, CatalogueTypesTheCheckDoesNotKnowAcceptAnything)
{
    ScriptChecker c(
        { { QStringLiteral("regwrite"), 0, QStringLiteral("procedure RegWrite(AKey : string; AValue : TRegValue)") },
            { QStringLiteral("getpid"), 1, QStringLiteral("function GetPid(AName : string) : DWORD") } });
    EXPECT_TRUE(c.declarationProblems().isEmpty());
    EXPECT_TRUE(
        c.check(QStringLiteral("begin RegWrite('k', 5); RegWrite('k', 'v'); ShowMessage(GetPid('x')); end.")).ok);
    EXPECT_EQ(verdict(c.check(QStringLiteral("begin RegWrite(5, 5); end."))),
        QStringLiteral("ERROR 1:16 Incompatible types"));
}

TEST(ScriptChecker, FixedNamesAreDeclared)
{
    // No catalogue is given, so every name the script uses without declaring it must come from the
    // checker's fixed names. D takes a number and then a string, so DWord accepts either.
    ScriptChecker c;
    EXPECT_TRUE(
        c
            .check(QStringLiteral(
                "var F: TFileSearch; D: DWord; begin D := 5; D := 'x'; ShowMessage(AScriptName + AFileName);"
                " F := TFileSearch.Create(nil); if F.FindFirst('*.*') then while F.FindNext do ShowMessage(F.FileName);"
                " F.FindClose; F.Free; end."))
            .ok);
}

TEST(ScriptChecker, AFailedCheckLeavesNothingBehind)
{
    // Both scripts must go through the same checker. If the Integer Count of the first survived,
    // the second would fail as a redeclaration or as a wrong assignment.
    const ScriptChecker& c = testChecker();
    EXPECT_FALSE(c.check(QStringLiteral("var Count: Integer; begin Count := 'x'; end.")).ok);
    // The same names declared again by the next script are new declarations.
    EXPECT_TRUE(c.check(QStringLiteral("var Count: string; begin Count := 'x'; end.")).ok);
}

TEST(ScriptChecker, EmptyAndBlankScriptsFailWithoutCrashing)
{
    // No text, only blanks, and only a comment all reach the end without a token, so they share
    // one message.
    for (const QString& s : { QString(), QStringLiteral("   \r\n\t"), QStringLiteral("// nothing\n") }) {
        const CheckResult r = testChecker().check(s);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, QStringLiteral("'begin' expected"));
    }
}

TEST(ScriptChecker, DeepNestingIsAnErrorNotACrash)
{
    // Each case nests through a different construct: blocks, if statements, parentheses within
    // call arguments, signed operands within nested calls, and with statements. A construct that
    // missed the depth limit could exhaust the stack at 100,000 levels.
    struct Case {
        QString open, close;
    } cases[] = {
        { QStringLiteral("begin "), QStringLiteral(" end;") },
        { QStringLiteral("if True then "), QString() },
        { QStringLiteral("ShowMessage(("), QStringLiteral("))") },
        { QStringLiteral("ShowMessage(IntToStr(-"), QStringLiteral("))") },
        { QStringLiteral("with TStringList.Create do "), QString() },
    };
    for (const Case& c : cases) {
        const QString script = QStringLiteral("begin ") + c.open.repeated(100000) + QStringLiteral("ClearQuarantine")
            + c.close.repeated(100000) + QStringLiteral(" end.");
        const CheckResult r = testChecker().check(script);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, QStringLiteral("Nesting too deep")) << c.open.toStdString();
    }
    // Nesting a person writes is far from the limit, and a long "else if" chain costs no depth.
    QString chain = QStringLiteral("var N: Integer; begin N := 1; ");
    // With 2000 branches, the chain would go far deeper than the nesting tried below if each else
    // added a level.
    for (int i = 0; i < 2000; ++i)
        chain += QStringLiteral("if N = %1 then ClearQuarantine else ").arg(i);
    chain += QStringLiteral("BC_ImportAll; end.");
    EXPECT_TRUE(testChecker().check(chain).ok) << testChecker().check(chain).message.toStdString();
    // Blocks and parentheses are nested together here, 51 blocks around an argument in 50 extra
    // parentheses, and both must fit at once.
    EXPECT_TRUE(
        testChecker()
            .check(QStringLiteral("begin ") + QStringLiteral("begin ").repeated(50) + QStringLiteral("ShowMessage(")
                + QStringLiteral("(").repeated(50) + QStringLiteral("'x'") + QStringLiteral(")").repeated(50)
                + QStringLiteral(")") + QStringLiteral(" end").repeated(50) + QStringLiteral(" end."))
            .ok);
}

TEST(ScriptChecker, MessagesNameTheIdentifierAsWritten)
{
    const CheckResult r = testChecker().check(QStringLiteral("begin\r\n  clearQUARANTIN;\r\nend."));
    EXPECT_EQ(verdict(r), QStringLiteral("ERROR 2:3 Undeclared identifier: 'clearQUARANTIN'"));
    // CR alone and LF alone end lines too.
    EXPECT_EQ(testChecker().check(QStringLiteral("begin\r\rX;\nend.")).position(), QStringLiteral("3:1"));
}

TEST(ScriptChecker, AHugeIdentifierIsCutInTheMessage)
{
    // The message quotes the first 80 characters and then three dots, so its size does not follow
    // the script's. A name of exactly 80 is the longest shown here to be quoted in full.
    const QString name = QStringLiteral("x").repeated(1000000);
    const CheckResult r = testChecker().check(QStringLiteral("begin\n  ") + name + QStringLiteral(";\nend."));
    EXPECT_EQ(verdict(r),
        QStringLiteral("ERROR 2:3 Undeclared identifier: '") + QStringLiteral("x").repeated(80)
            + QStringLiteral("...'"));
    // A name of ordinary length is quoted whole.
    const QString eighty = QStringLiteral("y").repeated(80);
    const CheckResult whole = testChecker().check(QStringLiteral("begin ") + eighty + QStringLiteral("; end."));
    EXPECT_TRUE(whole.message.endsWith(eighty + QStringLiteral("'"))) << whole.message.toStdString();
}
