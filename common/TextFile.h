#pragma once

#include "common/CodePage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A text file read with the toolkit's rules: a byte-order mark decides;
// otherwise valid UTF-8 is UTF-8; otherwise the ANSI code page. Writing keeps
// the encoding the file was read in and replaces the target atomically.
struct TextFile {
    enum class Encoding { Ansi, Utf8, Utf8Bom, Utf16LE, Utf16BE };

    QString text;
    Encoding encoding = Encoding::Ansi;

    bool read(const QString& path);
    bool write(const QString& path) const;

    static QString decode(const QByteArray& bytes, Encoding* detected = nullptr);
    static QByteArray encode(const QString& text, Encoding encoding);
};

// Strict UTF-8, as Qt's decoder judges it (no overlong forms, no surrogates,
// nothing past U+10FFFF, no cut sequence at the end), in one pass that skips
// ASCII eight bytes at a time.
bool isValidUtf8(QByteArrayView bytes);

// The ANSI code page of the toolkit (Windows-1251 unless QOR_ANSI_CODEPAGE=866).
CodePage ansiCodePage();
