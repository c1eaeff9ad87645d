/*
 * Converts the command catalogue between its readable source and the packed file image. Pack
 * parses the source into records, writes them as body bytes and encodes these as a data file;
 * Unpack decodes the image, checks the header, lets TVSEData read the records and formats them as
 * source. Parse and Format must agree on the defaults for name, kind, number and group, because
 * Format leaves out what Parse would fill in. Records keep their order in both directions.
 */
#include "qor_se/catalogue/CatalogueSource.h"

#include "qor_se/catalogue/TVSEData.h"
#include "qor_se/i18n/DataFile.h"
#include "qor_se/i18n/LanguageSource.h"

#include "common/CodePage.h"
#include "common/StringList.h"

#include <QRegularExpression>

#include <cstring>

namespace {

// Gives the fewest significant digits that read back as the same float. 4.1 is held as about
// 4.0999999, but one digit fails and two already give "4.1". Nine digits are enough for any finite
// float, so the loop normally returns.
QString FormatVersion(float v)
{
    for (int precision = 1; precision <= 9; ++precision) {
        const QString s = QString::number(double(v), 'g', precision);
        if (s.toFloat() == v)
            return s;
    }
    return QString::number(double(v), 'g', 9);
}

// The kind a command has when its source names none. Parse fills it in and Format omits it by this
// one rule, so a change here alters the meaning of existing sources.
int DefaultKind(const QString& declaration)
{
    return declaration.trimmed().startsWith(QLatin1String("function"), Qt::CaseInsensitive) ? 1 : 0;
}

// Appends a two-byte length, low byte first, and then the text; 300 bytes start with 2C 01.
// Decoding the bytes again and comparing finds characters the code page cannot hold. On failure
// nothing is appended, so the body no longer has the layout a reader expects.
bool AppendText(QByteArray& body, const QString& text)
{
    const QByteArray bytes = encodeCodePage(text, CodePage::Cp1251);
    if (bytes.size() > 0xFFFF || decodeCodePage(bytes, CodePage::Cp1251) != text)
        return false;
    body.append(char(bytes.size() & 0xFF)).append(char(bytes.size() >> 8)).append(bytes);
    return true;
}

// Low byte first, the order in which BodyReader in TVSEData.cpp reads it.
void AppendU16(QByteArray& body, quint16 v)
{
    body.append(char(v & 0xFF)).append(char(v >> 8));
}

} // namespace

// Expects the keyword at the very start, since a blank before it would keep it in the name.
// "function GetX: string;" loses its first 8 characters, is cut at the colon and gives "getx".
QString CatalogueSource::NameOf(const QString& declaration)
{
    QString decl = declaration;
    if (decl.toLower().startsWith(QLatin1String("function")))
        decl.remove(0, 8);
    if (decl.toLower().startsWith(QLatin1String("procedure")))
        decl.remove(0, 9);
    // Each cut shortens the text the next one searches, so the name ends at whichever of the three
    // comes first.
    for (QChar stop : { QLatin1Char('('), QLatin1Char(';'), QLatin1Char(':') }) {
        const qsizetype i = decl.indexOf(stop);
        if (i >= 0)
            decl.truncate(i);
    }
    return decl.trimmed().toLower();
}

