/*
 * Runs the analyser from a list of arguments: parses them, loads the reports into an
 * AnalysisSession, starts one run and writes its panes as plain text or JSON. Arguments are
 * checked in full before the session is created. During the run the session talks back through
 * CliInterface, which puts messages and progress on the error stream and so keeps them apart from
 * results on the output stream. The exit code is 0 for a finished run or for help, 1 for a refused
 * run, and 2 for a usage error or a failed write.
 */
#include "qorparse/cli/CliApp.h"

#include "common/AtomicFile.h"
#include "qorparse/session/AnalysisSession.h"
#include "qorparse/session/ReportLoader.h"
#include "qorparse/session/RunDriver.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char* kUsage =
    "usage: qorparse-cli [OPTIONS] FILE...\n"
    "  --app-dir DIR        the analyser's folder (Base/, Script/, ...)\n"
    "  --days N             day count for recent files: 30, 60 or 90\n"
    "  --pid-count N        PID-control count: 1..20 or 1000\n"
    "  --no-temp-services   do not look for services and drivers in Temp\n"
    "  --no-md5             do not look records up by MD5\n"
    "  --no-recent          do not collect recently created files\n"
    "  --script FILE        write the script pane\n"
    "  --findings FILE      write the findings pane\n"
    "  --log FILE           write the analysis-log pane\n"
    "  --json FILE          everything as one JSON document (\"-\" for stdout)\n";

// Flushing after each write keeps the two streams in order when both show on one terminal, and
// makes progress text visible although it has no '\n'.
void writeTo(FILE* f, const QByteArray& data)
{
    fwrite(data.constData(), 1, size_t(data.size()), f);
    fflush(f);
}

// Takes the place of a window for the session: message boxes become lines of text and progress
// becomes a percentage redrawn in place.
class CliInterface : public UserInterface {
public:
    explicit CliInterface(const CliStreams& st) : m_st(st) {}
    void messageBox(const QString& caption, const QString& text, MessageIcon) override
    {
        // Line breaks become blanks so that each message takes one line: caption "C" with text
        // "a\nb" prints "C: a b".
        QString flat = text;
        flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
        writeTo(m_st.err, (caption + QStringLiteral(": ") + flat + QLatin1Char('\n')).toUtf8());
    }
    void progressChanged(int position, int maximum) override
    {
        // Keeps '\r' redraws out of a redirected error stream, and a maximum of zero out of the
        // division below.
        if (!m_st.errIsTerminal || maximum <= 0)
            return;
        // The product is formed in 64 bits, because position * 100 overflows a 32-bit int from
        // 21474837 on. Position 50 of 200 gives 25.
        const int pct = int(qint64(position) * 100 / maximum);
        // Writes only when the whole percentage changes, however often the session reports
        // progress.
        if (pct != m_lastPct) {
            m_lastPct = pct;
            // '\r' goes back to the start of the line, and the number is padded to three places,
            // so "  7%" and "100%" both fill four columns and each covers the last. A position
            // past the maximum shows as 100.
            writeTo(m_st.err, QStringLiteral("\r%1%").arg(qMin(pct, 100), 3).toUtf8());
        }
    }
    void finishProgress()
    {
        // A value still at -1 means nothing was drawn, so there is nothing to wipe. The five
        // blanks cover the four columns of the percentage.
        if (m_lastPct >= 0)
            writeTo(m_st.err, "\r     \r");
    }

private:
    // A copy of the caller's stream handles; this class writes to them but does not close them.
    CliStreams m_st;
    int m_lastPct = -1;
};

QByteArray paneText(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines)
        out += l.toUtf8() + '\n';
    return out;
}

// Keeps the texts only; the colours of the findings go out through toJson.
QStringList findingTexts(const PanesModel& p)
{
    QStringList out;
    for (const FindingLine& f : p.findings)
        out.append(f.text);
    return out;
}

QJsonArray jsonLines(const QStringList& lines)
{
    QJsonArray a;
    for (const QString& l : lines)
        a.append(l);
    return a;
}

