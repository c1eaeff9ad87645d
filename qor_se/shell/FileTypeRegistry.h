#pragma once

#include <QString>

#include <memory>

// Registration of the script file type (*.qor) with the desktop, so that
// opening a script starts the editor with it. Neither operation reports
// anything: a part that cannot be written is skipped, the editor goes on.
class FileTypeRegistry {
public:
    virtual ~FileTypeRegistry() = default;

    // Makes programPath the program that opens *.qor; a second call rewrites the same entries.
    virtual void Register(const QString& programPath) = 0;
    // Removes what Register wrote; with nothing registered it does nothing.
    virtual void Remove() = 0;

    // The open command: program and file argument each quoted, so that
    // folders with blanks survive ("\"C:\\Program Files\\qor_se.exe\" \"%1\"").
    static QString OpenCommand(const QString& programPath);

    // The registry of this desktop: the classes root of the Windows registry,
    // elsewhere the user's XDG data folder.
    static std::unique_ptr<FileTypeRegistry> ForThisSystem(const QString& displayName);
};
