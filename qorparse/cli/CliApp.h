#pragma once

#include <QStringList>

#include <cstdio>

// qorparse-cli: loads every FILE as the window's open command does, runs one
// analysis as the "Анализировать" button does, and writes the panes.
// Exit 0: the run reached its output; 1: refused by a message; 2: bad usage
// or a missing FILE.
struct CliStreams {
    FILE* out = stdout;
    FILE* err = stderr;
    bool errIsTerminal = false;
};

int runQorparseCli(const QStringList& args, const QString& defaultAppDir, const CliStreams& streams);
