#pragma once

#include <QByteArray>
#include <QString>

// The single-byte code pages of the reports' world: Windows-1251 (the ANSI
// code page of the Cyrillic systems QOR runs on) and CP866 (the OEM code page
// used for names inside zip archives).
enum class CodePage { Cp1251, Cp866 };

QString decodeCodePage(const QByteArray& bytes, CodePage cp);
// Characters the code page lacks become '?'.
QByteArray encodeCodePage(const QString& text, CodePage cp);
char encodeCodePage(char16_t unit, CodePage cp);
