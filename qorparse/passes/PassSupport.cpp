#include "qorparse/passes/PassSupport.h"

#include "qorparse/passes/HashHeuristics.h"
#include "qorparse/session/AnalysisSession.h"

bool enterSection(AnalysisSession& s, const QString& name)
{
    s.CurrentSection = name;
    s.CurrentSectionNode = s.RootNode.isNull() ? XmlNode() : s.RootNode.findChild(name);
    return !s.CurrentSectionNode.isNull();
}

QString hashFindingTag(const AnalysisSession& s, const QString& md5)
{
    if (md5.isEmpty())
        return QString();
    if (s.Bases->HashBase.contains(md5))
        return QStringLiteral("[HashBase] ");
    if (s.RemoteMd5List.contains(md5))
        return QStringLiteral("[Common MD5] ");
    return QString();
}

void recentFileTest(AnalysisSession& s, const XmlNode& record)
{
    if (record.usable("CreateDate") && !s.FlaggedFiles.contains(s.CurrentFile))
        SearchCreateToNMounth(s, record.text("CreateDate"), s.CurrentFile);
}

void flagWithMd5(AnalysisSession& s)
{
    if (!s.FlaggedFiles.contains(s.CurrentFile)) {
        s.FlaggedFiles.add(s.CurrentFile);
        AddListOfRemoteMD5(s, s.CurrentMd5);
    }
    else {
        s.Provenance.again(s.FlaggedFiles, s.CurrentFile);
    }
}
