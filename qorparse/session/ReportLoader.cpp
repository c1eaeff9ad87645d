/*
 * Loads a report into the session, choosing the reader by file extension: XML is parsed, HTM is
 * kept as lines, and a ZIP's members go back through readFile one by one. XML that fails to parse
 * for one of two known reasons is repaired on disk and read again the same way. readFile and
 * loadXml therefore call each other, and the depth count and the shared ZIP budget bound that
 * recursion. Problems are shown in message boxes or added to the session's load errors.
 */
#include "qorparse/session/ReportLoader.h"

#include "common/TextFile.h"
#include "qorparse/common/AnalyserTexts.h"
#include "qorparse/session/AnalysisSession.h"
#include "qorparse/session/LoadLimits.h"
#include "qorparse/session/ZipReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QSet>

namespace {

void readFile(AnalysisSession& s, const QString& path, int depth, ZipBudget& budget);

// Repair copies this program wrote; any other file of that name is the
// user's and is never overwritten.
QMutex g_repairCopiesLock;
// Shared by every load in the process, hence the lock.
QSet<QString> g_repairCopies;

// "fix.xml" in the report's folder, or the next free "fix-N.xml" when a
// file of that name is there and is not one of ours.
QString repairFileFor(const QString& reportPath)
{
    const QDir folder = QFileInfo(reportPath).absoluteDir();
    QMutexLocker lock(&g_repairCopiesLock);
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? QStringLiteral("fix.xml") : QStringLiteral("fix-%1.xml").arg(n);
        const QString candidate = folder.absoluteFilePath(name);
        const QFileInfo info(candidate);
        // exists() follows links and is false for a broken one, so isSymLink is asked too. If the
        // user owns fix.xml, the first call claims fix-2.xml, and later calls for that folder
        // return it again while fix.xml stays.
        if (g_repairCopies.contains(candidate) || (!info.exists() && !info.isSymLink())) {
            g_repairCopies.insert(candidate);
            return candidate;
        }
    }
}

// Written whole or not at all; a path that is a symbolic link has its target
// rewritten and stays a link.
bool writeWhole(const QString& path, const QByteArray& data)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(data);
    // A failed write makes commit return false and leaves the old file as it was, so the result of
    // write needs no check.
    return f.commit();
}

QString extensionOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The dot is looked for in the file name alone, so one in a folder name does not count.
    return dot < 0 ? QString() : name.mid(dot);
}

void selectRootNode(AnalysisSession& s)
{
    // The report comment, when present, takes this place and pushes the root one further.
    XmlNode second = s.Document.documentChild(1);
    if (second.xml() == QLatin1String("<!-- QOR XML Report -->"))
        second = s.Document.documentChild(2);
    s.RootNode = second;
}

void addLoadError(AnalysisSession& s, const QString& line)
{
    s.Panes.addFinding(line);
    s.LoadErrors.append(line);
}

bool readBytes(AnalysisSession& s, const QString& path, QByteArray& out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        s.messageBox(analyserText(AnalyserText::LoadErrorCaption),
            analyserText(AnalyserText::PathError, path, f.errorString()), MessageIcon::Error);
        return false;
    }
    out = f.readAll();
    return true;
}

void loadXml(AnalysisSession& s, const QString& path, int depth, ZipBudget& budget)
{
    // Rereading a repaired file raises the depth, so a file whose repair does not cure the error
    // stops here instead of looping.
    if (depth > kMaxLoadDepth) {
        s.messageBox(analyserText(AnalyserText::ErrorCaption), analyserText(AnalyserText::LoadNestedTooDeep));
        return;
    }
    if (!QFileInfo(path).isFile()) {
        s.messageBox(analyserText(AnalyserText::LoadErrorCaption), analyserText(AnalyserText::FileNotFound, path),
            MessageIcon::Error);
        return;
    }
    const auto error = s.Document.load(path);
    if (!error) {
        selectRootNode(s);
    }
    else if (error->nativeCode == -1) {
        s.messageBox(analyserText(AnalyserText::LoadErrorCaption),
            analyserText(AnalyserText::PathError, path, error->message), MessageIcon::Error);
        return;
    }
    else {
        addLoadError(s, analyserText(AnalyserText::LoadErrorId, QString::number(error->code)));
        QByteArray bytes;
        // The report itself stays as it is; the cleaned bytes go to a separate copy, and that copy
        // is what gets loaded.
        if (error->code == LogDocument::kInvalidCharacter) {
            const QString repairFile = repairFileFor(path);
            if (QFileInfo(repairFile).fileName() != QLatin1String("fix.xml"))
                s.LoadErrors.append(analyserText(AnalyserText::RepairCopyElsewhere, repairFile));
            if (readBytes(s, path, bytes) && writeWhole(repairFile, removeInvalidCharacters(bytes)))
                readFile(s, repairFile, depth, budget);
        }
        else if (error->code == LogDocument::kMissingWhiteSpace) {
            // Here the report itself is rewritten, and it is read again only if both the read and
            // the write succeeded.
            if (readBytes(s, path, bytes) && writeWhole(path, insertBlankBeforeCheckResult(bytes)))
                readFile(s, path, depth, budget);
        }
    }
    s.XmlLoaded = true;
    s.Panes.xmlIndicator = true;
}

