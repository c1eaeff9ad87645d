#pragma once

#include "common/LowerCase.h"
#include "qorparse/session/LogDocument.h"

#include <QString>

// The record a pass is testing, read once (GetNameFileMD5 and the passes'
// own readers) and handed to every test and matcher of that record. The file
// and the command line are lower-cased here, once, and every look-up takes
// the folded text as it is.
struct RecordUnderTest {
    XmlNode node;
    int index = -1; // in the section being walked
    QString file; // normalised and escaped, as the script writes it
    QString lowerFile;
    QString md5;
    QString is64;
    QString cmdLine;
    QString lowerCmdLine;
    QString serviceName;

    // A test that rewrites the file (a copy command, a value of several
    // programs) keeps the folded text in step; a reader that folded it
    // already hands both.
    void setFile(const QString& f)
    {
        file = f;
        lowerFile = lowerCase(f);
    }
    void setFile(QString f, QString lower)
    {
        file = std::move(f);
        lowerFile = std::move(lower);
    }
    void setCmdLine(const QString& c)
    {
        cmdLine = c;
        lowerCmdLine = lowerCase(c);
    }
};
