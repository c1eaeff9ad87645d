// qorparse-bench: times the analyser's phases on a large synthetic data set
// and prints the figures. Each phase is run several times on a fresh session
// and reported as the median, so one slow run (a cold cache, a neighbour on
// the machine) does not decide the figure.
#include "bench/DataSetGenerator.h"
#include "bench/OracleTiming.h"
#include "common/CommandStreams.h"
#include "common/HeapReuse.h"
#include "qorparse/bases/KnowledgeBase.h"
#include "qorparse/cli/QorparseCli.h"
#include "qorparse/driver/RunDriver.h"
#include "qorparse/match/MatchIndex.h"
#include "qorparse/output/Output.h"
#include "qorparse/passes/PathNormalisation.h"
#include "qorparse/passes/RunOrder.h"
#include "qorparse/session/AnalysisSession.h"
#include "qorparse/session/LogHeader.h"
#include "qorparse/session/ReportLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#ifndef QOR_BENCH_CLI
#define QOR_BENCH_CLI ""
#endif
#ifndef QOR_BENCH_FLOOR
#define QOR_BENCH_FLOOR ""
#endif
#ifndef QOR_BENCH_DATA_DIR
// A relative default. main turns the chosen folder into an absolute path, so without a value from
// the build the data sets land under the directory the bench is started from.
#define QOR_BENCH_DATA_DIR "bench-data"
#endif

