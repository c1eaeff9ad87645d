#include "TestSupport.h"

#include "common/ImageReader.h"
#include "common/ImageWriter.h"
#include "qorparse/bases/KnowledgeBase.h"
#include "qorparse/match/AhoCorasick.h"
#include "qorparse/match/MatchIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The shipped bases, with lines that take the unusual roads: upper case
// outside ASCII, a letter whose lower case is longer in UTF-8, MD5s among
// other lines, repeats, patterns, folder and extension markers.
class ImageApp : public TestApp {
public:
    ImageApp()
    {
        const QDir shipped(QStringLiteral(QOR_SHIPPED_DATA_DIR "/Base"));
        for (const QString& name : shipped.entryList(QDir::Files)) {
            QFile f(shipped.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                writeFile(QStringLiteral("Base/") + name, f.readAll());
        }
        append(QStringLiteral("Malware.txt"),
            QStringLiteral("\\ВИРУС\\Загрузчик.exe\nİstanbul.dll\nd#\\Temp\\Evil\\\ndm#\\ProgramData\\Upd\\\ne#.pif\n"
                           "regexp#\\\\[a-f0-9]{8}\\.(exe|dll)$\n\\ВИРУС\\Загрузчик.exe\n"));
        append(QStringLiteral("HashBase.txt"),
            QStringLiteral("0123456789ABCDEF0123456789abcdef\nnot an md5\n0123456789abcdef0123456789abcdef\n"));
        append(QStringLiteral("IgnoreFiles.txt"), QStringLiteral("\\Свой\\Файл.exe\nregexp#\\\\safe[0-9]+\\.exe\n"));
    }
    void append(const QString& base, const QString& text)
    {
        QFile f(path() + QStringLiteral("Base/") + base);
        if (f.open(QIODevice::Append))
            f.write(text.toUtf8());
    }
    QString cache() const { return path() + QStringLiteral("cache/index.bin"); }
};

// Paths that meet the Malware, IgnoreFiles and SystemFile lines: each line's
// own text, inside a folder, and a few that meet nothing.
QStringList probes(const KnowledgeBase& kb)
{
    QStringList out { QStringLiteral("c:\\windows\\system32\\svchost.exe"), QStringLiteral("c:\\temp\\evil\\x.pif"),
        QStringLiteral("c:\\programdata\\upd\\a\\b.exe"), QStringLiteral("c:\\x\\0badf00d.dll"),
        QStringLiteral("c:\\x\\safe12.exe") };
    for (const BaseText* base : { &kb.MalwareBase, &kb.IgnoreFilesBase, &kb.SystemFileBase })
        for (int i = 0; i < base->count(); ++i) {
            const QString line = base->at(i).section(QLatin1Char('#'), -1).toLower();
            out << line << QStringLiteral("c:\\users\\me") + line + QStringLiteral("\\run.exe");
        }
    return out;
}

void expectSameAnswers(const KnowledgeBase& fresh, const KnowledgeBase& mapped)
{
    for (const KnowledgeBase::NamedList& l : KnowledgeBase::namedLists()) {
        const BaseText& a = fresh.*l.list;
        const BaseText& b = mapped.*l.list;
        ASSERT_EQ(a.lines(), b.lines()) << l.name;
        EXPECT_EQ(fresh.wasRead(l.list), mapped.wasRead(l.list)) << l.name;
        for (int i = 0; i < a.count(); ++i)
            ASSERT_EQ(a.indexOf(a.at(i).toUpper()), b.indexOf(a.at(i).toUpper())) << l.name << " line " << i;
        EXPECT_EQ(b.indexOf(QStringLiteral("no such line")), -1);
    }
    const MatchIndex& x = fresh.index();
    const MatchIndex& y = mapped.index();
    std::vector<int> namingX, namingY;
    for (const QString& p : probes(fresh)) {
        const MatchIndex::MalwareHit hx = x.firstMalwareLine(p), hy = y.firstMalwareLine(p);
        ASSERT_EQ(hx.line, hy.line) << p.toStdString();
        ASSERT_EQ(hx.byPattern, hy.byPattern) << p.toStdString();
        ASSERT_EQ(x.ignoreBaseHolds(p), y.ignoreBaseHolds(p)) << p.toStdString();
        x.systemFileLinesNaming(p, namingX);
        y.systemFileLinesNaming(p, namingY);
        ASSERT_EQ(namingX, namingY) << p.toStdString();
        for (const QString& section : { QStringLiteral("PROCESS"), QStringLiteral("TASKSHEDULER") })
            ASSERT_EQ(x.firstCmdLine(p, section), y.firstCmdLine(p, section)) << p.toStdString();
    }
}

} // namespace

TEST(IndexImage, AMappedImageAnswersAsTheFilesDo)
{
    ImageApp app;
    const auto fresh = KnowledgeBase::load(app.path());
    const auto first = KnowledgeBase::load(app.path(), app.cache());
    EXPECT_FALSE(first->fromImage());
    ASSERT_TRUE(QFileInfo(app.cache()).isFile());
    const auto mapped = KnowledgeBase::load(app.path(), app.cache());
    ASSERT_TRUE(mapped->fromImage());
    expectSameAnswers(*fresh, *mapped);
    // A missing base stays missing: the key holds which files were there.
    QFile::remove(app.path() + QStringLiteral("Base/LegalDNS.txt"));
    const auto without = KnowledgeBase::load(app.path(), app.cache());
    EXPECT_FALSE(without->fromImage());
    EXPECT_FALSE(without->wasRead(&KnowledgeBase::LegalDnsBase));
}

