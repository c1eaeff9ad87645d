#include "qorparse/session/ReportLoader.h"

#include "common/AtomicFile.h"
#include "common/TextFile.h"
#include "qorparse/session/AnalysisSession.h"
#include "qorparse/session/ZipReader.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kErrorCaption = QStringLiteral("Внимание. Ошибка!");

// A chain of repairs that keeps failing stops here.
constexpr int kMaxLoadDepth = 5;

QString extensionOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

void selectRootNode(AnalysisSession& s)
{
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
        s.messageBox(QStringLiteral("qorparse"), path + QStringLiteral(": ") + f.errorString(), MessageIcon::Error);
        return false;
    }
    out = f.readAll();
    return true;
}

void loadXml(AnalysisSession& s, const QString& path, int depth)
{
    if (depth > kMaxLoadDepth) {
        s.messageBox(kErrorCaption, QStringLiteral("Авторы парсера отказываются исправлять косяки автора QOR!!!"));
        return;
    }
    if (!QFileInfo(path).isFile()) {
        s.messageBox(QStringLiteral("qorparse"), path + QStringLiteral(": файл не найден"), MessageIcon::Error);
        return;
    }
    const auto error = s.Document.load(path);
    if (!error) {
        selectRootNode(s);
    } else if (error->nativeCode == -1) {
        s.messageBox(QStringLiteral("qorparse"), path + QStringLiteral(": ") + error->message, MessageIcon::Error);
        return;
    } else {
        addLoadError(s, QStringLiteral("ID Error: ") + QString::number(error->code));
        const QString repairFile = QFileInfo(path).absolutePath() + QStringLiteral("/fix.xml");
        QByteArray bytes;
        if (error->code == LogDocument::kInvalidCharacter) {
            if (readBytes(s, path, bytes) && writeFileAtomic(repairFile, removeInvalidCharacters(bytes)))
                ReadFile(s, repairFile, depth);
        } else if (error->code == LogDocument::kMissingWhiteSpace) {
            if (readBytes(s, path, bytes) && writeFileAtomic(path, insertBlankBeforeCheckResult(bytes)))
                ReadFile(s, path, depth);
        }
    }
    s.XmlLoaded = true;
    s.Panes.xmlIndicator = true;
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
    ++depth;
    const QString ext = extensionOf(path);
    if (ext == QLatin1String(".zip")) {
        const QString dest = s.AppDir + QStringLiteral("LogQOR/");
        const ZipResult r = extractZip(path, dest, [&](const QString& member) { ReadFile(s, member, depth); });
        if (!r.opened)
            s.messageBox(QStringLiteral("qorparse"), path + QStringLiteral(": ") + r.openError, MessageIcon::Error);
        for (const QString& refused : r.refused)
            s.LoadErrors.append(QStringLiteral("Zip: ") + refused);
    } else if (ext == QLatin1String(".htm")) {
        StringList lines;
        if (lines.loadFromFile(path)) {
            s.HtmLogLines = lines;
            s.HtmLoaded = true;
            s.Panes.htmIndicator = true;
        } else {
            s.messageBox(QStringLiteral("qorparse"), path + QStringLiteral(": файл не читается"), MessageIcon::Error);
        }
    } else if (ext == QLatin1String(".xml")) {
        loadXml(s, path, depth);
    }
    s.Panes.log.clear();
    s.Panes.logButtonEnabled = false;
}
