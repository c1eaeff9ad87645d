/*
 * Reads the embedded declaration source afresh on each call.
 */
#include "qor_se/check/StandardLibrary.h"

#include <QFile>

namespace qorcheck {

QString standardLibrarySource()
{
    QFile f(QStringLiteral(":/qorse/stdlib.pas"));
    // A failed open gives a null string, unreported.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace qorcheck
