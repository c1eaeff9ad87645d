#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Why a script line is there: the pass and the report record that put its
// item on a list, and the rule that decided, with the base line behind it
// where there is one. Lines of fixed text carry only the rule (the snippet or
// the part of the script they belong to) and, for snippets, their source.
struct Reason {
    QString pass; // "SearchProcces"; empty for fixed text
    QString section; // the report section read, "PROCESS"; "HTM" for the HTM page
    int record = -1; // the record's index in its section; -1 when none
    // The record's key fields as the report wrote them, in a fixed order.
    QList<QPair<QString, QString>> fields;
    QString rule; // "Malware", "HashBase", "Heuristic", "fixed prologue", "snippet" ...
    QString source; // "Malware.txt:1312", "Service_ImagePath.txt:12"; empty for a rule by name

    bool operator==(const Reason&) const = default;
};

using ReasonList = QList<Reason>;
