#pragma once

#include "common/StringList.h"

#include <QString>
#include <QStringList>

// A prepared script file from Script/ cut into the two parts the composer
// pastes: the head (declarations, placed before the script's "begin") and the
// body (statements, placed inside the main block). The snippet's own "begin"
// and "end." are never copied.
//
// Each file has a fixed layout; a file that does not fit it (too short, marker
// missing, no closing "end.") is not usable, so a broken file never puts half
// a program into the script. Blank lines after the final "end." are ignored:
// an editor that adds a trailing empty line must not shift the body.
struct ScriptSnippet {
    QStringList head;
    QStringList body;
    bool usable = false;
    // Where head and body begin in the file (0-based), so that a pasted line
    // can name its line of the snippet.
    int headFirst = 0;
    int bodyFirst = 0;

    // Service_ImagePath.txt: head = first line up to and including the marker
    // line, the line after the marker is the snippet's "begin", body = from
    // the second line after the marker up to the line before the last.
    static ScriptSnippet imagePath(const StringList& lines);
    // CleanMonitorProvider.txt: head = lines 1 to 3 (counting from 0), body =
    // from line 7 up to the line before the last.
    static ScriptSnippet monitorClean(const StringList& lines);
    // DelServiceSFC.txt: head = first line up to and including the
    // declaration of SourcePath; no body is used.
    static ScriptSnippet sfcService(const StringList& lines);

    static const QString kImagePathMarker;
    static const QString kSfcHeadEnd;
};
