/*
 * Builds images of the editor's data files in memory, loads or decodes them again, and checks the
 * results and the diagnostics. An image is a 30-byte header followed by a compressed and scrambled
 * body. EncodeDataFile starts from a plain body, while SealDataFile starts from bytes taken as the
 * deflate stream, so a test can damage one layer and leave the others valid. Load gives the image
 * to a fresh TTranslate and gathers what the load tests compare.
 */
#include "qor_se/i18n/DataFile.h"
#include "qor_se/i18n/TTranslate.h"
#include "qor_se/tests/TestFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

QList<TQORTranslate> TwoTexts()
{
    return { { 1, QStringLiteral("Файл") }, { 2, QStringLiteral("Open") } };
}

// An empty diagnostics list means that nothing was reported, not that the load succeeded; ok and
// diagnostics have to be read together.
struct LoadResult {
    bool ok;
    int texts;
    QStringList diagnostics;
};

LoadResult Load(const QByteArray& image)
{
    TTranslate t(QStringLiteral("."));
    LoadResult r { false, 0, {} };
    t.setErrorReporter([&](const QString& m) { r.diagnostics << m; });
    r.ok = t.LoadLanguageData(image, QStringLiteral("lang_XX.qor"));
    r.texts = t.textCount();
    return r;
}

// Re-seals a modified plain body so that only the body is wrong, not the envelope.
QByteArray WithBody(const QByteArray& body, qint32 count)
{
    DataFile::EncodeOptions o;
    o.recordCount = count;
    return DataFile::EncodeDataFile(body, DataFile::kKindLanguage, o);
}

} // namespace

TEST(DataFile, Real48RoundTripsAndKnownBytes)
{
    for (double v : { 0.0, 1.0, -1.0, 0.5, 4.0, 4.32, 4.33, -2.75, 1e10, 3.0e-30 }) {
        unsigned char b[6];
        DataFile::DoubleToReal48(v, b);
        // The tolerance is relative because six bytes hold fewer digits than a double; for 0.0 it
        // is 0, so zero must come back exactly.
        EXPECT_NEAR(DataFile::Real48ToDouble(b), v, std::fabs(v) * 1e-11) << v;
    }
    // 1.0 is the bare exponent 129; -2.0 adds one to it and sets the sign bit.
    unsigned char one[6] = { 129, 0, 0, 0, 0, 0 };
    unsigned char minusTwo[6] = { 130, 0, 0, 0, 0, 0x80 };
    EXPECT_EQ(DataFile::Real48ToDouble(one), 1.0);
    EXPECT_EQ(DataFile::Real48ToDouble(minusTwo), -2.0);
}

TEST(DataFile, EncodeDecodeRoundTripKeepsHeader)
{
    // The length 7 is given because the text holds a zero byte, at which a plain C string would
    // end. Repeated, it makes 3500 bytes.
    const QByteArray body = QByteArray("abc\0def", 7).repeated(500);
    for (int kind : { DataFile::kKindLanguage, DataFile::kKindCatalogue }) {
        DataFile::EncodeOptions o;
        o.valueA = 0x11223344;
        o.valueB = 7;
        o.recordCount = 42;
        QByteArray image = DataFile::EncodeDataFile(body, kind, o);
        ASSERT_FALSE(image.isEmpty());
        EXPECT_FALSE(image.mid(30).contains("abc")) << "body is compressed and scrambled";
        // Decoding works in place: afterwards image is the 30-byte header followed by the plain
        // body, and ReadHeader below still finds the header's fields in it.
        ASSERT_TRUE(DataFile::DecodeDataFile(image, kind));
        EXPECT_EQ(image.mid(30), body);
        DataFile::Header h;
        ASSERT_TRUE(DataFile::ReadHeader(image, h));
        EXPECT_EQ(h.signature, QByteArray("QOR"));
        EXPECT_EQ(h.valueA, 0x11223344u);
        EXPECT_EQ(h.valueB, 7u);
        EXPECT_EQ(h.recordCount, 42);
        EXPECT_DOUBLE_EQ(h.minVersion, 4.0);
    }
    // Each kind has its own table row: the catalogue's image is no language file.
    QByteArray image = DataFile::EncodeDataFile(body, DataFile::kKindCatalogue, {});
    EXPECT_FALSE(DataFile::DecodeDataFile(image, DataFile::kKindLanguage));
}

TEST(DataFile, VersionLimitIs432)
{
    EXPECT_TRUE(Load(Fixtures::LanguageImage(TwoTexts(), 4.32)).ok);
    const LoadResult newer = Load(Fixtures::LanguageImage(TwoTexts(), 4.33));
    EXPECT_FALSE(newer.ok);
    EXPECT_EQ(newer.texts, 0);
    EXPECT_EQ(newer.diagnostics, QStringList { QStringLiteral("QOR-002 $QOR1109 lang_XX.qor $QOR0477") });
}

