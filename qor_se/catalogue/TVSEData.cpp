/*
 * Keeps the command catalogue in memory and derives from it what lists show and what is inserted
 * into a script. Loading decodes an image, checks signature and version and fills m_groups and
 * m_commands, which the look-ups then read. The indexes handed out are positions in m_commands, so
 * they hold only until the next load. For a list, FilterCommands picks indexes, SortedListEntries
 * orders them by shown text, FindLastCmdEntry finds a row and BuildCallText makes the call.
 */
#include "qor_se/catalogue/TVSEData.h"

#include "qor_se/i18n/DataFile.h"
#include "qor_se/i18n/TTranslate.h"
#include "qor_se/i18n/TextKeys.h"

#include "common/CodePage.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

// Reads a body from front to back, low byte first. Each read checks the bytes left before it
// touches them. After a false result the position may stand inside a field, so reading must stop.
// Only a pointer is kept: the body has to outlive the reader and stay unchanged.
class BodyReader {
public:
    explicit BodyReader(const QByteArray& body)
        : m_p(reinterpret_cast<const unsigned char*>(body.constData()))
        , m_size(body.size())
    {
    }

    bool u8(quint8& v)
    {
        if (m_size - m_at < 1)
            return false;
        v = m_p[m_at++];
        return true;
    }
    bool u16(quint16& v)
    {
        if (m_size - m_at < 2)
            return false;
        // The second byte is the high one: 2C 01 gives 0x012C, which is 300.
        v = quint16(m_p[m_at] | m_p[m_at + 1] << 8);
        m_at += 2;
        return true;
    }
    bool f32(float& v)
    {
        if (m_size - m_at < 4)
            return false;
        const quint32 bits = quint32(m_p[m_at]) | quint32(m_p[m_at + 1]) << 8 | quint32(m_p[m_at + 2]) << 16
            | quint32(m_p[m_at + 3]) << 24;
        std::memcpy(&v, &bits, 4);
        m_at += 4;
        return true;
    }
    bool text(QString& v)
    {
        quint16 len = 0;
        // The length counts bytes; one that reaches past the end of the body is refused before the
        // text is read.
        if (!u16(len) || m_size - m_at < len)
            return false;
        v = decodeCodePage(QByteArray(reinterpret_cast<const char*>(m_p + m_at), len), CodePage::Cp1251);
        m_at += len;
        // A byte the code page leaves undefined is damage, not text.
        return !v.contains(QChar::ReplacementCharacter);
    }

private:
    const unsigned char* m_p;
    qsizetype m_size;
    qsizetype m_at = 0;
};

QString CutAt(const QString& s, QChar c)
{
    const qsizetype i = s.indexOf(c);
    return i < 0 ? s : s.left(i);
}

} // namespace

TVSEData::TVSEData(const QString& baseFolder)
    : m_baseFolder(baseFolder)
{
}