// QJsonObject keeps its keys sorted, so the order of the insert calls does not show in the
// document. Arrays keep the order of the panes.
QByteArray toJson(const AnalysisSession& s)
{
    const PanesModel& p = s.Panes;
    QJsonObject o;
    o.insert(QStringLiteral("script"), jsonLines(p.script));
    QJsonArray findings;
    for (const FindingLine& f : p.findings) {
        QJsonObject fo;
        fo.insert(QStringLiteral("text"), f.text);
        // A finding without a colour gets null rather than an empty string, so the key is present
        // in each finding.
        fo.insert(QStringLiteral("color"), f.color.isEmpty() ? QJsonValue() : QJsonValue(f.color));
        findings.append(fo);
    }
    o.insert(QStringLiteral("findings"), findings);
    o.insert(QStringLiteral("log"), jsonLines(p.log));
    QJsonArray status;
    for (const QString& t : p.status)
        status.append(t);
    o.insert(QStringLiteral("status"), status);
    QJsonObject ind;
    ind.insert(QStringLiteral("HTM"), p.htmIndicator);
    ind.insert(QStringLiteral("XML"), p.xmlIndicator);
    o.insert(QStringLiteral("indicators"), ind);
    QJsonArray messages;
    for (const MessageRecord& m : p.messages) {
        QJsonObject mo;
        mo.insert(QStringLiteral("caption"), m.caption);
        mo.insert(QStringLiteral("text"), m.text);
        // Any icon other than Warning or Error is written as "information".
        mo.insert(QStringLiteral("icon"), m.icon == MessageIcon::Warning ? QStringLiteral("warning")
                                         : m.icon == MessageIcon::Error ? QStringLiteral("error")
                                                                        : QStringLiteral("information"));
        messages.append(mo);
    }
    o.insert(QStringLiteral("messages"), messages);
    o.insert(QStringLiteral("loadErrors"), jsonLines(s.LoadErrors));
    QJsonObject lists;
    // The table pairs a name with a pointer to member, so a list added to it appears in the JSON
    // with no change here.
    for (const auto& l : AnalysisSession::namedLists())
        lists.insert(QLatin1String(l.name), jsonLines((s.*l.list).lines()));
    o.insert(QStringLiteral("lists"), lists);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

bool writeOutput(const QString& target, const QByteArray& data, const CliStreams& st)
{
    // Our own streams, so output shares their file offset and ordering.
    if (target == QLatin1String("-") || target == QLatin1String("/dev/stdout")) {
        writeTo(st.out, data);
        return true;
    }
    if (target == QLatin1String("/dev/stderr")) {
        writeTo(st.err, data);
        return true;
    }
    // Device files (/dev/stdout, /dev/stderr) cannot be replaced atomically.
    if (target.startsWith(QLatin1String("/dev/"))) {
        // WriteOnly alone would truncate. Append matters where a /dev/ name leads to an ordinary
        // file, such as a redirected descriptor, whose earlier content must stay.
        QFile f(target);
        return f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(data) == data.size();
    }
    return writeFileAtomic(target, data);
}

// Returns the exit code so that a caller can report and leave in one statement.
int usageError(const CliStreams& st, const QString& message)
{
    writeTo(st.err, (QStringLiteral("qorparse-cli: ") + message + QLatin1Char('\n')).toUtf8());
    writeTo(st.err, kUsage);
    return 2;
}

} // namespace

