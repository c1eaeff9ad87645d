// Fuzz target for the script front end: any bytes, read as UTF-8, must give a
// verdict (never a crash, a hang or unbounded recursion), and an error must
// point inside the text.
#include "qor_se/check/ScriptChecker.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace qorcheck;

namespace {

const ScriptChecker& checker()
{
    static const ScriptChecker c({
        { QStringLiteral("quarantinefile"), 0,
            QStringLiteral("procedure QuarantineFile(FileName : string; Comment : string);") },
        { QStringLiteral("deletefile"), 1, QStringLiteral("function DeleteFile(AFileName : string) : boolean;") },
        { QStringLiteral("rebootwindows"), 0, QStringLiteral("procedure RebootWindows(AForce : boolean)") },
        { QStringLiteral("deleteservice"), 1,
            QStringLiteral("function DeleteService(AName : string; ADelFile : boolean = true) : boolean;") },
        { QStringLiteral("bc_importall"), 0, QStringLiteral("procedure BC_ImportAll;") },
    });
    return c;
}

std::vector<std::string>& seeds()
{
    static std::vector<std::string> s;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The fixture scripts are the seeds the random driver mutates.
    QDir dir(QStringLiteral(QORSE_CHECK_TEST_DATA "/scripts"));
    for (const QString& name : dir.entryList({ QStringLiteral("*.pas") }, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            seeds().push_back(f.readAll().toStdString());
    }
    checker();
    return 0;
}

extern "C" size_t QorFuzzSeedCount()
{
    return seeds().size();
}

extern "C" const char* QorFuzzSeed(size_t i, size_t* len)
{
    *len = seeds()[i].size();
    return seeds()[i].data();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString source = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const CheckResult r = checker().check(source);
    if (!r.ok) {
        const int lines = int(source.count(QLatin1Char('\n')) + source.count(QLatin1Char('\r'))) + 1;
        if (r.message.isEmpty() || r.line < 1 || r.line > lines || r.column < 1 || r.column > source.size() + 1)
            std::abort();
    }
    return 0;
}
