/*
 * Reads three snippet files into one value, each on its own, so one that fails to load leaves the
 * others as they are.
 */
#include "qorparse/bases/ScriptFiles.h"

#include "common/StringList.h"

#include <QFileInfo>

namespace {

ScriptFiles::File readFile(const QString& path)
{
    ScriptFiles::File f;
    StringList lines;
    // isFile also turns folders away. Lines are taken only after a successful load.
    if (QFileInfo(path).isFile() && lines.loadFromFile(path)) {
        f.read = true;
        f.lines = lines.lines();
    }
    return f;
}

} // namespace

ScriptFiles ScriptFiles::read(const QString& scriptDir)
{
    ScriptFiles files;
    files.monitorClean = readFile(scriptDir + QStringLiteral("CleanMonitorProvider.txt"));
    files.imagePath = readFile(scriptDir + QStringLiteral("Service_ImagePath.txt"));
    files.sfcService = readFile(scriptDir + QStringLiteral("DelServiceSFC.txt"));
    return files;
}
