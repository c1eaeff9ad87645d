#pragma once

#include <array>

class AnalysisSession;

// The passes in the order a run calls them. Later passes read what earlier
// ones left (ExplorerPid, the PID lists, FlaggedFiles, RemoteMd5List), so the
// order is part of the verdict.
struct PassEntry {
    const char* name;
    void (*run)(AnalysisSession&);
};

const std::array<PassEntry, 20>& passesInRunOrder();
