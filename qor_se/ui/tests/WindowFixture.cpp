/*
 * Builds a throwaway install folder in the constructor and describes it to the window under test
 * through setup(). The catalogue text goes through CatalogueSource::Pack into a file in Base, then
 * the built English language file is copied beside it. m_ok ends up true only if packing, writing
 * and copying all succeeded, so ok() is worth checking before a window is made. The folder belongs
 * to the QTemporaryDir member and is removed with it, so the fixture must outlive any window that
 * uses its paths.
 */
#include "qor_se/ui/tests/WindowFixture.h"

#include "qor_se/catalogue/CatalogueSource.h"

#include <QDir>
#include <QFile>

namespace {

QString catalogueSource()
{
    QString s = QStringLiteral(
        "group 1: $QOR1901\n"
        "command: function DeleteFile(AFileName: string; ABitness: string = ''): boolean;\n"
        "  desc: $QOR2001\n  comment: $QOR2301\n  version: 4.4\n"
        "command: function DeleteFileMask(AFolder, AMask: string; ARecursive: boolean = false): boolean;\n"
        "  desc: $QOR2002\n  comment: $QOR2302\n  version: 4.0\n"
        "command: procedure QuarantineFile(const AFileName, AReason: string);\n"
        "  desc: $QOR2010\n  comment: *\n  version: 4.0\n"
        "command: procedure ClearQuarantine;\n"
        "  desc: $QOR2015\n"
        "group 2: $QOR1902\n"
        "command: procedure RegKeyDel(ARoot, AKey: string);\n"
        "  desc: $QOR2021\n  version: 4.1\n"
        "command: function FileExists(AFileName: string): boolean;\n"
        "  desc: $QOR2108\n  kind: 2\n"
        "group 3: $QOR1903\n");
    // The number is padded to two digits, so 1 gives Cmd01 and 22 gives Cmd22. These entries
    // follow the group 3 line, which places them in that group.
    for (int i = 1; i <= 22; ++i)
        s += QStringLiteral("command: procedure Cmd%1;\n  desc: $QOR2001\n").arg(i, 2, 10, QLatin1Char('0'));
    return s;
}

} // namespace

WindowFixture::WindowFixture()
{
    const QString base = QDir(m_dir.path()).filePath(QStringLiteral("Base"));
    QDir().mkpath(base);
    QStringList errors;
    const QByteArray catalogue = CatalogueSource::Pack(catalogueSource(), 4.0, errors);
    QFile out(QDir(base).filePath(QStringLiteral("vse_ru.qor")));
    m_ok = errors.isEmpty() && !catalogue.isEmpty() && out.open(QIODevice::WriteOnly)
        && out.write(catalogue) == catalogue.size();
    // Closing flushes buffered bytes, so the catalogue is on disk before a window reads it.
    out.close();
    // The && skips the copy after an earlier failure, so m_ok can't turn true again.
    m_ok = m_ok
        && QFile::copy(
            QStringLiteral(QORSE_BUILD_DATA "/Base/lang_EN.qor"), QDir(base).filePath(QStringLiteral("lang_EN.qor")));
}

QString WindowFixture::iniPath() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("qor_se.ini"));
}

TMainSetup WindowFixture::setup(const QStringList& arguments) const
{
    TMainSetup s;
    s.arguments = arguments;
    // Appended last, so a script path given by the caller keeps its position.
    s.arguments << QStringLiteral("LANG=EN");
    s.programPath = QDir(m_dir.path()).filePath(QStringLiteral("qor_se"));
    s.dataFolder = m_dir.path();
    return s;
}
