#pragma once

#include "qor_se/wizards/TemplateInfo.h"

#include <QList>
#include <QString>

// The folders of text profiles (Profile/*.prf, used by the text wizard) and
// script templates (Template/*.txt), and the rules that apply their bodies.
class TemplateFolder {
public:
    // Reads every file matching pattern ("*.prf", "*.txt") in folder, in the
    // order the file system lists them, creating the folder when missing. A
    // file without lines is skipped. A file that cannot be read stops the
    // reading: false, with the message in error; the files before it stay.
    static bool Read(const QString& folder, const QString& pattern, QList<TemplateInfo>& out, QString* error = nullptr);

    // Indexes of the list sorted by title (case ignored; equal titles keep their order).
    static QList<int> SortedByTitle(const QList<TemplateInfo>& list);

    // The text wizard's result: the body with every "$SCRIPT$" (any case)
    // replaced by the trimmed script.
    static QString ApplyProfile(const QString& body, const QString& script);
    // The profile the text wizard selects: the one whose file name equals
    // lastTemplate (case ignored), else the first; -1 for an empty list.
    static int SelectProfile(const QList<TemplateInfo>& list, const QString& lastTemplate);

    // A new script from a template body: trimmed, and the first line that is
    // only "|" (blanks aside) gets a blank for its "|". Lines joined with CR LF.
    static QString UseTemplate(const QString& body);

    // TextWizard/LastTemplate of the editor's settings; errors ignored.
    static QString ReadLastTemplate(const QString& iniPath);
    // Stores the chosen profile's file name, or "-" when fileName is empty.
    static bool WriteLastTemplate(const QString& iniPath, const QString& fileName);
};
