/*
 * Selects the section a pass walks and turns its records' hash matches and creation dates into
 * session findings, with FlaggedFiles, searched by folded path, deciding whether a file still
 * needs work.
 */
#include "qorparse/passes/PassSupport.h"

#include "qorparse/passes/HashHeuristics.h"
#include "qorparse/session/AnalysisSession.h"

bool enterSection(AnalysisSession& s, const QString& name)
{
    s.CurrentSection = name;
    // A null root yields a null node, so the previous section's node never stays current.
    s.CurrentSectionNode = s.RootNode.isNull() ? XmlNode() : s.RootNode.findChild(name);
    return !s.CurrentSectionNode.isNull();
}

QString hashFindingTag(const AnalysisSession& s, const QString& md5)
{
    if (md5.isEmpty())
        return QString();
    // Asked first, so an MD5 in both lists gets the tag that logHashFinding compares to record the
    // base line.
    if (s.Bases->HashBase.contains(md5))
        return QStringLiteral("[HashBase] ");
    if (s.RemoteMd5List.contains(md5))
        return QStringLiteral("[Common MD5] ");
    return QString();
}

void logHashFinding(AnalysisSession& s, const RecordUnderTest& r, const QString& tag)
{
    s.AnalysisLog.add(tag + r.file + QStringLiteral(" = ") + r.md5);
    if (tag == QLatin1String("[HashBase] ")) {
        const int at = s.Bases->HashBase.indexOf(r.md5);
        if (at >= 0)
            s.Provenance.noteSource(s, "HashBase.txt", at);
    }
}

void recentFileTest(AnalysisSession& s, const RecordUnderTest& r)
{
    if (s.FlaggedFiles.containsFolded(r.lowerFile))
        return;
    std::optional<QString> spare;
    if (const QString* created = r.node.attributeRef("CreateDate", spare); created && !created->isEmpty())
        SearchCreateToNMounth(s, *created, r);
}

void flagWithMd5(AnalysisSession& s, const RecordUnderTest& r)
{
    if (!s.FlaggedFiles.containsFolded(r.lowerFile)) {
        s.FlaggedFiles.add(r.file);
        AddListOfRemoteMD5(s, r.md5);
    }
    else {
        // A repeat does not add its MD5 to the common list.
        s.Provenance.again(s.FlaggedFiles, r.file);
    }
}
