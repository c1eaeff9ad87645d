/*
 * Builds encoded language and catalogue images in memory, so tests can load them without data
 * files on disk. Both image builders write their records into a body first, then wrap it with the
 * caller's minimum version and the record count. Command() fills the descriptors that go into a
 * catalogue image.
 */
#include "qor_se/tests/TestFixtures.h"

#include "qor_se/catalogue/CatalogueSource.h"
#include "qor_se/i18n/DataFile.h"
#include "qor_se/i18n/TTranslate.h"

namespace Fixtures {

QByteArray LanguageImage(const QList<TQORTranslate>& entries, double minVersion)
{
    QByteArray body;
    TTranslate::WriteLanguageRecords(entries, body);
    DataFile::EncodeOptions o;
    o.minVersion = minVersion;
    o.recordCount = qint32(entries.size());
    return DataFile::EncodeDataFile(body, DataFile::kKindLanguage, o);
}

QByteArray CatalogueImage(const QList<TQORCmdDescr>& commands, double minVersion)
{
    QList<CatalogueSource::Record> records;
    // The group record goes first, and its id 1 is the default group of Command(). It counts as a
    // record too, so two commands give a recordCount of 3.
    CatalogueSource::Record g;
    g.type = 1;
    g.group.groupId = 1;
    g.group.name = QStringLiteral("Files");
    records << g;
    for (const TQORCmdDescr& c : commands) {
        CatalogueSource::Record r;
        r.command = c;
        records << r;
    }
    QByteArray body;
    QStringList errors;
    CatalogueSource::WriteRecords(records, body, errors);
    DataFile::EncodeOptions o;
    o.minVersion = minVersion;
    o.recordCount = qint32(records.size());
    return DataFile::EncodeDataFile(body, DataFile::kKindCatalogue, o);
}

TQORCmdDescr Command(const QString& declaration, const QString& description, const QString& comment, quint16 group)
{
    TQORCmdDescr c;
    c.declaration = declaration;
    c.name = CatalogueSource::NameOf(declaration);
    c.description = description;
    c.comment = comment;
    c.groupId = group;
    // Case matters here: "function F: string;" gives 1, while "procedure P;" gives 0.
    c.kind = declaration.startsWith(QLatin1String("function")) ? 1 : 0;
    return c;
}

} // namespace Fixtures
