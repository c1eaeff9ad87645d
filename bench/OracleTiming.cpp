// The literal matchers (a plain walk over every base line, as the rules read)
// against the indexed ones, over the same sample of records: what the
// prepared bases buy, per record and extrapolated to the whole report.
#include "bench/OracleTiming.h"

#include "qorparse/passes/ListMatchers.h"
#include "qorparse/passes/PathNormalisation.h"
#include "qorparse/session/AnalysisSession.h"
#include "qorparse/tests/oracle/LiteralMatchers.h"

#include <QElapsedTimer>

#include <ctime>
#include <vector>

namespace {

// One record prepared before any clock starts, so reading the report and normalising paths stay
// out of the timings.
struct Sample {
    QString section; // the report section
    QString kind; // the section name the system file matcher takes
    // Position of the record under its section node, not in the sample; the system file matcher
    // gets it with the kind.
    int index;
    QString file; // normalised
    QString cmdLine;
};

// The file sections whose records go through the list matchers.
const char* const kFileSections[] = { "PROCESS", "DLL", "Service", "Drivers", "AUTORUN", "BHO", "ExplorerExt",
    "PrintEXT", "TaskScheduler", "SPI", "PORTS", "CPL", "SuspFiles" };

// Maps a report section to the name the system file matcher takes. An empty result means that
// matcher is not asked about the section at all, as for BHO or SPI.
QString systemFileKind(const QString& section)
{
    if (section == QLatin1String("PROCESS") || section == QLatin1String("DLL") || section == QLatin1String("AUTORUN"))
        return section;
    if (section == QLatin1String("Service") || section == QLatin1String("Drivers"))
        return QStringLiteral("SERVICE");
    return QString();
}

// Processor time of the whole process in seconds, its threads added together; unlike the wall
// clock it leaves out time spent waiting.
double cpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Filled by position, and the first two members have the same type: swapping them in an
// initialiser still compiles. The order here differs from that of kMatcherNames.
struct Matchers {
    bool (*malware)(AnalysisSession&, const QString&);
    bool (*ignore)(AnalysisSession&, const QString&);
    bool (*cmdLine)(AnalysisSession&, const QString&, const QString&, const QString&);
    bool (*systemFile)(AnalysisSession&, const QString&, const QString&, const QString&, int);
};

// Indexed by the number of the matcher, so the order must follow the cases of the switch in
// timeSample() and the slots of MatcherTimes.
const char* const kMatcherNames[] = { "bSearchIgnoreFile", "bSearchMalware", "bSearchOnCmdLine", "bSearchSystemFile" };

struct MatcherTimes {
    double wall[4] = {};
    double cpu[4] = {};
    int calls[4] = {};
    int hits[4] = {};
    double totalWall() const { return wall[0] + wall[1] + wall[2] + wall[3]; }
    double totalCpu() const { return cpu[0] + cpu[1] + cpu[2] + cpu[3]; }
};

// Every list matcher a pass may ask of a record, whatever the answers; one
// loop per matcher, so a clock read per call does not blur the fast ones.
MatcherTimes timeSample(AnalysisSession& s, const std::vector<Sample>& sample, const Matchers& m)
{
    MatcherTimes out;
    for (int which = 0; which < 4; ++which) {
        QString current;
        QElapsedTimer t;
        const double cpu0 = cpuSeconds();
        t.start();
        for (const Sample& r : sample) {
            // The session fields are set only when the section changes. Samples lie grouped by
            // section, so this happens seldom inside the timed loop.
            if (r.section != current) {
                current = r.section;
                s.CurrentSection = r.section;
                s.CurrentSectionNode = s.RootNode.findChild(r.section);
            }
            bool hit = false;
            switch (which) {
            case 0:
                // The ignore matcher's answer is turned round: false from it counts as a hit.
                hit = !m.ignore(s, r.file);
                break;
            case 1:
                hit = m.malware(s, r.file);
                break;
            case 2:
                // Goes on to the next record, past the counters below, so calls holds just the
                // records the matcher was asked about.
                if (r.cmdLine.isEmpty())
                    continue;
                hit = m.cmdLine(s, r.file, r.cmdLine,
                    r.section == QLatin1String("TaskScheduler") ? QStringLiteral("TASKSHEDULER")
                                                                : QStringLiteral("PROCESS"));
                break;
            default:
                if (r.kind.isEmpty())
                    continue;
                hit = m.systemFile(s, r.file, QString(), r.kind, r.index);
            }
            out.calls[which]++;
            out.hits[which] += hit ? 1 : 0;
        }
        out.wall[which] = double(t.nsecsElapsed()) / 1e9;
        out.cpu[which] = cpuSeconds() - cpu0;
    }
    return out;
}

} // namespace