// A file that cannot be opened gives false without a report, and the catalogue is then empty, not
// the one loaded before.
bool TVSEData::LoadCatalogue()
{
    m_groups.clear();
    m_commands.clear();
    QFile file(QDir(m_baseFolder).filePath(QStringLiteral("vse_ru.qor")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadCatalogueData(file.readAll(), QStringLiteral("vse_ru.qor"));
}

// The image is taken by value because decoding changes it in place.
bool TVSEData::LoadCatalogueData(QByteArray image, const QString& fileName)
{
    m_groups.clear();
    m_commands.clear();
    if (!DataFile::DecodeDataFile(image, DataFile::kKindCatalogue)) {
        ReportError(QStringLiteral("QOR-001 ") + QLatin1String(TextKey::File) + QLatin1Char(' ') + fileName
            + QLatin1Char(' ') + QLatin1String(TextKey::DamagedOrWrongFormat));
        return false;
    }
    DataFile::Header header;
    if (!DataFile::ReadHeader(image, header) || header.signature != "QOR")
        return false;
    if (DataFile::IsVersionTooNew(header.minVersion)) {
        ReportError(QStringLiteral("QOR-002 ") + QLatin1String(TextKey::File) + QLatin1Char(' ') + fileName
            + QLatin1Char(' ') + QLatin1String(TextKey::MadeForNewerEditor));
        return false;
    }
    // A false result from here does not mean an empty catalogue: groups and commands read before
    // the damage stay in the arrays.
    return ReadCatalogueRecords(image.mid(DataFile::kHeaderSize), header.recordCount, m_groups, m_commands);
}

bool TVSEData::ReadCatalogueRecords(const QByteArray& body, qint32 count, QList<TQORCmdGroup>& groups,
    QList<TQORCmdDescr>& commands, QList<quint8>* types)
{
    if (count < 0)
        return false;
    BodyReader in(body);
    // Every record takes at least its type byte, so the loop ends with the body.
    for (qint32 i = 0; i < count; ++i) {
        quint8 type = 0;
        if (!in.u8(type))
            return false;
        // Noted before the fields are read, so a record that fails still leaves its type here.
        // CatalogueSource::Unpack allows for this extra entry.
        if (types)
            types->append(type);
        if (type == 1) {
            TQORCmdGroup g;
            quint16 flags = 0;
            if (!in.u16(g.groupId) || !in.u16(flags) || !in.text(g.name))
                return false;
            // The file gives the flags two bytes; only the low one is kept.
            g.flags = quint8(flags & 0xFF);
            groups.append(g);
        }
        else if (type == 2) {
            TQORCmdDescr c;
            // The chain reads from left to right and stops at the first failure, so its order is
            // the file layout that CatalogueSource::WriteRecords produces.
            if (!in.u16(c.number) || !in.u16(c.groupId) || !in.u8(c.kind) || !in.text(c.name) || !in.text(c.declaration)
                || !in.text(c.description) || !in.text(c.comment) || !in.f32(c.version))
                return false;
            // IndexOfCommand lower-cases only the name it is asked for, so stored names must be
            // lower case to be found.
            c.name = c.name.toLower();
            commands.append(c);
        }
    }
    return true;
}

int TVSEData::IndexOfCommand(const QString& name) const
{
    const QString key = name.toLower();
    for (int i = 0; i < m_commands.size(); ++i)
        if (m_commands[i].name == key)
            return i;
    return -1;
}

QString TVSEData::BuildCallText(int index, bool withComment) const
{
    if (index < 0 || index >= m_commands.size())
        return QString();
    return BuildCallText(m_commands[index], withComment);
}

QString TVSEData::CommentText(const TQORCmdDescr& command)
{
    QString c = TranslateText(command.comment).trimmed();
    // Compared after translation and trimming, so a key that translates to "*" also leads to the
    // description.
    if (c == QLatin1String("*"))
        c = TranslateText(command.description).trimmed();
    return c;
}

// Builds the call from the declaration alone. "procedure QuarantineFile(const AFileName, AReason:
// string);" has one parameter group with two names, so the result is CR LF, a blank and
// "QuarantineFile(' ',' ');".
QString TVSEData::BuildCallText(const TQORCmdDescr& command, bool withComment)
{
    QString decl = command.declaration;
    if (decl.toLower().startsWith(QLatin1String("function")))
        decl.remove(0, 8);
    if (decl.toLower().startsWith(QLatin1String("procedure")))
        decl.remove(0, 9);
    decl = decl.trimmed();

    // Parameters: between the first "(" and the first ")", blanks removed.
    QString params;
    const qsizetype open = decl.indexOf(QLatin1Char('('));
    const qsizetype close = decl.indexOf(QLatin1Char(')'));
    if (open >= 0 && close > open)
        params = decl.mid(open + 1, close - open - 1).trimmed();
    // With the blanks gone, ": string" and ":string" both match the test for string groups below.
    params.remove(QLatin1Char(' '));
    params.remove(QLatin1Char('\t'));

    // One placeholder per parameter name; a quoted blank for string groups.
    QStringList placeholders;
    if (!params.isEmpty()) {
        for (const QString& group : params.split(QLatin1Char(';'))) {
            if (group.isEmpty())
                continue;
            const QString placeholder
                = group.contains(QLatin1String(":string")) ? QStringLiteral("' '") : QStringLiteral(" ");
            // Names in a group are separated by commas, so "a,b:integer" has one comma and two
            // parameters.
            const qsizetype pieces = group.count(QLatin1Char(',')) + 1;
            for (qsizetype i = 0; i < pieces; ++i)
                placeholders << placeholder;
        }
    }

    // Taken from the declaration and not from command.name, which is lower-cased, so the call
    // keeps the declared spelling.
    const QString name = CutAt(CutAt(CutAt(decl, QLatin1Char('(')), QLatin1Char(';')), QLatin1Char(':')).trimmed();
    QString call = placeholders.isEmpty()
        ? name + QLatin1Char(';')
        : name + QLatin1Char('(') + placeholders.join(QLatin1Char(',')) + QStringLiteral(");");
    if (withComment) {
        const QString c = CommentText(command);
        // The line break after the comment keeps the call from becoming part of it.
        if (!c.isEmpty())
            call = QStringLiteral("//") + c + QStringLiteral("\r\n ") + call;
    }
    return QStringLiteral("\r\n ") + call;
}

QList<int> TVSEData::FilterCommands(qint64 groupTag, const QString& filterText) const
{
    const QString filter = filterText.trimmed().toLower();
    QList<int> out;
    for (int i = 0; i < m_commands.size(); ++i) {
        const TQORCmdDescr& c = m_commands[i];
        // Group ids have 16 bits, so kAllGroups can never equal a real one.
        if (groupTag != kAllGroups && groupTag != c.groupId)
            continue;
        if (!filter.isEmpty() && !c.declaration.toLower().contains(filter) && !c.description.toLower().contains(filter))
            continue;
        out << i;
    }
    return out;
}

QString TVSEData::ListEntryText(const QString& declaration)
{
    QString s = declaration;
    // The word is looked for in the whole text, not only at its start; 10 is its length with the
    // blank.
    qsizetype i = s.indexOf(QLatin1String("procedure "), 0, Qt::CaseInsensitive);
    if (i >= 0)
        s.remove(i, 10);
    i = s.indexOf(QLatin1String("function "), 0, Qt::CaseInsensitive);
    if (i >= 0)
        s.remove(i, 9);
    return s;
}

// Each entry carries its index in m_commands, because sorting breaks the link between row and
// command. Indexes out of range are dropped, so the result may be shorter than the input.
QList<QPair<QString, int>> TVSEData::SortedListEntries(const QList<int>& indexes) const
{
    QList<QPair<QString, int>> entries;
    for (int i : indexes)
        if (i >= 0 && i < m_commands.size())
            entries.append({ ListEntryText(m_commands[i].declaration), i });
    std::stable_sort(entries.begin(), entries.end(),
        [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    return entries;
}

// Only the start is compared, since an entry goes on with its parameters after the name. In a
// sorted list "GetFile(" stands before "GetFileSize(", because "(" sorts ahead of letters, so
// "getfile" finds the shorter name first.
int TVSEData::FindLastCmdEntry(const QList<QPair<QString, int>>& entries, const QString& lastCmd)
{
    const QString key = lastCmd.toLower();
    if (key.isEmpty())
        return -1;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].first.toLower().startsWith(key))
            return i;
    return -1;
}

void TVSEData::ReportError(const QString& message) const
{
    // Without a reporter the message is dropped, and callers learn of the failure only from the
    // result.
    if (m_reporter)
        m_reporter(message);
}
