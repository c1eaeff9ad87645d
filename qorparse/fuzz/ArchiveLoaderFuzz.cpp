// Feeds arbitrary bytes to the report loader as a zip archive, then runs one
// analysis: archives inside archives, members read as reports, the load
// budget and the repairs of extracted members. No input may crash, hang,
// exhaust the disk or write outside the analyser folder.
#include "qorparse/driver/RunDriver.h"
#include "qorparse/session/AnalysisSession.h"
#include "qorparse/session/ReportLoader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

struct Fixture {
    QTemporaryDir dir;
    AnalysisSession session { dir.path() };
    Fixture()
    {
        session.FormCreate();
        QDir().mkpath(dir.path() + QStringLiteral("/in"));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture f;
    const QString path = f.dir.path() + QStringLiteral("/in/report.zip");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    out.write(reinterpret_cast<const char*>(data), qint64(size));
    out.close();
    ReadFile(f.session, path, 0);
    Button1Click(f.session);
    // Nothing beside the analyser's own folders; the extraction folder is
    // emptied so one input's members never meet the next input.
    for (const QString& name : QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (name != QLatin1String("in") && name != QLatin1String("LogQOR") && name != QLatin1String("Base")
            && name != QLatin1String("Script") && name != QLatin1String("Help"))
            std::abort();
    QDir(f.dir.path() + QStringLiteral("/LogQOR")).removeRecursively();
    return 0;
}
