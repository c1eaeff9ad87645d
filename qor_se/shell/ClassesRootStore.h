#pragma once

#include <QString>

// The part of the Windows registry's classes root the file type needs. Keys
// are written with backslashes ("QOR_Script_File\\Shell\\Open\\command").
class ClassesRootStore {
public:
    virtual ~ClassesRootStore() = default;

    // Opens the key, creating it with its parents; false when it cannot be written.
    virtual bool CreateKey(const QString& key) = 0;
    // Writes the key's default value (the key is created); false on failure.
    virtual bool SetDefault(const QString& key, const QString& value) = 0;
    // Deletes the key with all its subkeys; a missing key is no error.
    virtual void DeleteTree(const QString& key) = 0;
};