// An edit that keeps the size and even the time is still seen, by content.
TEST(IndexImage, AnEditedBaseIsReadAgain)
{
    ImageApp app;
    const QString malware = app.path() + QStringLiteral("Base/Malware.txt");
    KnowledgeBase::load(app.path(), app.cache());
    ASSERT_TRUE(KnowledgeBase::load(app.path(), app.cache())->fromImage());

    QFile f(malware);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QDateTime time = f.fileTime(QFileDevice::FileModificationTime);
    QByteArray bytes = f.readAll();
    const qsizetype size = bytes.size();
    bytes.replace(QByteArray("\\ВИРУС\\"), QByteArray("\\ВИРЬС\\")); // same length in UTF-8
    ASSERT_EQ(bytes.size(), size);
    f.seek(0);
    f.write(bytes);
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(time, QFileDevice::FileModificationTime);
    f.close();

    const auto edited = KnowledgeBase::load(app.path(), app.cache());
    EXPECT_FALSE(edited->fromImage());
    EXPECT_GE(edited->MalwareBase.indexOf(QStringLiteral("\\вирьс\\загрузчик.exe")), 0);
    const auto again = KnowledgeBase::load(app.path(), app.cache());
    EXPECT_TRUE(again->fromImage());
    expectSameAnswers(*KnowledgeBase::load(app.path()), *again);
}

// A damaged image, or one that cannot be written, costs time, never answers.
TEST(IndexImage, ADamagedOrUnwritableImageIsNotTrusted)
{
    ImageApp app;
    const auto fresh = KnowledgeBase::load(app.path());
    KnowledgeBase::load(app.path(), app.cache());
    QFile f(app.cache());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();
    QByteArray flipped = good;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x20);
    for (const QByteArray& damaged : { good.left(good.size() / 3), flipped, QByteArray(), QByteArray(64, '\0') }) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(damaged);
        f.close();
        const auto kb = KnowledgeBase::load(app.path(), app.cache());
        EXPECT_FALSE(kb->fromImage());
        expectSameAnswers(*fresh, *kb);
        EXPECT_TRUE(KnowledgeBase::load(app.path(), app.cache())->fromImage()) << "written anew";
    }

    // The cache folder's place is taken by a file.
    app.writeFile(QStringLiteral("blocked"), "x");
    const QString blocked = app.path() + QStringLiteral("blocked/index.bin");
    EXPECT_FALSE(KnowledgeBase::load(app.path(), blocked)->fromImage());
    const auto kb = KnowledgeBase::load(app.path(), blocked);
    EXPECT_FALSE(kb->fromImage());
    expectSameAnswers(*fresh, *kb);
}

// Past the image's own hash, each structure checks what a look-up will
// follow: a span outside its text, a slot past the last line, a fail link
// that does not lead towards the root, a node that ends a pattern without
// one.
TEST(IndexImage, ARestoredStructureMustBeSound)
{
    BaseText text(QStringList { QStringLiteral("one"), QStringLiteral("two") });
    ImageWriter t;
    text.saveImage(t);
    const QByteArray textImage = t.bytes();
    auto loadText = [](QByteArray image) {
        BaseText b;
        ImageReader in(image.constData(), size_t(image.size()));
        return b.loadImage(in) && in.ok();
    };
    EXPECT_TRUE(loadText(textImage));
    // Layout: text block (8 + 8 padded), then the spans block.
    QByteArray badSpan = textImage;
    const uint32_t far = 1000;
    memcpy(badSpan.data() + 16 + 8, &far, sizeof far);
    EXPECT_FALSE(loadText(badSpan));
    EXPECT_FALSE(loadText(textImage.left(textImage.size() - 8)));

    const AhoCorasick automaton(std::vector<std::u16string> { u"he", u"she", u"his" });
    ImageWriter a;
    automaton.saveImage(a);
    const QByteArray acImage = a.bytes();
    auto loadAutomaton = [](QByteArray image, size_t patterns) {
        AhoCorasick ac;
        ImageReader in(image.constData(), size_t(image.size()));
        return ac.loadImage(in, patterns);
    };
    EXPECT_TRUE(loadAutomaton(acImage, 3));
    EXPECT_FALSE(loadAutomaton(acImage, 4)) << "another number of patterns";
    // Node 2's link (its fail node, and the flags above it) at 8 + 2 * 8 + 4.
    uint32_t link;
    memcpy(&link, acImage.constData() + 28, sizeof link);
    for (const uint32_t bad : { (link & 0xC0000000u) | 2u, link | 0x80000000u }) {
        QByteArray image = acImage;
        memcpy(image.data() + 28, &bad, sizeof bad);
        EXPECT_FALSE(loadAutomaton(image, 3)) << std::hex << bad;
    }
}
