// The literal matchers (a plain walk over every base line, as the rules read)
// against the indexed ones, over the same sample of records: what the
// prepared bases buy, per record and extrapolated to the whole report.
#include "bench/OracleTiming.h"

#include "qorparse/match/ListMatchers.h"
#include "qorparse/match/PathNormalisation.h"
#include "qorparse/session/AnalysisSession.h"
#include "qorparse/tests/oracle/LiteralMatchers.h"

#include <QElapsedTimer>

#include <ctime>
#include <vector>

namespace {

struct Sample {
    QString section;  // the report section
    QString kind;     // the section name the system file matcher takes
    int index;
    QString file;     // normalised
    QString cmdLine;
};

// The file sections whose records go through the list matchers.
const char* const kFileSections[] = {"PROCESS", "DLL", "Service", "Drivers", "AUTORUN", "BHO", "ExplorerExt",
                                     "PrintEXT", "TaskScheduler", "SPI", "PORTS", "CPL", "SuspFiles"};

QString systemFileKind(const QString& section)
{
    if (section == QLatin1String("PROCESS") || section == QLatin1String("DLL") || section == QLatin1String("AUTORUN"))
        return section;
    if (section == QLatin1String("Service") || section == QLatin1String("Drivers"))
        return QStringLiteral("SERVICE");
    return QString();
}

double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct Matchers {
    bool (*malware)(AnalysisSession&, const QString&);
    bool (*ignore)(AnalysisSession&, const QString&);
    bool (*cmdLine)(AnalysisSession&, const QString&, const QString&, const QString&);
    bool (*systemFile)(AnalysisSession&, const QString&, const QString&, const QString&, int);
};

// Every list matcher a pass may ask of a record, whatever the answers.
// Returns wall and CPU seconds for the whole sample.
std::pair<double, double> timeSample(AnalysisSession& s, const std::vector<Sample>& sample, const Matchers& m,
                                     int* hits)
{
    QString current;
    QElapsedTimer t;
    const double cpu0 = cpuSeconds();
    t.start();
    for (const Sample& r : sample) {
        if (r.section != current) {
            current = r.section;
            s.CurrentSection = r.section;
            s.CurrentSectionNode = s.RootNode.findChild(r.section);
        }
        int h = 0;
        h += m.ignore(s, r.file) ? 0 : 1;
        h += m.malware(s, r.file) ? 1 : 0;
        if (!r.cmdLine.isEmpty())
            h += m.cmdLine(s, r.file, r.cmdLine, r.section == QLatin1String("TaskScheduler")
                                                     ? QStringLiteral("TASKSHEDULER")
                                                     : QStringLiteral("PROCESS"))
                ? 1
                : 0;
        if (!r.kind.isEmpty())
            h += m.systemFile(s, r.file, QString(), r.kind, r.index) ? 1 : 0;
        *hits += h;
    }
    return {double(t.nsecsElapsed()) / 1e9, cpuSeconds() - cpu0};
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
            if (section != QLatin1String("SuspFiles") && !r.equals("CheckResult", QStringLiteral("-1"))
                && !r.equals("CheckResult", QStringLiteral("3")))
                continue;
            QString cmd = r.text("CmdLine");
            if (section == QLatin1String("TaskScheduler"))
                cmd = r.text("FullCmd");
            all.push_back({section, systemFileKind(section), i, CorrectFileName(s, r.text("File")), cmd});
        }
    }
    if (all.empty() || records <= 0) {
        printf("  not timed: no records\n");
        return;
    }
    const size_t step = std::max<size_t>(1, all.size() / size_t(records));
    std::vector<Sample> sample;
    for (size_t i = 0; i < all.size() && sample.size() < size_t(records); i += step)
        sample.push_back(all[i]);

    const Matchers literalMatchers{literal::bSearchMalware, literal::bSearchIgnoreFile, literal::bSearchOnCmdLine,
                                   literal::bSearchSystemFile};
    const Matchers fastMatchers{::bSearchMalware, ::bSearchIgnoreFile, ::bSearchOnCmdLine, ::bSearchSystemFile};
    // The matchers write log lines and folders; keep the analysed run's lists.
    const StringList log = s.AnalysisLog, folders = s.FoldersToDelete, writes = s.RegIntParamWrites,
                     dates = s.SystemFileDateMismatch, copyright = s.NoCopyrightFiles;
    int literalHits = 0, fastHits = 0;
    const auto lit = timeSample(s, sample, literalMatchers, &literalHits);
    const auto fast = timeSample(s, sample, fastMatchers, &fastHits);
    s.AnalysisLog = log;
    s.FoldersToDelete = folders;
    s.RegIntParamWrites = writes;
    s.SystemFileDateMismatch = dates;
    s.NoCopyrightFiles = copyright;

    const double n = double(sample.size());
    const double scale = double(all.size()) / n;
    printf("  sample: %zu of %zu examined records (every %zu-th), all list matchers per record\n", sample.size(),
           all.size(), step);
    printf("  %-38s %.3f ms/record (CPU %.3f) -> %.2f s for the whole report (CPU %.2f)\n", "literal matchers",
           lit.first / n * 1e3, lit.second / n * 1e3, lit.first * scale, lit.second * scale);
    printf("  %-38s %.3f ms/record (CPU %.3f) -> %.2f s for the whole report (CPU %.2f)\n", "indexed matchers",
           fast.first / n * 1e3, fast.second / n * 1e3, fast.first * scale, fast.second * scale);
    printf("  %-38s %.1fx (CPU %.1fx); whole indexed analysis measured: %.3f s\n", "speed-up",
           fast.first > 0 ? lit.first / fast.first : 0.0, fast.second > 0 ? lit.second / fast.second : 0.0,
           fastSeconds);
    if (literalHits != fastHits)
        printf("  NOTE: the two gave different numbers of hits on the sample (%d literal, %d indexed)\n",
               literalHits, fastHits);
}