// Works line by line: an unindented line closes the open command and starts something new, an
// indented one fills the open command. A bad line adds a message and the loop goes on, so one run
// can report several. After a false result the records may be incomplete.
bool CatalogueSource::Parse(const QString& source, QList<Record>& records, QStringList& errors)
{
    // In group and field lines the text begins after the first colon, so it may hold colons
    // itself.
    static const QRegularExpression groupLine(QStringLiteral("^group\\s+(\\d+)(?:\\s+flags\\s+(\\d+))?\\s*:(.*)$"));
    static const QRegularExpression recordLine(QStringLiteral("^record\\s+(\\d+)\\s*$"));
    static const QRegularExpression fieldLine(QStringLiteral("^\\s+([a-z]+)\\s*:(.*)$"));

    // The caller's list may already hold messages; only new ones make this call fail.
    const qsizetype errorsBefore = errors.size();
    const QStringList lines = StringList::splitLines(source);
    int currentGroup = -1;
    int lastNumber = 0;
    // Points into records, and an append may move the elements. finishCommand therefore has to
    // reset it before another record is added.
    Record* command = nullptr;
    // Separate flags are needed because 0 or an empty text is also a value the source can give.
    bool nameGiven = false, kindGiven = false, numberGiven = false;
    // Defaults wait until the command is complete, since the fields that override them come after
    // the declaration. Numbers run on from the last command: after an explicit 20, the next
    // command without a number gets 21.
    auto finishCommand = [&]() {
        if (!command)
            return;
        if (!nameGiven)
            command->command.name = NameOf(command->command.declaration);
        if (!kindGiven)
            command->command.kind = quint8(DefaultKind(command->command.declaration));
        if (!numberGiven)
            command->command.number = quint16(lastNumber + 1);
        lastNumber = command->command.number;
        command = nullptr;
    };

    for (int ln = 0; ln < lines.size(); ++ln) {
        const QString& line = lines[ln];
        const QString where = QStringLiteral("line %1: ").arg(ln + 1);
        // Blank lines and lines starting with "#", indented or not, are skipped before the
        // indentation is looked at, so they do not close a command. This also makes line.front()
        // valid below.
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        if (line.front().isSpace()) {
            const auto m = fieldLine.match(line);
            if (!command || !m.hasMatch()) {
                errors << where + QStringLiteral("a field line belongs under a command");
                continue;
            }
            const QString key = m.captured(1);
            // Trimmed before unescaping, so a line break written as "\n" at the end of a value
            // survives.
            const QString value = LanguageSource::Unescape(m.captured(2).trimmed());
            TQORCmdDescr& c = command->command;
            bool ok = true;
            if (key == QLatin1String("desc"))
                c.description = value;
            else if (key == QLatin1String("comment"))
                c.comment = value;
            else if (key == QLatin1String("version"))
                c.version = value.toFloat(&ok);
            else if (key == QLatin1String("kind")) {
                const uint k = value.toUInt(&ok);
                // Tested on the wide value, because the cast would turn 256 into 0.
                ok = ok && k < 256;
                c.kind = quint8(k);
                kindGiven = true;
            }
            else if (key == QLatin1String("name")) {
                c.name = value.toLower();
                nameGiven = true;
            }
            else if (key == QLatin1String("number")) {
                const uint n = value.toUInt(&ok);
                ok = ok && n < 65536;
                c.number = quint16(n);
                numberGiven = true;
            }
            else if (key == QLatin1String("group")) {
                const uint g = value.toUInt(&ok);
                ok = ok && g < 65536;
                // Moves this command only; currentGroup stays, so the next command is back in the
                // open group.
                c.groupId = quint16(g);
            }
            else {
                errors << where + QStringLiteral("unknown field \"%1\"").arg(key);
                continue;
            }
            if (!ok)
                errors << where + QStringLiteral("bad value for %1").arg(key);
            continue;
        }
        // Comes before the line is recognised, so even a faulty line closes the command and the
        // fields after it cannot end up in the wrong one.
        finishCommand();
        if (const auto m = groupLine.match(line); m.hasMatch()) {
            Record r;
            r.type = 1;
            const uint id = m.captured(1).toUInt();
            const uint flags = m.captured(2).isEmpty() ? 0 : m.captured(2).toUInt();
            if (id > 0xFFFF || flags > 0xFF) {
                // The group opened before stays open, so parsing can go on with the commands that
                // follow.
                errors << where + QStringLiteral("group id or flags out of range");
                continue;
            }
            r.group.groupId = quint16(id);
            r.group.flags = quint8(flags);
            r.group.name = LanguageSource::Unescape(m.captured(3).trimmed());
            currentGroup = int(id);
            records.append(r);
        }
        else if (line.startsWith(QLatin1String("command:"))) {
            // Group id 0 is valid, so -1 stands for no group yet.
            if (currentGroup < 0) {
                errors << where + QStringLiteral("command before the first group");
                continue;
            }
            Record r;
            r.type = 2;
            r.command.groupId = quint16(currentGroup);
            r.command.declaration = LanguageSource::Unescape(line.mid(8).trimmed());
            const QString decl = r.command.declaration.toLower();
            // The message makes Parse fail, but the record is still added so that its field lines
            // can be checked too.
            if (!decl.startsWith(QLatin1String("procedure ")) && !decl.startsWith(QLatin1String("function ")))
                errors << where + QStringLiteral("a declaration starts with \"procedure \" or \"function \"");
            records.append(r);
            command = &records.last();
            nameGiven = kindGiven = numberGiven = false;
        }
        else if (const auto m = recordLine.match(line); m.hasMatch()) {
            Record r;
            r.type = int(m.captured(1).toUInt());
            // Types 1 and 2 have data after the type byte, which a bare record would lack, and the
            // type has to fit one byte.
            if (r.type == 1 || r.type == 2 || r.type > 255)
                errors << where + QStringLiteral("record type must be another byte than 1 and 2");
            records.append(r);
        }
        else {
            errors << where + QStringLiteral("expected \"group\", \"command:\" or \"record\"");
        }
    }
    // The last command has no line after it that would close it.
    finishCommand();
    return errors.size() == errorsBefore;
}

