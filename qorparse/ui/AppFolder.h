#pragma once

#include <QString>

// Where the analyser keeps Base/, Script/, Help/, Template/ and writes LogQOR/
// and Log.txt. The data folder beside the program (the build tree and a
// portable copy), or the installed data, or the folder given on the command
// line. A folder that cannot be written (an installed copy) is replaced by a
// per-user folder, filled once from the shipped data, so the consultant's
// bases, templates and logs have somewhere to live.
class AppFolder {
public:
    struct Choice {
        QString dir; // the folder the session uses
        QString shipped; // where the data came from
        bool perUser = false;
        QString error; // set when no usable folder was found
    };

    // explicitDir: the --app-dir folder, or empty. programDir: the folder of
    // the executable. userDir: the per-user folder to fall back on.
    static Choice Resolve(const QString& explicitDir, const QString& programDir, const QString& userDir);

    // The shipped data of a program in programDir: ../data in the build tree,
    // ../share/qorparse/data when installed; empty when neither exists.
    static QString ShippedData(const QString& programDir);

    static bool IsWritable(const QString& dir);

    // Copies every file of from into to that to does not hold yet; files
    // already there (the consultant's edits) are kept.
    static bool Seed(const QString& from, const QString& to, QString* error);
};
