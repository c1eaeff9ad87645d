// Fuzz target for the editor's data files: the envelope decoder, both
// record readers and both unpackers. The first input byte picks the road:
//   0: the input is a whole file image (language and catalogue kind),
//   1: the input is sealed as a deflate stream (checksum made right, so the
//      inflater sees hostile data),
//   2: the input is a plain body for both record readers, compressed and
//      sealed, with the record count from the next four bytes,
//   3: the input is a decoded body given straight to the record readers,
//   4: the input is a text to expand with a language whose texts refer to
//      each other, cycles included.
#include "qor_se/catalogue/CatalogueSource.h"
#include "qor_se/catalogue/TVSEData.h"
#include "qor_se/i18n/DataFile.h"
#include "qor_se/i18n/LanguageSource.h"
#include "qor_se/i18n/TTranslate.h"

#include <cstdint>
#include <cstring>

namespace {

void LoadBoth(const QByteArray& image)
{
    TTranslate t(QStringLiteral("."));
    t.LoadLanguageData(image, QStringLiteral("lang_F.qor"));
    t.Translate(QStringLiteral("$QOR0001 $QOR0002 $QOR1248"));
    TVSEData d(QStringLiteral("."));
    d.LoadCatalogueData(image, QStringLiteral("vse_ru.qor"));
    for (int i = 0; i < d.commands().size() && i < 64; ++i)
        d.BuildCallText(i, true);
    // The unpackers of qor-script read the same images record by record.
    QString source, error;
    CatalogueSource::Unpack(image, source, error);
    LanguageSource::Unpack(image, source, error);
}

QByteArray SeedImage(int kind)
{
    QByteArray body;
    qint32 count = 0;
    if (kind == DataFile::kKindLanguage) {
        TTranslate::WriteLanguageRecords({ { 1, QStringLiteral("One $QOR0002") }, { 2, QStringLiteral("Two") } }, body);
        count = 2;
    }
    else {
        body
            = QByteArray("\x01\x01\x00\x00\x00\x01\x00G"
                         "\x02\x01\x00\x01\x00\x00\x01\x00x\x16\x00procedure x(a: string)\x00\x00\x00\x00\x00\x00\x80?",
                8 + 1 + 2 + 2 + 1 + 2 + 1 + 2 + 22 + 4 + 4);
        count = 2;
    }
    DataFile::EncodeOptions o;
    o.recordCount = count;
    return DataFile::EncodeDataFile(body, kind, o);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    switch (data[0] % 5) {
    case 0:
        LoadBoth(rest);
        break;
    case 1:
        LoadBoth(DataFile::SealDataFile(rest, DataFile::kKindLanguage, {}));
        LoadBoth(DataFile::SealDataFile(rest, DataFile::kKindCatalogue, {}));
        break;
    case 2: {
        if (rest.size() < 4)
            break;
        DataFile::EncodeOptions o;
        std::memcpy(&o.recordCount, rest.constData(), 4);
        const QByteArray body = rest.mid(4);
        LoadBoth(DataFile::EncodeDataFile(body, DataFile::kKindLanguage, o));
        LoadBoth(DataFile::EncodeDataFile(body, DataFile::kKindCatalogue, o));
        break;
    }
    case 4: {
        static TTranslate* translator = [] {
            auto* t = new TTranslate(QStringLiteral("."));
            QByteArray body;
            TTranslate::WriteLanguageRecords(
                { { 1, QStringLiteral("a$QOR0002") }, { 2, QStringLiteral("$QOR0001b$QOR0003") },
                    { 3, QStringLiteral("$QO") }, { 4, QStringLiteral("R0004$QOR0004") } },
                body);
            DataFile::EncodeOptions o;
            o.recordCount = 4;
            t->LoadLanguageData(
                DataFile::EncodeDataFile(body, DataFile::kKindLanguage, o), QStringLiteral("lang_F.qor"));
            return t;
        }();
        translator->Translate(QString::fromLatin1(rest));
        break;
    }
    default: {
        if (rest.size() < 4)
            break;
        qint32 count = 0;
        std::memcpy(&count, rest.constData(), 4);
        QList<TQORTranslate> entries;
        TTranslate::ReadLanguageRecords(rest.mid(4), count, entries);
        QList<TQORCmdGroup> groups;
        QList<TQORCmdDescr> commands;
        TVSEData::ReadCatalogueRecords(rest.mid(4), count, groups, commands);
        break;
    }
    }
    return 0;
}

extern "C" size_t QorFuzzSeedCount()
{
    return 5;
}

extern "C" const char* QorFuzzSeed(size_t i, size_t* len)
{
    static QByteArray seeds[5];
    if (seeds[0].isEmpty()) {
        seeds[0] = QByteArray(1, '\0') + SeedImage(DataFile::kKindLanguage);
        seeds[1] = QByteArray(1, '\0') + SeedImage(DataFile::kKindCatalogue);
        QByteArray body;
        TTranslate::WriteLanguageRecords({ { 1, QStringLiteral("One") }, { 3, QStringLiteral("Three") } }, body);
        seeds[2] = QByteArray(1, '\2') + QByteArray("\x02\x00\x00\x00", 4) + body;
        seeds[3] = QByteArray(1, '\3') + QByteArray("\x02\x00\x00\x00", 4) + body;
        seeds[4] = QByteArray("\4$QOR0001 $QOR0004 $QOR0003R0002 $QOR12 $QOR");
    }
    *len = size_t(seeds[i].size());
    return seeds[i].constData();
}
