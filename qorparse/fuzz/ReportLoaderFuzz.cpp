// Feeds arbitrary bytes to the report loader as an XML report, then runs the
// header reader and one analysis: no input may crash, hang or write outside
// the analyser folder.
#include "qorparse/driver/RunDriver.h"
#include "qorparse/session/AnalysisSession.h"
#include "qorparse/session/ReportLoader.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>

namespace {

// The first seed is well-formed. The second has no space between two attributes and the third
// holds a raw 0x08 byte, which XML 1.0 forbids, so fuzzing also starts from broken reports.
const char* const kSeeds[] = {
    "<?xml version=\"1.0\"?>\n<!-- QOR XML Report -->\n<QOR Version=\"4.43\" WinDir=\"C:\\WINDOWS\\\" "
    "LogDate=\"01.02.2012 10:00\" MainDBDate=\"01.02.2012\"><PROCESS><ITEM File=\"c:\\a.exe\" "
    "CheckResult=\"-1\" PID=\"1\" CmdLine=\"x\" CreateDate=\"01.02.2012\"/></PROCESS><DLL/><X/></QOR>",
    "<?xml version=\"1.0\"?><QOR a=\"1\"CheckResult=\"-1\"/>",
    "<QOR><AUTORUN><ITEM Type=\"REG\" X1=\"HKEY_LOCAL_MACHINE\" X2=\"Software\" X3=\"v\" "
    "File=\"\x08\"/></AUTORUN></QOR>",
};

struct Fixture {
    // Must stay declared before session, which is built from its path; members are destroyed in
    // reverse, so the folder outlives the session.
    QTemporaryDir dir;
    AnalysisSession session { dir.path() };
    Fixture() { session.FormCreate(); }
};

} // namespace

extern "C" size_t QorFuzzSeedCount()
{
    return sizeof kSeeds / sizeof *kSeeds;
}
// The index must be below QorFuzzSeedCount(); the length leaves out the closing zero.
extern "C" const char* QorFuzzSeed(size_t i, size_t* len)
{
    *len = std::strlen(kSeeds[i]);
    return kSeeds[i];
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One session serves every input of the process, so a run relies on the clearing at the start
    // of Button1Click.
    static Fixture f;
    const QString path = f.dir.path() + QStringLiteral("/in/report.xml");
    static const bool made = QDir().mkpath(f.dir.path() + QStringLiteral("/in"));
    (void)made;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    out.write(reinterpret_cast<const char*>(data), qint64(size));
    // Closing flushes buffered bytes to disk before ReadFile is given the path.
    out.close();
    ReadFile(f.session, path, 0);
    Button1Click(f.session);
    return 0;
}
