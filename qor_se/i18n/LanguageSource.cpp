/*
 * Converts language texts between their editable line form and the packed binary image, in both
 * directions. Pack runs Parse, turns the entries into records through TTranslate and hands the
 * body to DataFile for compression and sealing; Unpack goes the opposite way and ends in Format.
 * Escape and Unescape are exact counterparts on that path, so a text with line breaks, tabs or
 * backslashes fits on one source line and comes back unchanged. No state is kept between calls:
 * results and messages go into the caller's arguments.
 */
#include "qor_se/i18n/LanguageSource.h"

#include "qor_se/i18n/DataFile.h"
#include "qor_se/i18n/TTranslate.h"

#include "common/StringList.h"

#include <QSet>

QString LanguageSource::Escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            // The CR LF pair is tested before the lone CR; in the other order it would come out as
            // "\r\l" instead of "\n". The extra step skips the LF that this escape already covers.
            out += QLatin1String("\\n");
            ++i;
        }
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\l");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else
            out += c;
    }
    return out;
}

QString LanguageSource::Unescape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash that ends the text has no partner to read, so it is copied like an ordinary
        // character.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[i + 1];
        if (next == QLatin1Char('n'))
            out += QLatin1String("\r\n");
        else if (next == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (next == QLatin1Char('l'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (next == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else {
            // An unknown escape yields just its backslash, and the next round copies the following
            // character: "C:\dir" stays as it is, while "C:\new" gets a line break after the
            // colon.
            out += c;
            continue;
        }
        // Steps over the second character of the escape. Without it, the source "\\n" would not
        // end as a backslash and the letter n.
        ++i;
    }
    return out;
}

// Appends to both lists and goes on after a fault, so one run reports the faults of the whole
// source, and the good lines are in entries even when the result is false.
bool LanguageSource::Parse(const QString& source, QList<TQORTranslate>& entries, QStringList& errors)
{
    // Messages the caller already had in the list do not count as a failure of this source.
    const qsizetype errorsBefore = errors.size();
    QSet<int> seen;
    const QStringList lines = StringList::splitLines(source);
    for (int ln = 0; ln < lines.size(); ++ln) {
        const QString& line = lines[ln];
        // A "#" counts as a comment mark in the first column only; after a blank, the line is
        // reported as malformed.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString where = QStringLiteral("line %1: ").arg(ln + 1);
        // The length test comes first because line[4] and the digit loop need at least five
        // characters. "1248=" passes here and is refused below for its empty text.
        bool digits = line.size() >= 5 && line[4] == QLatin1Char('=');
        // isDigit also accepts digits of other scripts, so the limit of 128 narrows the key to
        // ASCII 0 to 9.
        for (int i = 0; digits && i < 4; ++i)
            digits = line[i].isDigit() && line[i].unicode() < 128;
        if (!digits) {
            errors << where + QStringLiteral("expected four digits, \"=\" and a text");
            continue;
        }
        // Four decimal digits give at most 9999, so the later cast to quint16 loses nothing.
        const int id = line.left(4).toInt();
        const QString text = Unescape(line.mid(5));
        if (text.isEmpty()) {
            errors << where + QStringLiteral("empty text for %1").arg(line.left(4));
            continue;
        }
        if (seen.contains(id)) {
            errors << where + QStringLiteral("key %1 given twice").arg(line.left(4));
            continue;
        }
        // A key is remembered once its line is accepted, so a line refused for an empty text does
        // not turn a later line with that key into a duplicate.
        seen.insert(id);
        entries.append({ quint16(id), text });
    }
    return errors.size() == errorsBefore;
}

QString LanguageSource::Format(const QList<TQORTranslate>& entries)
{
    QString out;
    // Zero padding keeps "=" in the fifth column, where Parse looks for it: id 21 is written as
    // "0021=".
    for (const TQORTranslate& e : entries)
        out += QStringLiteral("%1=").arg(int(e.id), 4, 10, QLatin1Char('0')) + Escape(e.text) + QLatin1Char('\n');
    return out;
}

// Expects an empty error list: a message already in it makes the result empty too, even if this
// source is faultless.
QByteArray LanguageSource::Pack(const QString& source, double minVersion, QStringList& errors)
{
    QList<TQORTranslate> entries;
    if (!Parse(source, entries, errors))
        return {};
    QByteArray body;
    for (const TQORTranslate& e : entries) {
        // Entries are written one at a time because WriteLanguageRecords stops at its first
        // failure without saying which entry it was. This way each unwritable key gets its own
        // message.
        QList<TQORTranslate> one { e };
        if (!TTranslate::WriteLanguageRecords(one, body)) {
            errors << QStringLiteral("key %1: text cannot be written in Windows-1251 or is too long")
                          .arg(int(e.id), 4, 10, QLatin1Char('0'));
        }
    }
    if (!errors.isEmpty())
        return {};
    DataFile::EncodeOptions options;
    options.minVersion = minVersion;
    // The reader trusts this count to know where to stop, so it must equal the number of records
    // in the body. The return above ensures that, since a skipped entry leaves an error.
    options.recordCount = qint32(entries.size());
    return DataFile::EncodeDataFile(body, DataFile::kKindLanguage, options);
}

bool LanguageSource::Unpack(const QByteArray& image, QString& source, QString& error)
{
    // Decoding works in place and leaves the bytes unspecified on failure, so it runs on a copy.
    QByteArray decoded = image;
    DataFile::Header header;
    if (!DataFile::DecodeDataFile(decoded, DataFile::kKindLanguage) || !DataFile::ReadHeader(decoded, header)) {
        error = QStringLiteral("not a language file, or damaged");
        return false;
    }
    // The checks the editor makes before it reads a language file.
    if (header.signature != "QOR") {
        error = QStringLiteral("not a language file: wrong signature");
        return false;
    }
    if (DataFile::IsVersionTooNew(header.minVersion)) {
        error = QStringLiteral("the file needs a newer editor (version %1)").arg(header.minVersion);
        return false;
    }
    QList<TQORTranslate> entries;
    const bool complete
        = TTranslate::ReadLanguageRecords(decoded.mid(DataFile::kHeaderSize), header.recordCount, entries);
    // The source is filled even when the body ends early, so the readable records can be recovered
    // although the result is false.
    source = Format(entries);
    // The first missing record is named: with 7 entries read of 10, the message says record 8 of
    // 10.
    if (!complete)
        error = QStringLiteral("the body ends before record %1 of %2").arg(entries.size() + 1).arg(header.recordCount);
    return complete;
}
