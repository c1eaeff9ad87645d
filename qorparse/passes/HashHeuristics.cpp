#include "qorparse/passes/HashHeuristics.h"

#include "qorparse/bases/KnowledgeBase.h"
#include "qorparse/match/MatchText.h"
#include "qorparse/match/TextTests.h"
#include "qorparse/passes/PathNormalisation.h"
#include "qorparse/passes/RecordUnderTest.h"
#include "qorparse/session/AnalysisSession.h"
#include "qorparse/session/ReportDate.h"

bool GetNameFileMD5(AnalysisSession& s, int index, RecordUnderTest& r)
{
    // Every record starts without a hash or bitness of its own, so a record
    // lacking them never shows the values of the one read before it.
    r.md5.clear();
    r.is64.clear();
    r.index = index;
    r.node = s.CurrentSectionNode ? s.CurrentSectionNode.child(index) : XmlNode();
    s.CurrentSectionNode.child(index + 1).prefetch();
    const XmlNode& record = r.node;
    // Only the two verdicts read on (an absent CheckResult is neither); each
    // attribute is read once.
    std::optional<QString> spareVerdict, spareFile;
    const QString* verdict = record.attributeRef("CheckResult", spareVerdict);
    const bool unverified = verdict && textEquals(*verdict, QLatin1String("-1"));
    if (!unverified && !(verdict && textEquals(*verdict, QLatin1String("3"))))
        return false;
    const QString* file = record.attributeRef("File", spareFile);
    if (!file || file->isEmpty())
        return false;
    QString lower;
    QString normal = CorrectFileName(s, *file, lower);
    r.setFile(std::move(normal), std::move(lower));
    if (!unverified) {
        s.ItemResult3Read = true;
        return true;
    }
    s.ItemUnverifiedRead = true;
    if (auto md5 = record.attribute("MD5"); md5 && !md5->isEmpty()) {
        r.md5 = std::move(*md5);
        // The record's tests look its MD5 up in the hash base after its
        // path's; the first read of that look-up nearly always misses the
        // cache, so it is asked for now.
        if (s.Bases)
            s.Bases->HashBase.prefetchLookUp(r.md5);
    }
    if (auto is64 = record.attribute("Is64"); is64 && !is64->isEmpty())
        r.is64 = std::move(*is64);
    return true;
}

void AddListOfRemoteMD5(AnalysisSession& s, const QString& md5)
{
    if (!md5.isEmpty() && !s.RemoteMd5List.contains(md5))
        s.RemoteMd5List.add(md5);
}

namespace {

// The folders where a file lying directly inside is suspicious, in the order
// tested, with the number of path components such a file has. Folder 0
// stands for the profile folder itself.
struct HeuristicRow {
    int folder;
    int components;
};
constexpr HeuristicRow kHeuristicRows[] = {
    { 7, 4 },
    { 5, 5 },
    { 1, 7 },
    { 2, 7 },
    { 3, 7 },
    { 4, 7 },
    { 0, 4 },
    { 6, 6 },
    { 8, 6 },
    { 9, 11 },
    { 10, 8 },
    { 11, 9 },
    { 12, 5 },
    { 13, 5 },
    { 14, 6 },
    { 15, 7 },
    { 16, 3 },
    { 17, 4 },
    { 18, 6 },
    { 19, 7 },
};

} // namespace

bool bHeuristic(AnalysisSession& s, const QString& file)
{
    RecordUnderTest r;
    r.setFile(file);
    return bHeuristic(s, r);
}

bool bHeuristic(AnalysisSession& s, const RecordUnderTest& r)
{
    const QString& file = r.file;
    // Quotes group components as splitDelimited reads them; a path without
    // them (nearly every one) is cut at every backslash.
    if (file.contains(QLatin1Char('\'')) || file.contains(QLatin1Char('"')))
        s.PathParts = StringList(splitDelimited(file, QStringLiteral("\\")));
    else
        s.PathParts.assignPieces(file, QLatin1Char('\\'));
    const QString& lower = r.lowerFile;
    if (textContains(lower, QLatin1String(".lnk")) || extensionAt(file) < 0)
        return false;
    for (const HeuristicRow& row : kHeuristicRows) {
        const QString& folder = row.folder == 0 ? s.ProfileDir : s.ProfileFolders[size_t(row.folder)];
        if (s.PathParts.count() == row.components
            && textContains(lower, s.LowerProfileFolders[size_t(row.folder)].of(folder)))
            return true;
    }
    const QStringView name = fileNameWithoutExt(file);
    return (readsAsInt32(name) && textContains(lower, QLatin1String(".exe"))) || name.size() == 1;
}

void SearchCreateToNMounth(AnalysisSession& s, const QString& createDate, const RecordUnderTest& r)
{
    if (!s.SearchRecentFiles)
        return;
    const qint64 age = s.scanDay(s.ScanDate) - reportDayNumber(createDate);
    // The file comes normalised; normalising it again would escape its
    // apostrophes twice and defeat the duplicate test.
    if (age <= s.DayCount && !s.RecentFiles.containsFolded(r.lowerFile) && !s.FlaggedFiles.containsFolded(r.lowerFile))
        s.RecentFiles.add(r.file);
}

void SearchCreateToNMounth(AnalysisSession& s, const QString& createDate, const QString& file)
{
    RecordUnderTest r;
    r.setFile(file);
    SearchCreateToNMounth(s, createDate, r);
}