namespace {

// Printed for --help and after a usage error. main matches the options in a separate chain of
// comparisons, so a new option has to be added in both places. The internal --measure-child switch
// is left out on purpose of this text: it is handled before option parsing begins.
const char* kUsage = "usage: qorparse-bench [OPTIONS]\n"
                     "  --data DIR        where the data set is made or reused (default: beside the program)\n"
                     "  --regen           make the data set again even when it is up to date\n"
                     "  --runs N          runs per phase (5)\n"
                     "  --cli PATH        the qorparse-cli binary to time end to end (the one built beside)\n"
                     "  --no-cli          do not time the binary\n"
                     "  --floor PATH      the floor program timed beside qorparse-cli (the one built beside)\n"
                     "  --no-scaling      do not time the scaling rows (they make three more data sets)\n"
                     "  --oracle-records N  records timed with the literal matchers (500)\n"
                     "  --seed N --records N --malware N --regex N --hashes N --sysfiles N --ignore N --cmdline N\n"
                     "                    the data set (defaults: the target size)\n";

// Compared with "less than" in main against both the wall and the CPU median of the in-process
// command line. The row label there spells the figure out as text, so the two have to change
// together.
constexpr double kWholeRunTarget = 1.5; // seconds, median

// Message boxes are dropped, so a timed session does not wait for a person. main creates it before
// the sessions that receive its address, which means it outlives them.
class QuietUi : public UserInterface {
public:
    void messageBox(const QString&, const QString&, MessageIcon) override { }
};

double seconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// User plus system time of the process (RUSAGE_SELF) or of its children (RUSAGE_CHILDREN). The
// value is a running total, so only the difference of two readings means anything. The children's
// total grows when a child has been waited for, not while it runs. For example, 1 s and 250000 µs
// give 1.25.
double cpuNow(int who)
{
    rusage u {};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Wall-clock and CPU time of each run of a phase. The machine is shared, so
// the CPU time (this process, or the child for the binary) is printed beside
// the wall clock: it is what the code costs, whatever else runs.
struct Timing {
    // Parallel lists: entry i of both belongs to the same run, because Stopwatch::stop appends to
    // them together.
    std::vector<double> wall, cpu;
};

// Runs from construction to stop(), which appends one entry to the Timing it refers to. The
// destructor records nothing, so leaving a scope early adds no figure, and a second stop() would
// add a second entry. The Timing has to outlive the watch.
class Stopwatch {
public:
    explicit Stopwatch(Timing& into, int who = RUSAGE_SELF)
        : m_into(into)
        , m_who(who)
        , m_cpu(cpuNow(who))
    {
        // The CPU reading was taken in the initialiser list, so its cost falls before the wall
        // clock starts. stop() reads the wall clock first for the same reason, which keeps both
        // getrusage calls out of the wall time.
        m_wall.start();
    }
    void stop()
    {
        m_into.wall.push_back(seconds(m_wall));
        m_into.cpu.push_back(cpuNow(m_who) - m_cpu);
    }

private:
    Timing& m_into;
    // Kept so that stop() asks for the same total as the constructor did; the difference of two
    // different totals would mean nothing.
    int m_who;
    double m_cpu;
    QElapsedTimer m_wall;
};

// Takes a copy because it sorts. Five values give the third smallest, four give the mean of the
// second and third. An empty list gives 0, which callers print as a figure or divide by, so they
// should have at least one run.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The wall and CPU medians are taken separately and may come from different runs. A phase that was
// not run shows a dash.
QString figure(const Timing& t)
{
    if (t.wall.empty())
        return QStringLiteral("-");
    const auto [lo, hi] = std::minmax_element(t.wall.begin(), t.wall.end());
    return QStringLiteral("%1 s  CPU %2 s  (wall min %3, max %4; %5 runs)")
        .arg(median(t.wall), 0, 'f', 3)
        .arg(median(t.cpu), 0, 'f', 3)
        .arg(*lo, 0, 'f', 3)
        .arg(*hi, 0, 'f', 3)
        .arg(t.wall.size());
}

void line(const char* label, const QString& text)
{
    printf("  %-38s %s\n", label, qPrintable(text));
    // Flushed per row, so progress is visible during long phases even when the output goes to a
    // pipe or a file, where stdio would otherwise hold it back.
    fflush(stdout);
}

// One line of planted.txt. The list is read back from disk and not taken from the generator,
// because a reused data set is never generated in this process.
struct Planted {
    QString kind, section, file;
};

// Undoes the manifest format of the generator: lines end in CR LF and hold three tab-separated
// fields. Lines with another number of fields are skipped, and a file that cannot be opened gives
// an empty list, which later shows as "0 of 0".
QList<Planted> readPlanted(const QString& dir)
{
    QList<Planted> out;
    QFile f(dir + QStringLiteral("/planted.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QStringList parts = l.split(QLatin1Char('\t'));
        if (parts.size() == 3)
            out.append({ parts[0], parts[1], parts[2] });
    }
    return out;
}

// How much of what was planted the analysis found: a benchmark of a stub
// that finds nothing is fast and worthless, so the figures say so.
void printFindings(AnalysisSession& s, const QList<Planted>& planted)
{
    std::map<QString, std::pair<int, int>> byKind; // found, planted
    int found = 0;
    for (const Planted& p : planted) {
        // planted.txt holds the path as the report spells it, so it goes through CorrectFileName
        // before it is looked up among the flagged files.
        const bool hit = s.FlaggedFiles.contains(CorrectFileName(s, p.file));
        auto& k = byKind[p.kind];
        k.second++;
        if (hit) {
            k.first++;
            found++;
        }
    }
    QString kinds;
    for (const auto& k : byKind)
        kinds += QStringLiteral("%1 %2/%3, ").arg(k.first).arg(k.second.first).arg(k.second.second);
    // Removes the separator after the last kind. With nothing planted the text is empty and stays
    // so.
    kinds.chop(2);
    line("files flagged", QString::number(s.FlaggedFiles.count()));
    line("analysis log lines", QString::number(s.AnalysisLog.count()));
    line("script lines", QString::number(s.Panes.script.size()));
    line("planted files flagged", QStringLiteral("%1 of %2").arg(found).arg(planted.size()));
    line("  by kind", kinds);
    if (!s.PassErrors.isEmpty())
        line("passes that failed", s.PassErrors.join(QStringLiteral("; ")));
}

// The analysis again, pass by pass as the run driver calls them, so a slow
// pass shows by name. CPU seconds per pass are added to cpuByPass.
void timePasses(AnalysisSession& s, std::map<int, std::vector<double>>& cpuByPass)
{
    // The session has already been through Button1Click. It is prepared again here, without
    // reloading the report, and outside the timed spans, so the figures hold the passes alone.
    s.ClearList();
    s.CustomInit();
    ValueLogs(s);
    const auto& passes = passesInRunOrder();
    for (size_t i = 0; i < passes.size(); ++i) {
        const double c = cpuNow(RUSAGE_SELF);
        try {
            passes[i].run(s);
        }
        catch (...) {
            // The driver's own run already reported it.
        }
        // Reached after a pass that threw as well, so each pass gets one figure per run and the
        // medians stay comparable. The key is the position in the run order.
        cpuByPass[int(i)].push_back(cpuNow(RUSAGE_SELF) - c);
    }
    const double c = cpuNow(RUSAGE_SELF);
    OutResult(s);
    // OutResult is not one of the passes. It gets the key just past the last one, and main turns
    // that key back into its name when it prints the row.
    cpuByPass[int(passes.size())].push_back(cpuNow(RUSAGE_SELF) - c);
}

// Times the real binary with hyperfine when it is installed; returns false
// when it is not (or fails), so the caller's own loop stands alone.
bool hyperfine(const QString& cli, const QStringList& cliArgs, int runs, const QString& tmp)
{
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("hyperfine"));
    if (exe.isEmpty())
        return false;
    // hyperfine receives the whole command as one string and splits it into words itself. The
    // quotes keep a path with spaces together as one word.
    auto quote = [](const QString& a) { return QLatin1Char('\'') + a + QLatin1Char('\''); };
    QString command = quote(cli);
    for (const QString& a : cliArgs)
        command += QLatin1Char(' ') + quote(a);
    const QString json = tmp + QStringLiteral("/hyperfine.json");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // One warm-up run is made and not counted. -N starts the program without a shell between, so
    // no shell start-up is part of the figure, and the result is exported as JSON because that is
    // easier to read back than the printed table.
    p.start(exe,
        { QStringLiteral("--runs"), QString::number(runs), QStringLiteral("--warmup"), QStringLiteral("1"),
            QStringLiteral("--style"), QStringLiteral("none"), QStringLiteral("-N"), QStringLiteral("--export-json"),
            json, command });
    // The limit is 600000 ms, ten minutes for the whole series. A program that did not start also
    // ends here with false.
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return false;
    QFile f(json);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject r
        = QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("results")).toArray().at(0).toObject();
    line("qorparse-cli (hyperfine)",
        QStringLiteral("%1 s  (mean %2 ± %3, min %4, max %5, %6 runs)")
            .arg(r.value(QStringLiteral("median")).toDouble(), 0, 'f', 3)
            .arg(r.value(QStringLiteral("mean")).toDouble(), 0, 'f', 3)
            .arg(r.value(QStringLiteral("stddev")).toDouble(), 0, 'f', 3)
            .arg(r.value(QStringLiteral("min")).toDouble(), 0, 'f', 3)
            .arg(r.value(QStringLiteral("max")).toDouble(), 0, 'f', 3)
            .arg(r.value(QStringLiteral("times")).toArray().size()));
    return true;
}

// One whole process: wall clock, CPU (user + system) and peak resident size,
// read from the child's own resource usage so nothing else is counted.
struct ProcessRun {
    // False until a child has been measured and has itself ended with 0, so a default-constructed
    // value means failure.
    bool ok = false;
    double wall = 0, cpu = 0;
    long peakKb = 0;
};

// Runs argv[0] with its arguments, output discarded, and prints
// "wall cpu peakKb exitCode" on stdout. The bench starts this in a fresh
// process of its own: a child forked straight from the bench would count the
// bench's own large memory as its peak.
int measureChild(char** argv)
{
    timespec t0 {}, t1 {};
    // The monotonic clock is not moved by changes to the system time, which could otherwise bend a
    // figure during a run.
    clock_gettime(CLOCK_MONOTONIC, &t0);
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        // Both outputs of the measured program go to the null device. Its standard output would
        // otherwise mix with the one line of figures that the parent parses.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        // argv is the tail of main's own argument array, so it already ends with the null pointer
        // that execv needs.
        execv(argv[0], argv);
        // Reached only when execv failed; 127 is the shell's customary code for a command that
        // could not be run. _exit leaves without flushing stdio buffers copied from the parent.
        _exit(127);
    }
    int status = 0;
    rusage u {};
    // wait4 gives the usage of exactly this child. RUSAGE_CHILDREN would give a total over earlier
    // children instead, and its peak would be the largest of them.
    if (wait4(pid, &status, 0, &u) != pid)
        return 1;
    clock_gettime(CLOCK_MONOTONIC, &t1);
    const double wall = double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) / 1e9;
    const double cpu
        = double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    // Four fields separated by spaces, as in "0.912000 0.850000 204800 0", in the order runProcess
    // reads them. A program ended by a signal has no exit code and is reported as 128, so it
    // counts as failed.
    printf("%.6f %.6f %ld %d\n", wall, cpu, u.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : 128);
    return 0;
}

