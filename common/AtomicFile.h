#pragma once

#include <QByteArray>
#include <QString>

// Writes data to a temporary file in the target's folder and renames it over
// the target, so a crash never leaves a half-written base or report.
bool writeFileAtomic(const QString& path, const QByteArray& data);