// args must not include the program name: reading starts at index 0 and would take it for a report
// file.
int runQorparseCli(const QStringList& args, const QString& defaultAppDir, const CliStreams& streams)
{
    QString appDir = defaultAppDir;
    QString scriptOut, findingsOut, logOut, jsonOut;
    int days = 30, pidCount = 3;
    bool tempServices = true, md5 = true, recent = true;
    QStringList files;

    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // i is captured by reference, so taking a value also moves the loop past it: in "--days 60
        // a.xml" i goes from 0 to 1, and the loop goes on at 2. When the option is the last
        // argument, target is left alone. The value is taken as it stands, even if it begins with
        // "--".
        auto value = [&](QString& target) {
            if (i + 1 >= args.size())
                return false;
            target = args.at(++i);
            return true;
        };
        QString v;
        // Help ends the parsing at once, so later arguments are not checked; a bad option before
        // it has already returned an error.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            writeTo(streams.out, kUsage);
            return 0;
        } else if (a == QLatin1String("--app-dir")) {
            if (!value(appDir)) return usageError(streams, QStringLiteral("--app-dir needs a folder"));
        } else if (a == QLatin1String("--days")) {
            // value(v) must come first, since it fills v for the comparisons. Comparing text
            // refuses "030" and leaves toInt below nothing it can fail on.
            if (!value(v) || (v != QLatin1String("30") && v != QLatin1String("60") && v != QLatin1String("90")))
                return usageError(streams, QStringLiteral("--days takes 30, 60 or 90"));
            days = v.toInt();
        } else if (a == QLatin1String("--pid-count")) {
            // ok starts false and only a successful toInt sets it, so a missing value and a
            // non-number end in the same error.
            bool ok = false;
            if (value(v))
                pidCount = v.toInt(&ok);
            if (!ok || !((pidCount >= 1 && pidCount <= 20) || pidCount == 1000))
                return usageError(streams, QStringLiteral("--pid-count takes 1..20 or 1000"));
        } else if (a == QLatin1String("--no-temp-services")) {
            tempServices = false;
        } else if (a == QLatin1String("--no-md5")) {
            md5 = false;
        } else if (a == QLatin1String("--no-recent")) {
            recent = false;
        } else if (a == QLatin1String("--script")) {
            if (!value(scriptOut)) return usageError(streams, QStringLiteral("--script needs a file"));
        } else if (a == QLatin1String("--findings")) {
            if (!value(findingsOut)) return usageError(streams, QStringLiteral("--findings needs a file"));
        } else if (a == QLatin1String("--log")) {
            if (!value(logOut)) return usageError(streams, QStringLiteral("--log needs a file"));
        } else if (a == QLatin1String("--json")) {
            if (!value(jsonOut)) return usageError(streams, QStringLiteral("--json needs a file"));
        } else if (a.startsWith(QLatin1String("--"))) {
            // Must stay after the known options, which also begin with "--". An argument with a
            // single dash, other than -h, falls through and counts as a file name.
            return usageError(streams, QStringLiteral("unknown option ") + a);
        } else {
            files.append(a);
        }
    }
    if (files.isEmpty())
        return usageError(streams, QStringLiteral("no report file given"));
    for (const QString& f : files)
        if (!QFileInfo::exists(f))
            return usageError(streams, QStringLiteral("no such file: ") + f);
    // Tested after parsing, so it covers the default folder as well as one given with --app-dir.
    if (!QFileInfo(appDir).isDir())
        return usageError(streams, QStringLiteral("no such folder: ") + appDir);

    // Declared before the session, so it is destroyed after it; the session is given its address.
    CliInterface ui(streams);
    AnalysisSession s(appDir, &ui);
    s.FormCreate();
    // Set after FormCreate, so nothing it sets can override the command line.
    s.DayCount = days;
    s.PidControlCount = pidCount;
    s.SearchTempServices = tempServices;
    s.SearchMd5 = md5;
    s.SearchRecentFiles = recent;

    // All reports go into the same session, in command-line order, before the single run.
    for (const QString& f : files)
        ReadFile(s, f, 0);
    const RunOutcome outcome = Button1Click(s);
    // Wipes the percentage before the panes are written, as they may go to the same terminal.
    ui.finishProgress();

    bool ok = true;
    // The script pane is the default output, used only when no output option was given.
    if (scriptOut.isEmpty() && findingsOut.isEmpty() && logOut.isEmpty() && jsonOut.isEmpty())
        writeTo(streams.out, paneText(s.Panes.script));
    // &= always evaluates its right side, so one failed file does not stop the others from being
    // written.
    if (!scriptOut.isEmpty())
        ok &= writeOutput(scriptOut, paneText(s.Panes.script), streams);
    if (!findingsOut.isEmpty())
        ok &= writeOutput(findingsOut, paneText(findingTexts(s.Panes)), streams);
    if (!logOut.isEmpty())
        ok &= writeOutput(logOut, paneText(s.Panes.log), streams);
    if (!jsonOut.isEmpty())
        ok &= writeOutput(jsonOut, toJson(s), streams);
    // Checked before the outcome, so a refused run whose output also fails returns 2, not 1.
    if (!ok) {
        writeTo(streams.err, "qorparse-cli: could not write an output file\n");
        return 2;
    }
    return outcome == RunOutcome::Refused ? 1 : 0;
}
