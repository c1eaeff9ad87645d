#pragma once

#include <QByteArray>
#include <QString>

#include <boost/regex.hpp>

#include <memory>

// The regular expressions of the bases: Perl syntax, no flags, searched over
// the ANSI code page (Windows-1251) text, as the bases have always been
// written for. Character classes follow the "C" locale, so \w and [[:alpha:]]
// take only ASCII letters; ranges such as [а-я] work on the code page's bytes.
struct CompiledPattern {
    std::shared_ptr<const boost::regex> regex; // null when the pattern is invalid
    QString error; // why it did not compile
};

CompiledPattern compilePattern(const QString& pattern);
QByteArray toAnsi(const QString& text);

// Whether the pattern is found anywhere in text (already in the code page);
// the engine's own exceptions pass through.
bool findsIn(const boost::regex& regex, const QByteArray& text);

// Searches text (already in the code page) for the compiled pattern. A match
// that exceeds the engine's complexity bound throws PassError naming the
// base file and line (or the pattern, for a pattern of no base).
bool searchAnsi(const boost::regex& regex, const QByteArray& text, const char* baseFile, int index);

// The reason given when a base line's pattern fails: names the base file and
// its 1-based line.
QString baseLineReason(const char* baseFile, int index, const QString& what);
