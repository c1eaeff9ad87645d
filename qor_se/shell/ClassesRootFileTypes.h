#pragma once

#include "qor_se/shell/ClassesRootStore.h"
#include "qor_se/shell/FileTypeRegistry.h"

// The file type in the Windows classes root:
//   .qor                                 = QOR_Script_File
//   QOR_Script_File                        (the key only)
//   QOR_Script_File\DefaultIcon          = program path
//   QOR_Script_File\Shell\Open\command   = "program path" "%1"
class ClassesRootFileTypes : public FileTypeRegistry {
public:
    explicit ClassesRootFileTypes(ClassesRootStore& store)
        : m_store(store)
    {
    }

    void Register(const QString& programPath) override;
    void Remove() override;

    static const char* const kExtensionKey;
    static const char* const kClassKey;

private:
    ClassesRootStore& m_store;
};