// Starts the bench's own executable in its --measure-child mode and parses the line it prints. A
// timeout, a helper that fails or a line of another shape all return ok = false with zero figures.
ProcessRun runProcess(const QString& program, const QStringList& args)
{
    ProcessRun out;
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), QStringList { QStringLiteral("--measure-child"), program } + args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return out;
    const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char(' '));
    if (f.size() != 4)
        return out;
    out.wall = f[0].toDouble();
    out.cpu = f[1].toDouble();
    out.peakKb = f[2].toLong();
    // The last field still carries the newline of the printed line, so it is trimmed before the
    // comparison. The figures above are filled in even when the measured program failed; callers
    // have to look at ok.
    out.ok = f[3].trimmed() == QLatin1String("0");
    return out;
}

// qorparse-cli and the floor program, alternately on the same data, so a
// neighbour on the machine slows both alike.
void sideBySide(const QString& cli, const QStringList& cliArgs, const QString& floorProgram, const QString& report,
    const QString& dataDir, int runs)
{
    printf("\nwhole process beside the floor (median of %d runs each, alternating):\n", runs);
    if (!QFileInfo(floorProgram).isExecutable()) {
        line("floor program", QStringLiteral("not timed: no binary at ") + floorProgram);
        return;
    }
    // The command line as users run it, with the image of the bases it
    // keeps, and without it: start-up from the base files.
    const QStringList plainArgs = QStringList { QStringLiteral("--no-index-cache") } + cliArgs;
    std::vector<double> cliWall, cliCpu, plainWall, plainCpu, floorWall, floorCpu;
    long cliPeak = 0, plainPeak = 0, floorPeak = 0;
    const QStringList floorArgs { report, dataDir + QStringLiteral("/Base"), QStringLiteral("walk") };
    runProcess(cli, cliArgs); // makes the image if no run has yet
    for (int r = 0; r < runs; ++r) {
        const ProcessRun c = runProcess(cli, cliArgs);
        const ProcessRun p = runProcess(cli, plainArgs);
        const ProcessRun f = runProcess(floorProgram, floorArgs);
        // One failed run ends the whole comparison without rows, since medians over unequal
        // numbers of runs would not be a fair ratio.
        if (!c.ok || !p.ok || !f.ok) {
            fprintf(stderr, "qorparse-bench: %s failed\n", f.ok ? "qorparse-cli" : "the floor program");
            return;
        }
        cliWall.push_back(c.wall);
        cliCpu.push_back(c.cpu);
        plainWall.push_back(p.wall);
        plainCpu.push_back(p.cpu);
        floorWall.push_back(f.wall);
        floorCpu.push_back(f.cpu);
        // Peak memory is kept as the maximum over the runs, unlike the times, which are medians.
        cliPeak = std::max(cliPeak, c.peakKb);
        plainPeak = std::max(plainPeak, p.peakKb);
        floorPeak = std::max(floorPeak, f.peakKb);
    }
    const auto row = [](double wall, double cpu, long peakKb) {
        return QStringLiteral("%1 s  CPU %2 s  peak %3 MB")
            .arg(wall, 0, 'f', 3)
            .arg(cpu, 0, 'f', 3)
            .arg(double(peakKb) / 1024, 0, 'f', 1);
    };
    line("qorparse-cli", row(median(cliWall), median(cliCpu), cliPeak));
    line("qorparse-cli --no-index-cache", row(median(plainWall), median(plainCpu), plainPeak));
    line("floor", row(median(floorWall), median(floorCpu), floorPeak));
    // The verdict rests on the wall and the memory ratio; the CPU ratio is shown but does not
    // decide. With wall 1.20 s against 0.90 s (1.33x) and peak 300 MB against 180 MB (1.67x) the
    // row reads MISSED. A peak of zero is raised to 1 to keep the division defined.
    const auto ratios = [&](const std::vector<double>& wall, const std::vector<double>& cpu, long peak) {
        const double wallRatio = median(wall) / median(floorWall);
        const double cpuRatio = median(cpu) / median(floorCpu);
        const double peakRatio = double(peak) / double(std::max(1L, floorPeak));
        return QStringLiteral("wall %1x  CPU %2x  peak memory %3x: %4")
            .arg(wallRatio, 0, 'f', 2)
            .arg(cpuRatio, 0, 'f', 2)
            .arg(peakRatio, 0, 'f', 2)
            .arg(wallRatio <= 1.5 && peakRatio <= 1.5 ? QStringLiteral("met") : QStringLiteral("MISSED"));
    };
    line("ratio (target <= 1.5)", ratios(cliWall, cliCpu, cliPeak));
    line("ratio without the image", ratios(plainWall, plainCpu, plainPeak));
}