void runOracleTiming(AnalysisSession& s, int records, double fastSeconds)
{
    // Every record the passes examine, then every k-th of them, so the sample
    // spans all sections in their proportions.
    std::vector<Sample> all;
    for (const char* name : kFileSections) {
        const QString section = QLatin1String(name);
        const XmlNode node = s.RootNode.findChild(section);
        for (int i = 0; i < node.childCount(); ++i) {
            const XmlNode r = node.child(i);
            if (!r.usable("File"))
                continue;
            // SuspFiles records with a usable File are kept whatever their result; elsewhere
            // CheckResult must be -1 or 3.
            if (section != QLatin1String("SuspFiles") && !r.equals("CheckResult", QStringLiteral("-1"))
                && !r.equals("CheckResult", QStringLiteral("3")))
                continue;
            QString cmd = r.text("CmdLine");
            if (section == QLatin1String("TaskScheduler"))
                cmd = r.text("FullCmd");
            all.push_back({ section, systemFileKind(section), i, CorrectFileName(s, r.text("File")), cmd });
        }
    }
    // Also guards the divisions below, by records for the step and by the sample size for the
    // averages.
    if (all.empty() || records <= 0) {
        printf("  not timed: no records\n");
        return;
    }
    // Whole division, at least 1: 2500 records with 1000 wanted give a step of 2, which alone
    // would pick 1250, so the loop also stops at the wanted count.
    const size_t step = std::max<size_t>(1, all.size() / size_t(records));
    std::vector<Sample> sample;
    for (size_t i = 0; i < all.size() && sample.size() < size_t(records); i += step)
        sample.push_back(all[i]);

    // Both tables follow the member order of Matchers, malware first; the leading :: below picks
    // the global functions, not those in the literal namespace.
    const Matchers literalMatchers { literal::bSearchMalware, literal::bSearchIgnoreFile, literal::bSearchOnCmdLine,
        literal::bSearchSystemFile };
    const Matchers fastMatchers { ::bSearchMalware, ::bSearchIgnoreFile, ::bSearchOnCmdLine, ::bSearchSystemFile };
    // The matchers write log lines and folders; keep the analysed run's lists.
    const StringList log = s.AnalysisLog, folders = s.FoldersToDelete, writes = s.RegIntParamWrites,
                     dates = s.SystemFileDateMismatch, copyright = s.NoCopyrightFiles;
    const MatcherTimes lit = timeSample(s, sample, literalMatchers);
    const MatcherTimes fast = timeSample(s, sample, fastMatchers);
    s.AnalysisLog = log;
    s.FoldersToDelete = folders;
    s.RegIntParamWrites = writes;
    s.SystemFileDateMismatch = dates;
    s.NoCopyrightFiles = copyright;

    const double n = double(sample.size());
    // Weight of one sampled record: 500 out of 20000 give 40, so 0.5 s on the sample is reported
    // as 20 s for the whole report.
    const double scale = double(all.size()) / n;
    printf("  sample: %zu of %zu examined records (every %zu-th), every list matcher on each\n", sample.size(),
        all.size(), step);
    printf("  %-20s %6s %12s %12s %12s %9s\n", "CPU ms per call", "calls", "literal", "indexed", "speed-up", "hits");
    for (int i = 0; i < 4; ++i) {
        // Avoids dividing by zero when no sampled record suited this matcher. Both runs skip the
        // same records, so the literal count serves for both.
        const int c = std::max(1, lit.calls[i]);
        printf("  %-20s %6d %12.4f %12.4f %11.1fx %4d/%-4d\n", kMatcherNames[i], lit.calls[i], lit.cpu[i] / c * 1e3,
            fast.cpu[i] / c * 1e3, fast.cpu[i] > 0 ? lit.cpu[i] / fast.cpu[i] : 0.0, lit.hits[i], fast.hits[i]);
    }
    printf("  %-38s %.3f ms/record (CPU %.3f) -> %.2f s for the whole report (CPU %.2f)\n", "literal matchers",
        lit.totalWall() / n * 1e3, lit.totalCpu() / n * 1e3, lit.totalWall() * scale, lit.totalCpu() * scale);
    printf("  %-38s %.3f ms/record (CPU %.3f) -> %.2f s for the whole report (CPU %.2f)\n", "indexed matchers",
        fast.totalWall() / n * 1e3, fast.totalCpu() / n * 1e3, fast.totalWall() * scale, fast.totalCpu() * scale);
    printf("  %-38s %.1fx (CPU %.1fx); the whole indexed analysis took %.3f s\n", "speed-up",
        fast.totalWall() > 0 ? lit.totalWall() / fast.totalWall() : 0.0,
        fast.totalCpu() > 0 ? lit.totalCpu() / fast.totalCpu() : 0.0, fastSeconds);
    // Compares the hit totals of each matcher, not the answers record by record.
    for (int i = 0; i < 4; ++i)
        if (lit.hits[i] != fast.hits[i])
            printf("  NOTE: %s answered differently on the sample (%d literal hits, %d indexed)\n", kMatcherNames[i],
                lit.hits[i], fast.hits[i]);
}
