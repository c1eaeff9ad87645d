/*
 * Checks the command line, takes one analysis session through loading, a single run and output,
 * and turns the result into an exit code. Options are declared in options() and read back in run()
 * by the same names, so a renamed option must change in both. The session carries the state
 * between the steps: the reports go into it, the run works on it, and the output calls take their
 * text from its panes. All argument checks come before the session is built, so a usage error
 * leaves nothing loaded or written.
 */
#include "qorparse/cli/AnalyseCommand.h"

#include "common/CommandStreams.h"
#include "qorparse/cli/CliInterface.h"
#include "qorparse/cli/CliUsage.h"
#include "qorparse/cli/JsonReport.h"
#include "qorparse/cli/OutputTarget.h"
#include "qorparse/cli/QorparseCli.h"
#include "qorparse/common/AnalyserTexts.h"
#include "qorparse/driver/RunDriver.h"
#include "qorparse/output/ScriptExplanation.h"
#include "qorparse/session/AnalysisSession.h"
#include "qorparse/session/ReportLoader.h"

#include <QFileInfo>

#include <memory>

namespace {

// Every line gets its '\n', the last one included: "a" and "b" give "a\nb\n", and an empty pane
// gives no bytes.
QByteArray paneText(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines)
        out += l.toUtf8() + '\n';
    return out;
}

QStringList findingTexts(const PanesModel& p)
{
    QStringList out;
    for (const FindingLine& f : p.findings)
        out.append(f.text);
    return out;
}

// The extensions the loader reads, matched exactly as the window does.
bool isReportExtension(const QString& path)
{
    // endsWith is case-sensitive by default, so "report.XML" does not count as a report here.
    return path.endsWith(QLatin1String(".xml")) || path.endsWith(QLatin1String(".htm"))
        || path.endsWith(QLatin1String(".zip"));
}

} // namespace

QList<QCommandLineOption> AnalyseCommand::options() const
{
    // Entries with a value name take a value; the others are switches that run() tests with isSet.
    // The defaults "30" and "3" pass through the same checks in run() as typed values.
    return {
        { QStringLiteral("days"), QStringLiteral("Day count for recent files: 30, 60 or 90."), QStringLiteral("N"),
            QStringLiteral("30") },
        { QStringLiteral("pid-count"), QStringLiteral("PID-control count: 1..20 or 1000."), QStringLiteral("N"),
            QStringLiteral("3") },
        { QStringLiteral("no-temp-services"), QStringLiteral("Do not look for services and drivers in Temp.") },
        { QStringLiteral("no-md5"), QStringLiteral("Do not look records up by MD5.") },
        { QStringLiteral("no-recent"), QStringLiteral("Do not collect recently created files.") },
        { QStringLiteral("script"), QStringLiteral("Write the script pane to FILE."), QStringLiteral("FILE") },
        { QStringLiteral("findings"), QStringLiteral("Write the findings pane to FILE."), QStringLiteral("FILE") },
        { QStringLiteral("log"), QStringLiteral("Write the analysis-log pane to FILE."), QStringLiteral("FILE") },
        { QStringLiteral("explain"),
            QStringLiteral("Write the script to FILE with the reasons of each line as // comments."),
            QStringLiteral("FILE") },
        { QStringLiteral("json"), QStringLiteral("Everything as one JSON document (\"-\" for standard output)."),
            QStringLiteral("FILE") },
        { QStringLiteral("json-bases"), QStringLiteral("Add the knowledge bases to the JSON document.") },
        { QStringLiteral("no-index-cache"),
            QStringLiteral("Read and prepare the bases from their files, without the compiled image kept in the "
                           "user's cache folder.") },
    };
}

namespace {
// One flag for the whole process; once set it holds for every later run(), since nothing sets it
// back.
bool g_leaveToProcessExit = false;
}

void leaveAnalysisToProcessExit()
{
    g_leaveToProcessExit = true;
}

