#pragma once

#include "qorparse/match/ScriptStringText.h"
#include "qorparse/passes/HashHeuristics.h"
#include "qorparse/passes/RecordUnderTest.h"
#include "qorparse/session/AnalysisSession.h"

#include <QString>

// Small steps shared by the passes.

// Points the pass state at the root's child of that name; false when the
// report has no such section (the pass then has nothing to read).
bool enterSection(AnalysisSession& s, const QString& name);

// The log tag of the MD5 base that names md5: "[HashBase] " for the hash
// base, "[Common MD5] " for files flagged earlier in this run, empty for
// neither. A record without an MD5 is never a hash finding, whatever blank
// line a base may hold.
QString hashFindingTag(const AnalysisSession& s, const QString& md5);

// Writes the log line of a hash finding of the record: tag, file and MD5.
// A hash base finding names its base line for the script's reasons.
void logHashFinding(AnalysisSession& s, const RecordUnderTest& r, const QString& tag);

// Flags the record under test (once) and remembers its MD5 for the
// common-MD5 test of later records.
void flagWithMd5(AnalysisSession& s, const RecordUnderTest& r);

// Collects the record's file among the recent files when it carries a
// creation date and has not been flagged.
void recentFileTest(AnalysisSession& s, const RecordUnderTest& r);

// Walks the records of a section: each record the passes examine (code "-1"
// or "3" with a file) is read and handed to examine; every record advances
// the progress bar.
template <typename Examine> void forEachExaminedRecord(AnalysisSession& s, const QString& section, Examine examine)
{
    if (!enterSection(s, section))
        return;
    const int count = s.CurrentSectionNode.childCount();
    for (int i = 0; i < count; ++i) {
        RecordUnderTest r;
        if (GetNameFileMD5(s, i, r))
            examine(s, r);
        s.progressStep();
    }
}