TEST(DataFile, DamagedFilesEndTheLoadWithTheirDiagnostic)
{
    const QByteArray good = Fixtures::LanguageImage(TwoTexts());
    const QString damaged = QStringLiteral("QOR-001 $QOR1109 lang_XX.qor $QOR0721");

    QByteArray flipped = good;
    flipped[flipped.size() - 3] = char(flipped[flipped.size() - 3] ^ 0x10);
    QByteArray headerChanged = good;
    headerChanged[DataFile::kOffsetB] = 9;

    // Sealed with a right checksum, so these two get past the envelope and are refused where the
    // body is inflated.
    QByteArray badDeflate = DataFile::SealDataFile(QByteArray("\xff\xfe\xfd not deflate"), DataFile::kKindLanguage, {});
    QByteArray cutDeflate = DataFile::SealDataFile(QByteArray(), DataFile::kKindLanguage, {});

    struct Case {
        const char* what;
        QByteArray image;
        QStringList diagnostics;
    } cases[] = {
        { "empty file", QByteArray(), { damaged } },
        { "shorter than the header", good.left(29), { damaged } },
        { "body cut short", good.left(good.size() - 5), { damaged } },
        { "checksum mismatch in the body", flipped, { damaged } },
        { "header byte changed", headerChanged, { damaged } },
        { "no deflate stream", badDeflate, { damaged } },
        { "empty deflate stream", cutDeflate, { damaged } },
    };
    for (const Case& c : cases) {
        const LoadResult r = Load(c.image);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.texts, 0) << c.what;
        EXPECT_EQ(r.diagnostics, c.diagnostics) << c.what;
    }
}

TEST(DataFile, WrongSignatureIsRefusedSilently)
{
    QByteArray body;
    TTranslate::WriteLanguageRecords(TwoTexts(), body);
    DataFile::EncodeOptions o;
    o.signature = "ZIP";
    o.recordCount = 2;
    const LoadResult r = Load(DataFile::EncodeDataFile(body, DataFile::kKindLanguage, o));
    EXPECT_FALSE(r.ok);
    // A foreign signature gives no message, unlike damage (QOR-001) or a version that is too new
    // (QOR-002); the false result is the only sign of it.
    EXPECT_TRUE(r.diagnostics.isEmpty());
}

TEST(DataFile, RecordFaultsKeepWhatWasReadBefore)
{
    QByteArray body;
    TTranslate::WriteLanguageRecords(TwoTexts(), body);

    QByteArray zeroLength = body;
    // Record 3 as it lies in the body: the number in two bytes, low byte first, then the length in
    // two bytes, here 0.
    zeroLength.append(QByteArray("\x03\x00\x00\x00", 4));
    QByteArray pastEnd = body;
    // Announces a length of 16 but brings 3 bytes. The literal is split because a, b and c are hex
    // digits and would be read as part of the escape before them.
    pastEnd.append(QByteArray("\x03\x00\x10\x00"
                              "abc",
        7));

    struct Case {
        const char* what;
        QByteArray image;
        bool ok;
        int texts;
    } cases[] = {
        { "exact count", WithBody(body, 2), true, 2 },
        { "fewer records than the body holds", WithBody(body, 1), true, 1 },
        { "count far larger than the body", WithBody(body, 0x7FFFFFFF), false, 2 },
        { "negative count", WithBody(body, -5), false, 0 },
        { "text of length 0", WithBody(zeroLength, 3), false, 2 },
        { "text running past the end", WithBody(pastEnd, 3), false, 2 },
    };
    // A fault among the records ends the load with false but keeps the texts read so far, and no
    // message is sent, since the envelope itself was in order.
    for (const Case& c : cases) {
        const LoadResult r = Load(c.image);
        EXPECT_EQ(r.ok, c.ok) << c.what;
        EXPECT_EQ(r.texts, c.texts) << c.what;
        EXPECT_TRUE(r.diagnostics.isEmpty()) << c.what;
    }
}

TEST(DataFile, ChecksumIsPositionWeightedSum)
{
    QByteArray image(32, '\0');
    image[0] = 'Q'; // 0 * 'Q'
    image[1] = 2; // 1 * 2
    image[22] = 9; // inside the checksum field: not counted
    image[31] = 3; // 31 * 3
    // 0 * 'Q' + 1 * 2 + 31 * 3 = 95; if the 9 at position 22 were counted, it would add 198.
    EXPECT_EQ(DataFile::Checksum(image), 2u + 93u);
}
