#pragma once

#include <QByteArray>
#include <QString>

class CommandStreams;

// Writes one pane to where the command line sent it: "-" and /dev/stdout go
// to the command's own output stream, /dev/stderr to its error stream (so
// both keep their order and offset), other devices and pipes are written
// to, and a file is replaced whole. A failed write names the target on the error
// stream and returns false.
bool writeOutputTarget(const QString& target, const QByteArray& data, CommandStreams& streams);
