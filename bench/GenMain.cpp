// qorparse-gen: writes a synthetic report and bases into an analyser folder.
#include "bench/DataSetGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// The numbers in brackets repeat the defaults of DataSetOptions by hand, so a changed default must
// be changed here too.
const char* kUsage = "usage: qorparse-gen [OPTIONS] --out DIR\n"
                     "  --seed N       generator seed (1)\n"
                     "  --records N    report records across the file sections (10000)\n"
                     "  --malware N    Malware.txt lines, regexp# lines included (50000)\n"
                     "  --regex N      of which regexp# lines (2000)\n"
                     "  --hashes N     HashBase.txt lines (200000)\n"
                     "  --sysfiles N   SystemFile.txt lines (5000)\n"
                     "  --ignore N     IgnoreFiles.txt lines (2000)\n"
                     "  --cmdline N    CmdLineBase.txt lines (1000)\n"
                     "  --black N      BlackService.txt service names (300)\n"
                     "  --legal N      LegalService.txt lines (400)\n"
                     "  --hit-rate F   share of records planted to hit a base (0.03)\n"
                     "Writes DIR/report.xml, DIR/Base/*.txt, DIR/planted.txt, DIR/dataset.txt.\n";

} // namespace

// Exit codes: 0 when the data set is written or help is asked for, 1 when writing fails, 2 for a
// bad command line. Nothing is written until the options have been read and checked.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    DataSetOptions o;
    QString out;
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            fputs(kUsage, stdout);
            return 0;
        }
        // Help is the one option without a value, so it is handled first; past this point an
        // option standing last on the line is an error.
        if (i + 1 >= args.size()) {
            fprintf(stderr, "qorparse-gen: %s needs a value\n%s", qPrintable(a), kUsage);
            return 2;
        }
        // Takes the value whatever it looks like: in "--out --seed" the folder is named --seed.
        // Stepping i here makes the loop land on the next option.
        const QString v = args.at(++i);
        bool ok = true;
        // Stores only a whole number from 0 up that fits an int; otherwise the default stays and
        // ok turns false, so "-5" and "10k" end at the bad value message below.
        auto number = [&](int& target) {
            const int n = v.toInt(&ok);
            if (ok && n >= 0)
                target = n;
            else
                ok = false;
        };
        if (a == QLatin1String("--out"))
            out = v;
        else if (a == QLatin1String("--seed"))
            o.seed = v.toULongLong(&ok);
        else if (a == QLatin1String("--records"))
            number(o.records);
        else if (a == QLatin1String("--malware"))
            number(o.malware);
        else if (a == QLatin1String("--regex"))
            number(o.regex);
        else if (a == QLatin1String("--hashes"))
            number(o.hashes);
        else if (a == QLatin1String("--sysfiles"))
            number(o.sysfiles);
        else if (a == QLatin1String("--ignore"))
            number(o.ignore);
        else if (a == QLatin1String("--cmdline"))
            number(o.cmdline);
        else if (a == QLatin1String("--black"))
            number(o.blackServices);
        else if (a == QLatin1String("--legal"))
            number(o.legalServices);
        else if (a == QLatin1String("--hit-rate")) {
            o.hitRate = v.toDouble(&ok);
            // Asking for both bounds also refuses NaN, which compares false with each.
            ok = ok && o.hitRate >= 0 && o.hitRate <= 1;
        }
        else {
            fprintf(stderr, "qorparse-gen: unknown option %s\n%s", qPrintable(a), kUsage);
            return 2;
        }
        if (!ok) {
            fprintf(stderr, "qorparse-gen: bad value for %s: %s\n", qPrintable(a), qPrintable(v));
            return 2;
        }
    }
    if (out.isEmpty()) {
        fprintf(stderr, "qorparse-gen: --out DIR is required\n%s", kUsage);
        return 2;
    }
    // Checked after the loop because the options may come in any order. The defaults count too:
    // "--malware 1000" alone is refused, as regex is still 2000.
    if (o.regex > o.malware) {
        fprintf(stderr, "qorparse-gen: --regex may not exceed --malware\n");
        return 2;
    }
    QElapsedTimer t;
    // Started before the constructor runs, so the time printed covers it as well as writeTo().
    t.start();
    DataSetGenerator gen(o);
    QString error;
    if (!gen.writeTo(out, &error)) {
        fprintf(stderr, "qorparse-gen: %s\n", qPrintable(error));
        return 1;
    }
    printf("%d records (%d planted to hit a base) and bases written to %s in %.2f s\n", gen.recordCount(),
        int(gen.planted().size()), qPrintable(out), double(t.elapsed()) / 1000.0);
    return 0;
}
