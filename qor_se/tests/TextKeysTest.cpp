/*
 * Checks that the keys in TextKey::kAll are well formed and have a record in both the Russian and
 * the English source texts, by parsing each language's text into a set of ids and looking every
 * key's number up in both sets.
 */
#include "qor_se/i18n/TextKeys.h"
#include "qor_se/i18n/LanguageSource.h"

#include "common/TextFile.h"

#include <QDir>
#include <QSet>

#include <gtest/gtest.h>

namespace {

QSet<int> SourceIds(const QString& code)
{
    TextFile f;
    EXPECT_TRUE(
        f.read(QDir(QStringLiteral(QORSE_SOURCE_DATA "/source")).filePath(QStringLiteral("lang_%1.txt").arg(code))));
    QList<TQORTranslate> entries;
    QStringList errors;
    EXPECT_TRUE(LanguageSource::Parse(f.text, entries, errors)) << errors.join('\n').toStdString();
    QSet<int> ids;
    for (const TQORTranslate& e : entries)
        ids.insert(e.id);
    return ids;
}

} // namespace

// A named key is only worth its name if it says something on screen in every
// language the editor ships.
TEST(TextKeys, EveryNamedKeyHasATextInRussianAndEnglish)
{
    const QStringList codes = { QStringLiteral("RU"), QStringLiteral("EN") };
    QList<QSet<int>> languages;
    for (const QString& code : codes)
        languages.append(SourceIds(code));
    for (const char* key : TextKey::kAll) {
        const QString text = QString::fromLatin1(key);
        // Length and prefix are checked first, so that mid(4) is exactly the four characters of
        // the id: "$QOR1248" gives 1248. A malformed key ends the test, as its id would mean
        // nothing below.
        ASSERT_TRUE(text.size() == 8 && text.startsWith(QLatin1String("$QOR"))) << key;
        bool number = false;
        const int id = text.mid(4).toInt(&number);
        ASSERT_TRUE(number) << key;
        // codes and languages were filled in the same order, so one index serves both.
        for (qsizetype i = 0; i < codes.size(); ++i)
            EXPECT_TRUE(languages[i].contains(id)) << key << " has no " << codes[i].toStdString() << " text";
    }
}