// The data set for these options under root, made when missing or stale.
QString ensureDataSet(const QString& dir, const DataSetOptions& o)
{
    if (DataSetGenerator::isUpToDate(dir, o))
        return dir;
    QElapsedTimer t;
    t.start();
    // The constructor already builds the whole set in memory, so the timer runs from before it and
    // the printed time covers building and writing. Failure is reported here and returned as an
    // empty path, which the caller tests.
    DataSetGenerator gen(o);
    QString error;
    if (!gen.writeTo(dir, &error)) {
        fprintf(stderr, "qorparse-bench: %s\n", qPrintable(error));
        return QString();
    }
    printf("  made %s in %.2f s\n", qPrintable(QFileInfo(dir).fileName()), seconds(t));
    fflush(stdout);
    return dir;
}

// CPU seconds, median over runs, of the analysis (Button1Click) and of
// preparing the bases for matching, on the data set in dir.
struct ScaleFigures {
    double analysis = 0, index = 0;
};

ScaleFigures timeScale(const QString& dir, int runs, UserInterface* ui)
{
    std::vector<double> analysis, index;
    for (int r = 0; r < runs; ++r) {
        {
            // Only prepare is timed; reading the files lies before the clock. The block ends the
            // life of this copy of the bases before the session below loads its own.
            KnowledgeBase lists = KnowledgeBase::read(QDir(dir).absolutePath() + QLatin1Char('/'));
            const double c = cpuNow(RUSAGE_SELF);
            const auto prepared = KnowledgeBase::prepare(std::move(lists));
            index.push_back(cpuNow(RUSAGE_SELF) - c);
        }
        AnalysisSession s(dir, ui);
        s.FormCreate();
        // Loading the bases and the report happens before the CPU reading, so the figure is
        // Button1Click alone.
        ReadFile(s, dir + QStringLiteral("/report.xml"), 0);
        const double c = cpuNow(RUSAGE_SELF);
        Button1Click(s);
        analysis.push_back(cpuNow(RUSAGE_SELF) - c);
    }
    return { median(analysis), median(index) };
}

