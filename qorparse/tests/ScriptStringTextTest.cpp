/*
 * Checks how report text is made fit for a script string literal, first by calling
 * scriptStringText directly and then through CorrectFileName, SearchService and SearchAutorun.
 * Each of these gets a session of its own, and the text it returns or the list it fills must hold
 * the escaped form.
 */
#include "TestSupport.h"

#include "qorparse/match/ScriptStringText.h"
#include "qorparse/passes/Passes.h"
#include "qorparse/passes/PathNormalisation.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptStringText, ApostrophesAndControlCharactersBecomeChrJoins)
{
    // The expected text goes between quotes that the script supplies. "'" becomes "' + Chr(39) +
    // '": the first quote closes the literal and the last opens it again, so two control
    // characters in a row leave an empty '' between them.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        { "", "" },
        { "C:\\Папка\\Файл.exe", "C:\\Папка\\Файл.exe" },
        { "it's", "it' + Chr(39) + 's" },
        { "a\tb", "a' + Chr(9) + 'b" },
        { "line\r\nnext", "line' + Chr(13) + '' + Chr(10) + 'next" },
        { "'", "' + Chr(39) + '" },
        { "\x1f~", "' + Chr(31) + '~" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(scriptStringText(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

// A control character in a report text must not split a script line,
// whichever pass writes it.
TEST(ScriptStringText, EveryPassWritesReportTextThroughTheOneRule)
{
    AnalysisSession plain(QStringLiteral("/tmp"));
    plain.WinDir = QStringLiteral("C:\\WINDOWS\\");
    EXPECT_EQ(
        CorrectFileName(plain, QStringLiteral("C:\\Temp\\a\tb.exe")), QStringLiteral("C:\\Temp\\a' + Chr(9) + 'b.exe"));

    TestApp app;
    auto s = app.session();
    // The tab is written as a character reference because an XML parser turns a raw one in an
    // attribute into a space.
    loadReport(*s,
        reportXml(
            QStringLiteral("<Service><ITEM File=\"C:\\WINDOWS\\Temp\\x.exe\" CheckResult=\"-1\" Name=\"bad&#9;svc\"/>"
                           "</Service>")));
    SearchService(*s);
    EXPECT_EQ(s->ServicesToDelete.lines(), QStringList { QStringLiteral("bad' + Chr(9) + 'svc") });

    auto a = app.session();
    loadReport(*a,
        reportXml(QStringLiteral(
            "<AUTORUN><ITEM File=\"http://x.example/\" CheckResult=\"3\" Type=\"REG\" X1=\"HKEY_CURRENT_USER\" "
            "X2=\"Software\\Run&#10;Once\" X3=\"v&#13;\"/></AUTORUN>")));
    SearchAutorun(*a);
    EXPECT_EQ(a->RegParamsToDelete.lines(),
        QStringList { QStringLiteral("'HKEY_CURRENT_USER','Software\\Run' + Chr(10) + 'Once','v' + Chr(13) + ''") });
}

} // namespace