int AnalyseCommand::run(const QCommandLineParser& parser, const QString& appDir, CommandStreams& streams)
{
    const QString daysText = parser.value(QStringLiteral("days"));
    // The text is compared, not the number, so "030" is refused and the later toInt cannot fail.
    if (daysText != QLatin1String("30") && daysText != QLatin1String("60") && daysText != QLatin1String("90"))
        return usageError(streams, analyserText(AnalyserText::CliDaysRange));
    bool ok = false;
    const int pidCount = parser.value(QStringLiteral("pid-count")).toInt(&ok);
    // Text that is no number leaves ok false. Of the numbers, 1, 20 and 1000 pass, while 0, 21 and
    // 999 do not.
    if (!ok || !((pidCount >= 1 && pidCount <= 20) || pidCount == 1000))
        return usageError(streams, analyserText(AnalyserText::CliPidCountRange));
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return usageError(streams, analyserText(AnalyserText::CliNoReport));
    // One missing path ends the command before any of the files is loaded. A folder passes this
    // test, since exists() does not ask for a plain file.
    for (const QString& f : files)
        if (!QFileInfo::exists(f))
            return usageError(streams, analyserText(AnalyserText::CliNoSuchFile, f));

    CliInterface ui(streams);
    // ui is declared first and so outlives the session, which is given its address. The session is
    // on the heap so that its destruction can be skipped at the end.
    auto session = std::make_unique<AnalysisSession>(appDir, &ui);
    // The process's memory goes back whole at its exit.
    struct Leave {
        // A reference to the owner itself, so that release() empties the real pointer. Leave is
        // declared after session and is therefore destroyed first; on every return from here on it
        // can take the session away before unique_ptr would delete it.
        std::unique_ptr<AnalysisSession>& s;
        ~Leave()
        {
            if (g_leaveToProcessExit)
                (void)s.release();
        }
    } leave { session };
    AnalysisSession& s = *session;
    // With --no-index-cache the member keeps the value the session was built with.
    if (!parser.isSet(QStringLiteral("no-index-cache")))
        s.IndexCacheFile = KnowledgeBase::defaultCacheFile(s.AppDir);
    s.FormCreate();
    // The choices are stored after FormCreate, so nothing it sets can override the command line,
    // and before the reports are loaded.
    s.DayCount = daysText.toInt();
    s.PidControlCount = pidCount;
    s.SearchTempServices = !parser.isSet(QStringLiteral("no-temp-services"));
    s.SearchMd5 = !parser.isSet(QStringLiteral("no-md5"));
    s.SearchRecentFiles = !parser.isSet(QStringLiteral("no-recent"));

    for (const QString& f : files) {
        // The window skips such a file without a word; here the user hears of it.
        if (!isReportExtension(f))
            streams.writeErr(analyserText(AnalyserText::CliNotAReport, f));
        // Marks where this file's messages start, so each is reported under the right name: with
        // two already there, the loop below begins at index 2.
        const qsizetype errorsBefore = s.LoadErrors.size();
        ReadFile(s, f, 0);
        for (qsizetype i = errorsBefore; i < s.LoadErrors.size(); ++i)
            streams.writeErr(analyserText(AnalyserText::CliFileMessage, f, s.LoadErrors.at(i)));
    }
    // One run covers all the reports loaded above.
    const RunOutcome outcome = Button1Click(s);
    ui.finishProgress();

    // These options have no defaults, so one that was not given reads as empty; one given an empty
    // value is treated the same way.
    const QString scriptOut = parser.value(QStringLiteral("script"));
    const QString findingsOut = parser.value(QStringLiteral("findings"));
    const QString logOut = parser.value(QStringLiteral("log"));
    const QString jsonOut = parser.value(QStringLiteral("json"));
    const QString explainOut = parser.value(QStringLiteral("explain"));
    bool written = true;
    // Only when no output was asked for does the script pane go to "-"; with --log alone, for
    // example, the script is not written.
    if (scriptOut.isEmpty() && findingsOut.isEmpty() && logOut.isEmpty() && jsonOut.isEmpty() && explainOut.isEmpty())
        written &= writeOutputTarget(QStringLiteral("-"), paneText(s.Panes.script), streams);
    // The right side of &= is always evaluated, so a failed write does not keep the later outputs
    // from being tried, and written stays false once it has become so.
    if (!scriptOut.isEmpty())
        written &= writeOutputTarget(scriptOut, paneText(s.Panes.script), streams);
    if (!findingsOut.isEmpty())
        written &= writeOutputTarget(findingsOut, paneText(findingTexts(s.Panes)), streams);
    if (!logOut.isEmpty())
        written &= writeOutputTarget(logOut, paneText(s.Panes.log), streams);
    if (!explainOut.isEmpty())
        written &= writeOutputTarget(explainOut, paneText(explainedScript(s.Panes)), streams);
    if (!jsonOut.isEmpty())
        written &= writeOutputTarget(jsonOut, jsonReport(s, parser.isSet(QStringLiteral("json-bases"))), streams);
    // A failed write outranks the run's outcome: a refused run whose output also fails gives
    // kExitUsage, not kExitRefused.
    if (!written)
        return kExitUsage;
    return outcome == RunOutcome::Refused ? kExitRefused : kExitOk;
}
