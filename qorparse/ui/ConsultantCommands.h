#pragma once

#include "qorparse/common/AnalyserTexts.h"

#include <QString>

#include <array>

// The consultant's single-command inserts and the quarantine block built from
// a path selected in the findings pane. Plain text, no widgets: the window
// only puts the result in place.
class ConsultantCommands {
public:
    enum Group { TopLevel, Registry, FilesAndFolders };

    struct Insert {
        const char* handler; // the shared handler; also the main menu item's objectName
        Group group; // sub-menu of "Меню Консультанта"
        AnalyserText menuCaption; // main menu item
        AnalyserText popupCaption; // context menu item of the script pane
        const char* shortcut; // of the context menu item
        const char* text; // inserted into the script pane
    };
    static constexpr int kInsertCount = 13;
    static const std::array<Insert, kInsertCount>& Inserts();

    // "Оформить файл командами": the selection with its carriage returns
    // removed, wrapped in quarantine and delete commands; an ".exe" (exactly,
    // case included) is terminated first.
    static QString FormattedFileBlock(const QString& selection);

    // The extension of a Windows path: from the last dot of its last
    // component, dot included; empty when that component has no dot.
    static QString FileExtension(const QString& path);
};