// The growth rows: each pair differs in one dimension only, and the ratio of
// their CPU times says whether a term grows faster than the work.
void scalingRows(const QString& mainDir, const DataSetOptions& base, int runs, UserInterface* ui)
{
    printf("\nscaling (CPU s, median of %d runs):\n", runs);
    const QString root = QFileInfo(mainDir).absolutePath();
    // The main set is used as it is when the options equal it, and is not generated twice. Other
    // sets lie beside it, named by four of their options. The rest are covered by isUpToDate,
    // which compares the full description.
    const auto dirOf = [&](const DataSetOptions& o) {
        if (o.describe() == base.describe())
            return mainDir;
        return root + QStringLiteral("/scale-s%1-r%2-m%3-x%4").arg(o.seed).arg(o.records).arg(o.malware).arg(o.regex);
    };
    const auto verdict = [](double ratio, double limit) {
        return QStringLiteral("%1x (target <= %2x): %3")
            .arg(ratio, 0, 'f', 2)
            .arg(limit, 0, 'f', 1)
            .arg(ratio <= limit ? QStringLiteral("met") : QStringLiteral("MISSED"));
    };
    const auto figures = [&](const DataSetOptions& o) {
        const QString dir = ensureDataSet(dirOf(o), o);
        return dir.isEmpty() ? ScaleFigures {} : timeScale(dir, runs, ui);
    };

    // The number of Malware lines stays the same; only the share of regexps in it changes. Four
    // times the patterns on the same records may cost at most 1.3 times the CPU.
    DataSetOptions regex2k = base, regex8k = base;
    regex2k.regex = 2000;
    regex8k.regex = 8000;
    const ScaleFigures r2 = figures(regex2k), r8 = figures(regex8k);
    line("analysis, 2,000 -> 8,000 regexps",
        QStringLiteral("%1 -> %2 s, ").arg(r2.analysis, 0, 'f', 3).arg(r8.analysis, 0, 'f', 3)
            + verdict(r8.analysis / r2.analysis, 1.3));

    DataSetOptions small = base;
    // Integer division, raised to at least one: 16000 records become 1000, while 10 would become 0
    // and are made 1. Work that grows in step with the records gives a ratio of 16, so the limit
    // of 17 leaves a little room.
    small.records = std::max(1, base.records / 16);
    const ScaleFigures x1 = figures(small);
    line("analysis, 1x -> 16x records",
        QStringLiteral("%1 -> %2 s, ").arg(x1.analysis, 0, 'f', 3).arg(r2.analysis, 0, 'f', 3)
            + verdict(r2.analysis / x1.analysis, 17));

    DataSetOptions big = base;
    // Lines and regexps both grow fourfold between the two sets, 50000 to 200000 and 2000 to 8000.
    // A linear build therefore gives 4, against a limit of 4.5.
    big.malware = 200000;
    big.regex = 8000;
    DataSetOptions fifty = base;
    fifty.malware = 50000;
    fifty.regex = 2000;
    // When the main set already has 50000 Malware lines this is the set measured for the first
    // row, so its figures are used again.
    const ScaleFigures m50 = fifty.describe() == regex2k.describe() ? r2 : figures(fifty);
    const ScaleFigures m200 = figures(big);
    line("index build, 50k -> 200k Malware lines",
        QStringLiteral("%1 -> %2 s, ").arg(m50.index, 0, 'f', 3).arg(m200.index, 0, 'f', 3)
            + verdict(m200.index / m50.index, 4.5));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && strcmp(argv[1], "--measure-child") == 0)
        return measureChild(argv + 2);
    // Timed as the programs run the engine.
    keepFreedHeapPages();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();

    DataSetOptions o;
    QString dataDir;
    QString cli = QStringLiteral(QOR_BENCH_CLI);
    QString floorProgram = QStringLiteral(QOR_BENCH_FLOOR);
    bool regen = false, timeCli = true, scaling = true;
    int runs = 5, oracleRecords = 500;
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            fputs(kUsage, stdout);
            return 0;
        }
        if (a == QLatin1String("--regen")) {
            regen = true;
            continue;
        }
        if (a == QLatin1String("--no-cli")) {
            timeCli = false;
            continue;
        }
        if (a == QLatin1String("--no-scaling")) {
            scaling = false;
            continue;
        }
        if (i + 1 >= args.size()) {
            fprintf(stderr, "qorparse-bench: %s needs a value\n%s", qPrintable(a), kUsage);
            return 2;
        }
        const QString v = args.at(++i);
        bool ok = true;
        const int n = v.toInt(&ok);
        ok = ok && n >= 0;
        if (a == QLatin1String("--data")) {
            dataDir = v;
            ok = true;
        }
        else if (a == QLatin1String("--cli")) {
            cli = v;
            ok = true;
        }
        else if (a == QLatin1String("--floor")) {
            floorProgram = v;
            ok = true;
        }
        else if (a == QLatin1String("--runs"))
            runs = std::max(1, n);
        else if (a == QLatin1String("--oracle-records"))
            oracleRecords = n;
        else if (a == QLatin1String("--seed"))
            o.seed = std::uint64_t(n);
        else if (a == QLatin1String("--records"))
            o.records = n;
        else if (a == QLatin1String("--malware"))
            o.malware = n;
        else if (a == QLatin1String("--regex"))
            o.regex = n;
        else if (a == QLatin1String("--hashes"))
            o.hashes = n;
        else if (a == QLatin1String("--sysfiles"))
            o.sysfiles = n;
        else if (a == QLatin1String("--ignore"))
            o.ignore = n;
        else if (a == QLatin1String("--cmdline"))
            o.cmdline = n;
        else {
            fprintf(stderr, "qorparse-bench: unknown option %s\n%s", qPrintable(a), kUsage);
            return 2;
        }
        if (!ok) {
            fprintf(stderr, "qorparse-bench: bad value for %s: %s\n", qPrintable(a), qPrintable(v));
            return 2;
        }
    }
    o.regex = std::min(o.regex, o.malware);
    if (dataDir.isEmpty())
        dataDir = QStringLiteral(QOR_BENCH_DATA_DIR)
            + QStringLiteral("/seed%1-r%2-m%3-h%4").arg(o.seed).arg(o.records).arg(o.malware).arg(o.hashes);
    dataDir = QDir(dataDir).absolutePath();
    const QString report = dataDir + QStringLiteral("/report.xml");

    printf("qorparse-bench: %d cores, build %s\n", QThread::idealThreadCount(),
#ifdef QOR_BENCH_BUILD_TYPE
        QOR_BENCH_BUILD_TYPE
#else
        "?"
#endif
    );
    printf("data set: %s\n", qPrintable(dataDir));
    printf("  records %d, Malware %d (regexp# %d), HashBase %d, SystemFile %d, IgnoreFiles %d, CmdLineBase %d\n",
        o.records, o.malware, o.regex, o.hashes, o.sysfiles, o.ignore, o.cmdline);
    if (!regen && DataSetGenerator::isUpToDate(dataDir, o)) {
        printf("  reused\n");
    }
    else {
        QElapsedTimer t;
        t.start();
        DataSetGenerator gen(o);
        QString error;
        if (!gen.writeTo(dataDir, &error)) {
            fprintf(stderr, "qorparse-bench: %s\n", qPrintable(error));
            return 1;
        }
        printf("  generated in %.2f s (%d records, %d planted)\n", seconds(t), gen.recordCount(),
            int(gen.planted().size()));
    }
    printf("  report.xml %.1f MB\n", double(QFileInfo(report).size()) / 1e6);
    fflush(stdout);
    const QList<Planted> planted = readPlanted(dataDir);

    QuietUi ui;
    Timing formCreate, baseFiles, indexBuild, parse, analysis, whole, binary;

    // Phases. The two halves of start-up are timed apart first: reading the
    // bases, and preparing them for matching.
    printf("\nphases (median of %d runs):\n", runs);
    for (int r = 0; r < runs; ++r) {
        Stopwatch bases(baseFiles);
        KnowledgeBase lists = KnowledgeBase::read(dataDir + QLatin1Char('/'));
        bases.stop();
        Stopwatch index(indexBuild);
        const auto prepared = KnowledgeBase::prepare(std::move(lists));
        index.stop();
    }
    // Then each run on a fresh session, as a program starts one: the last
    // run's session is gone first, so that neither its memory nor the bench's
    // own loading of the bases above is what the run allocates among.
    std::unique_ptr<AnalysisSession> last;
    std::map<int, std::vector<double>> cpuByPass;
    for (int r = 0; r < runs; ++r) {
        last.reset();
        auto s = std::make_unique<AnalysisSession>(dataDir, &ui);
        Stopwatch start(formCreate);
        s->FormCreate();
        start.stop();
        Stopwatch load(parse);
        ReadFile(*s, report, 0);
        load.stop();
        Stopwatch run(analysis);
        const RunOutcome outcome = Button1Click(*s);
        run.stop();
        if (outcome != RunOutcome::Analysed) {
            fprintf(stderr, "qorparse-bench: the report was not analysed (refused or advice only)\n");
            return 1;
        }
        timePasses(*s, cpuByPass);
        last = std::move(s);
    }
    line("base loading (FormCreate)", figure(formCreate));
    line("  reading the bases", figure(baseFiles));
    line("  MatchIndex build", figure(indexBuild));
    {
        // Start-up as the programs make it once the bases' image exists.
        QTemporaryDir cache;
        const QString image = cache.path() + QStringLiteral("/index.bin");
        KnowledgeBase::load(dataDir + QLatin1Char('/'), image);
        Timing mapped;
        for (int r = 0; r < runs; ++r) {
            Stopwatch w(mapped);
            const auto kb = KnowledgeBase::load(dataDir + QLatin1Char('/'), image);
            w.stop();
        }
        line("  bases from their compiled image", figure(mapped));
    }
    line("report parsing (ReadFile)", figure(parse));
    line("analysis (Button1Click)", figure(analysis));
    {
        QString passes;
        const auto& order = passesInRunOrder();
        for (const auto& [i, v] : cpuByPass) {
            const double m = median(v);
            if (m < 0.0005)
                continue;
            passes
                += QStringLiteral("%1 %2, ")
                       .arg(i < int(order.size()) ? QLatin1String(order[size_t(i)].name) : QLatin1String("OutResult"))
                       .arg(m, 0, 'f', 3);
        }
        passes.chop(2);
        line("  CPU s by pass (0.000 left out)", passes);
    }
    {
        // The reasons of the script lines are recorded on every run; this
        // is what they cost. Both ways run on one session, in turn, so that
        // neither always has the warmer caches.
        Timing with, without;
        auto s = std::make_unique<AnalysisSession>(dataDir, &ui);
        s->FormCreate();
        ReadFile(*s, report, 0);
        for (int r = 0; r < 2 * runs; ++r) {
            const bool recorded = (r % 2 == 0) == (r / 2 % 2 == 0);
            s->Provenance.Enabled = recorded;
            Stopwatch run(recorded ? with : without);
            Button1Click(*s);
            run.stop();
        }
        line("  reasons recorded", figure(with));
        line("  reasons not recorded", figure(without));
        line("  recording costs",
            QStringLiteral("%1 %").arg(
                (median(with.cpu) / std::max(median(without.cpu), 1e-9) - 1.0) * 100.0, 0, 'f', 1));
    }

    // The command line's whole work in-process: start-up, loading, the run
    // and writing every pane and the JSON document. The image of the bases
    // it keeps goes to a folder of the bench's own.
    QTemporaryDir tmp;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(tmp.path() + QStringLiteral("/cache")));
    const QStringList cliArgs { QStringLiteral("--app-dir"), dataDir, QStringLiteral("--json"),
        tmp.path() + QStringLiteral("/out.json"), QStringLiteral("--script"),
        tmp.path() + QStringLiteral("/script.txt"), QStringLiteral("--findings"),
        tmp.path() + QStringLiteral("/findings.txt"), QStringLiteral("--log"), tmp.path() + QStringLiteral("/log.txt"),
        report };
    QFile devnull(QStringLiteral("/dev/null"));
    devnull.open(QIODevice::WriteOnly);
    CommandStreams quiet(nullptr, &devnull, &devnull);
    for (int r = 0; r < runs; ++r) {
        Stopwatch w(whole);
        const int rc = runQorparseCli(cliArgs, dataDir, quiet);
        w.stop();
        if (rc != 0) {
            fprintf(stderr, "qorparse-bench: the in-process command line ended with %d\n", rc);
            return 1;
        }
    }
    line("whole run, in-process CLI", figure(whole));

    if (timeCli) {
        if (!QFileInfo(cli).isExecutable()) {
            line("qorparse-cli end to end", QStringLiteral("not timed: no binary at ") + cli);
        }
        else {
            for (int r = 0; r < runs; ++r) {
                QProcess p;
                p.setStandardOutputFile(QProcess::nullDevice());
                p.setStandardErrorFile(QProcess::nullDevice());
                Stopwatch b(binary, RUSAGE_CHILDREN);
                p.start(cli, cliArgs);
                p.waitForFinished(600000);
                b.stop();
                if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
                    fprintf(stderr, "qorparse-bench: %s ended with %d\n", qPrintable(cli), p.exitCode());
                    return 1;
                }
            }
            line("qorparse-cli end to end", figure(binary));
            hyperfine(cli, cliArgs, runs, tmp.path());
            sideBySide(cli, cliArgs, floorProgram, report, dataDir, std::max(runs, 7));
        }
    }

    printf("\nwhat the analysis found:\n");
    printFindings(*last, planted);

    printf("\nliteral oracle:\n");
    runOracleTiming(*last, oracleRecords, median(analysis.wall));

    if (scaling)
        scalingRows(dataDir, o, runs, &ui);

    printf("\ntargets (wall clock / CPU):\n");
    auto verdict = [](bool ok) { return ok ? QStringLiteral("met") : QStringLiteral("MISSED"); };
    line("whole run median < 1.50 s",
        QStringLiteral("%1 s: %2 / %3 s: %4")
            .arg(median(whole.wall), 0, 'f', 3)
            .arg(verdict(median(whole.wall) < kWholeRunTarget))
            .arg(median(whole.cpu), 0, 'f', 3)
            .arg(verdict(median(whole.cpu) < kWholeRunTarget)));
    const double budgetWall = median(parse.wall) + median(formCreate.wall);
    const double budgetCpu = median(parse.cpu) + median(formCreate.cpu);
    line("analysis < report parsing",
        QStringLiteral("%1 vs %2 s, %3x: %4 / %5 vs %6 s, %7x: %8")
            .arg(median(analysis.wall), 0, 'f', 4)
            .arg(median(parse.wall), 0, 'f', 4)
            .arg(median(analysis.wall) / median(parse.wall), 0, 'f', 2)
            .arg(verdict(median(analysis.wall) < median(parse.wall)))
            .arg(median(analysis.cpu), 0, 'f', 4)
            .arg(median(parse.cpu), 0, 'f', 4)
            .arg(median(analysis.cpu) / median(parse.cpu), 0, 'f', 2)
            .arg(verdict(median(analysis.cpu) < median(parse.cpu))));
    line("analysis <= parsing + base loading",
        QStringLiteral("%1 vs %2 s: %3 / %4 vs %5 s: %6")
            .arg(median(analysis.wall), 0, 'f', 3)
            .arg(budgetWall, 0, 'f', 3)
            .arg(verdict(median(analysis.wall) <= budgetWall))
            .arg(median(analysis.cpu), 0, 'f', 3)
            .arg(budgetCpu, 0, 'f', 3)
            .arg(verdict(median(analysis.cpu) <= budgetCpu)));
    return 0;
}