// Follows currentGroup and lastNumber as Parse does and writes a field only where the value
// differs from the default. Commands numbered 1, 2 and 5 in their own group get one "number" line,
// for 5.
QString CatalogueSource::Format(const QList<Record>& records)
{
    QString out;
    int currentGroup = -1;
    int lastNumber = 0;
    for (const Record& r : records) {
        if (r.type == 1) {
            out += QStringLiteral("\ngroup %1").arg(r.group.groupId);
            if (r.group.flags)
                out += QStringLiteral(" flags %1").arg(r.group.flags);
            out += QStringLiteral(": ") + LanguageSource::Escape(r.group.name) + QLatin1Char('\n');
            currentGroup = r.group.groupId;
        }
        else if (r.type == 2) {
            const TQORCmdDescr& c = r.command;
            out += QStringLiteral("\ncommand: ") + LanguageSource::Escape(c.declaration) + QLatin1Char('\n');
            if (c.name != NameOf(c.declaration))
                out += QStringLiteral("  name: ") + LanguageSource::Escape(c.name) + QLatin1Char('\n');
            // The sum is an int: after 65535 it is 65536, which a 16-bit number never equals, so
            // the number is then written out.
            if (c.number != lastNumber + 1)
                out += QStringLiteral("  number: %1\n").arg(c.number);
            if (c.groupId != currentGroup)
                out += QStringLiteral("  group: %1\n").arg(c.groupId);
            if (c.kind != DefaultKind(c.declaration))
                out += QStringLiteral("  kind: %1\n").arg(c.kind);
            if (!c.description.isEmpty())
                out += QStringLiteral("  desc: ") + LanguageSource::Escape(c.description) + QLatin1Char('\n');
            if (!c.comment.isEmpty())
                out += QStringLiteral("  comment: ") + LanguageSource::Escape(c.comment) + QLatin1Char('\n');
            // 0 is the value a new record starts with, so leaving it out loses nothing.
            if (c.version != 0)
                out += QStringLiteral("  version: ") + FormatVersion(c.version) + QLatin1Char('\n');
            lastNumber = c.number;
        }
        else {
            out += QStringLiteral("\nrecord %1\n").arg(r.type);
        }
    }
    return out;
}

