#pragma once

#include "qor_se/i18n/TQORTranslate.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <functional>

// The translator: the texts of one language file, indexed in 256 buckets by
// the low byte of the key number, and the expansion of "$QORnnnn" keys.
//
// Expansion restarts its search at the start of the text after every
// replacement, so keys inside inserted texts are expanded as well. A text that
// holds its own key (directly or through a cycle of keys) would grow without
// end; such a key is replaced by its placeholder "[?n?]" instead, and a hard
// budget on replacements and length ends any other runaway expansion.
class TTranslate {
public:
    // baseFolder: the Base folder of the program, with or without a trailing separator.
    explicit TTranslate(const QString& baseFolder);

    // Reads baseFolder + "lang_" + code + ".qor"; true when it was read
    // completely. Builds the index from whatever was read in every case.
    bool LoadLanguage(const QString& code);
    // The same for a file image already in memory; fileName names it in diagnostics.
    bool LoadLanguageData(QByteArray image, const QString& fileName);
    void BuildIndex();

    bool FindText(int id, QString& text) const;
    QString Translate(const QString& text) const;

    // Diagnostics of a failed load ("QOR-001 ..."); silent unless a reporter is set.
    void ReportError(const QString& message) const;
    void setErrorReporter(std::function<void(const QString&)> reporter) { m_reporter = std::move(reporter); }
    // A hook replaces the whole expansion when installed (the editor installs none).
    void setTranslationHook(std::function<QString(const QString&)> hook) { m_hook = std::move(hook); }

    // Reads `count` records (id, length >= 1, bytes) from a decoded body into
    // entries, in file order; false when the body ends early, a length is 0
    // or the count is negative. Records read before the fault stay.
    static bool ReadLanguageRecords(const QByteArray& body, qint32 count, QList<TQORTranslate>& entries);
    // The inverse, for the packer: fails on an empty text, one longer than
    // 65535 bytes or one with a character the code page lacks.
    static bool WriteLanguageRecords(const QList<TQORTranslate>& entries, QByteArray& body);

    const QString& baseFolder() const { return m_baseFolder; }
    quint32 valueA() const { return m_valueA; }
    quint32 valueB() const { return m_valueB; }
    // Every text held, bucket by bucket (after BuildIndex) or in file order (before).
    int textCount() const;

    // The translator of the calling thread, used by TranslateText.
    static TTranslate* current();
    static void setCurrent(TTranslate* translator);

private:
    QString m_baseFolder;
    QList<TQORTranslate> m_entries;
    std::array<QList<TQORTranslate>, 256> m_buckets;
    quint32 m_valueA = 0;
    quint32 m_valueB = 0;
    std::function<void(const QString&)> m_reporter;
    std::function<QString(const QString&)> m_hook;
};

// Translate with the translator of the calling thread; without one, the text unchanged.
QString TranslateText(const QString& text);
