#pragma once

#include <QFont>
#include <QStringList>

// The windows ask for Verdana (controls) and Courier New (panes) at 8 pt.
// Where a family is missing the closest one present with Cyrillic letters
// takes its place at the same point size.
class FontFallback {
public:
    static QFont WindowFont(); // Verdana 8 pt or a sans-serif
    static QFont PaneFont(); // Courier New 8 pt or a monospaced family

    // The first of wanted present among available (case-insensitive), else the
    // first of available; empty when available is empty.
    static QString Choose(const QStringList& wanted, const QStringList& available);
};