// The order and width of the fields must match TVSEData::ReadCatalogueRecords, as the body holds
// no field marks. A text that does not fit adds a message and the loop goes on to find others; the
// body must then be thrown away.
bool CatalogueSource::WriteRecords(const QList<Record>& records, QByteArray& body, QStringList& errors)
{
    const qsizetype errorsBefore = errors.size();
    for (const Record& r : records) {
        body.append(char(r.type));
        if (r.type == 1) {
            AppendU16(body, r.group.groupId);
            // Takes two bytes in the file although the record holds one; the reader keeps the low
            // byte.
            AppendU16(body, r.group.flags);
            if (!AppendText(body, r.group.name))
                errors << QStringLiteral("group %1: name cannot be written in Windows-1251").arg(r.group.groupId);
        }
        else if (r.type == 2) {
            const TQORCmdDescr& c = r.command;
            AppendU16(body, c.number);
            AppendU16(body, c.groupId);
            body.append(char(c.kind));
            bool ok = AppendText(body, c.name);
            // AppendText stands left of && so that it still runs after an earlier text has failed.
            ok = AppendText(body, c.declaration) && ok;
            ok = AppendText(body, c.description) && ok;
            ok = AppendText(body, c.comment) && ok;
            if (!ok)
                errors << QStringLiteral("command %1: a text cannot be written in Windows-1251").arg(c.name);
            quint32 bits = 0;
            // Copies the bits of the float, which then go out low byte first whatever the
            // machine's own order. 4.0 is 0x40800000 and becomes 00 00 80 40.
            std::memcpy(&bits, &c.version, 4);
            for (int i = 0; i < 4; ++i)
                body.append(char((bits >> (8 * i)) & 0xFF));
        }
    }
    return errors.size() == errorsBefore;
}

// An empty result means failure, with the reasons in errors. WriteRecords runs only when Parse has
// succeeded.
QByteArray CatalogueSource::Pack(const QString& source, double minVersion, QStringList& errors)
{
    QList<Record> records;
    QByteArray body;
    if (!Parse(source, records, errors) || !WriteRecords(records, body, errors))
        return {};
    DataFile::EncodeOptions options;
    options.minVersion = minVersion;
    options.recordCount = qint32(records.size());
    return DataFile::EncodeDataFile(body, DataFile::kKindCatalogue, options);
}

// A damaged record does not discard those before it: source still receives them, while the result
// is false and error names the first record that failed.
bool CatalogueSource::Unpack(const QByteArray& image, QString& source, QString& error)
{
    // Decoding works in place, so it needs a copy of the caller's image.
    QByteArray decoded = image;
    DataFile::Header header;
    if (!DataFile::DecodeDataFile(decoded, DataFile::kKindCatalogue) || !DataFile::ReadHeader(decoded, header)) {
        error = QStringLiteral("not a catalogue file, or damaged");
        return false;
    }
    // The checks the editor makes before it reads a catalogue.
    if (header.signature != "QOR") {
        error = QStringLiteral("not a catalogue file: wrong signature");
        return false;
    }
    if (DataFile::IsVersionTooNew(header.minVersion)) {
        error = QStringLiteral("the file needs a newer editor (version %1)").arg(header.minVersion);
        return false;
    }
    if (header.recordCount <= 0) {
        error = QStringLiteral("the file declares %1 records").arg(header.recordCount);
        return false;
    }
    // One pass over the body; the type bytes keep groups, commands and other
    // records in their file order.
    QList<TQORCmdGroup> groups;
    QList<TQORCmdDescr> commands;
    QList<quint8> types;
    const bool complete = TVSEData::ReadCatalogueRecords(
        decoded.mid(DataFile::kHeaderSize), header.recordCount, groups, commands, &types);
    QList<Record> records;
    qsizetype group = 0, command = 0;
    // A type is noted before its fields are read, so types may hold one entry more than there are
    // records. With types 1, 2, 2 and the last command cut off, there is one group and one
    // command: the loop stops at the third entry and the message names record 3.
    for (const quint8 type : types) {
        Record r;
        r.type = type;
        if (type == 1 && group < groups.size())
            r.group = groups[group++];
        else if (type == 2 && command < commands.size())
            r.command = commands[command++];
        else if (type == 1 || type == 2)
            break; // the record whose reading failed
        records.append(r);
    }
    source = Format(records);
    if (!complete)
        error = QStringLiteral("record %1 of %2 is damaged or missing").arg(records.size() + 1).arg(header.recordCount);
    return complete;
}
