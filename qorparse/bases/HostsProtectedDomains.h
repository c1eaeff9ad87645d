#pragma once

#include <QString>
#include <QStringList>

// The domain fragments the hosts file pass protects: plain texts, each found
// anywhere in a hosts line, case-sensitively.
QStringList defaultHostsProtectedDomains();

// Base/HostsProtected.txt under appDir (appDir ends in '/'): one fragment per
// line, blank lines and lines starting with '#' skipped, blanks around a
// fragment cut. Without the file, the built-in fragments.
QStringList loadHostsProtectedDomains(const QString& appDir);
