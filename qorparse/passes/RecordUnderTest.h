#pragma once

#include "common/LowerCase.h"
#include "qorparse/match/MatchIndex.h"
#include "qorparse/session/LogDocument.h"

#include <QString>

#include <optional>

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
    void setFile(const QString& f, const QString& lower)
    {
        file = f;
        lowerFile = lower;
    }
    void setCmdLine(const QString& c)
    {
        cmdLine = c;
        lowerCmdLine = lowerCase(c);
    }

    // What the index's path search finds in lowerText (the folded file, or
    // a text a test made from it): searched by the first look-up that needs
    // it, so the ignore, Malware and SystemFile tests of a record share one
    // search. Another text is searched anew.
    const MatchIndex::PathHits& pathHits(const MatchIndex& index, const QString& lowerText) const
    {
        if (!m_hits || m_hitsIndex != &index || m_hitsText != lowerText) {
            m_hits = index.scanPath(lowerText);
            m_hitsIndex = &index;
            m_hitsText = lowerText;
        }
        return *m_hits;
    }

private:
    mutable std::optional<MatchIndex::PathHits> m_hits;
    mutable const MatchIndex* m_hitsIndex = nullptr;
    mutable QString m_hitsText;
};
