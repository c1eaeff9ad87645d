#pragma once

#include <QString>

class CommandStreams;

// Exit codes shared by every mode of qorparse-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;

// "qorparse-cli: message" and a pointer to --help on the error stream; returns kExitUsage.
int usageError(CommandStreams& streams, const QString& message);
