#pragma once

#include <QString>
#include <QStringList>

// The prepared script files of Script/ that a run pastes from, read by the
// loading layer once per run, before the passes: an edit between runs
// counts, and neither a pass nor the composer reads the disk mid-run.
struct ScriptFiles {
    // One file as read; a missing or unreadable file is not read and has no
    // lines, which is not an error (the script is written without it).
    struct File {
        bool read = false;
        QStringList lines;
    };
    File monitorClean; // CleanMonitorProvider.txt
    File imagePath; // Service_ImagePath.txt
    File sfcService; // DelServiceSFC.txt

    // scriptDir: the Script/ folder, with a trailing '/'.
    static ScriptFiles read(const QString& scriptDir);
};