void readFile(AnalysisSession& s, const QString& path, int depth, ZipBudget& budget)
{
    // Starting from 0, an archive runs at depth 1, its XML member at 2 and that member's repaired
    // copy at 3.
    ++depth;
    const QString ext = extensionOf(path);
    if (ext == QLatin1String(".zip")) {
        // Archives inside archives count like repairs; unbounded they exhaust the stack.
        if (depth > kMaxLoadDepth) {
            s.messageBox(analyserText(AnalyserText::ErrorCaption), analyserText(AnalyserText::LoadNestedTooDeep));
            return;
        }
        const QString dest = s.AppDir + QStringLiteral("LogQOR/");
        const ZipResult r
            = extractZip(path, dest, budget, [&](const QString& member) { readFile(s, member, depth, budget); });
        if (!r.opened)
            s.messageBox(analyserText(AnalyserText::LoadErrorCaption),
                analyserText(AnalyserText::PathError, path, r.openError), MessageIcon::Error);
        for (const QString& refused : r.refused)
            s.LoadErrors.append(analyserText(AnalyserText::ZipRefused, refused));
    }
    else if (ext == QLatin1String(".htm")) {
        // Loaded into a local list first, so an unreadable file leaves the session's earlier HTM
        // lines alone.
        StringList lines;
        if (lines.loadFromFile(path)) {
            s.HtmLogLines = lines;
            s.HtmLoaded = true;
            s.Panes.htmIndicator = true;
        }
        else {
            s.messageBox(analyserText(AnalyserText::LoadErrorCaption), analyserText(AnalyserText::FileUnreadable, path),
                MessageIcon::Error);
        }
    }
    else if (ext == QLatin1String(".xml")) {
        loadXml(s, path, depth, budget);
    }
    s.Panes.log.clear();
    s.Panes.logButtonEnabled = false;
}

} // namespace

QByteArray removeInvalidCharacters(const QByteArray& report)
{
    QByteArray out;
    out.reserve(report.size());
    char last = ' ';
    for (char c : report) {
        if (c == 0x01 || c == 0x08 || c == 0x0B)
            continue;
        if (c == 0) {
            // A NUL right after a quote replaces that quote with a blank, and other NULs become
            // blanks of their own. last is not updated for a NUL, so a quote followed by three
            // NULs leaves one blank in all.
            if (last == '"' && !out.isEmpty())
                out[out.size() - 1] = ' ';
            else
                out.append(' ');
            continue;
        }
        out.append(c);
        last = c;
    }
    return out;
}

// Name="a"CheckResult="0" becomes Name="a" CheckResult="0". An attribute that already has its
// blank does not match, so a second run changes nothing.
QByteArray insertBlankBeforeCheckResult(const QByteArray& report)
{
    // Reports in UTF-16 are rewritten as text; every other encoding QOR uses
    // keeps ASCII as single bytes, so the bytes are patched in place.
    if (report.startsWith("\xFF\xFE") || report.startsWith("\xFE\xFF")) {
        TextFile::Encoding enc;
        QString text = TextFile::decode(report, &enc);
        text.replace(QStringLiteral("\"CheckResult=\""), QStringLiteral("\" CheckResult=\""));
        return TextFile::encode(text, enc);
    }
    QByteArray out = report;
    out.replace("\"CheckResult=\"", "\" CheckResult=\"");
    return out;
}

void ReadFile(AnalysisSession& s, const QString& path, int depth)
{
    // Every file the user gives starts a load with an allowance of its own.
    ZipBudget budget { kMaxExtractedBytes, kMaxExtractedMembers };
    readFile(s, path, depth, budget);
}
