#pragma once

#include <QString>
#include <QtGlobal>

// One command of the catalogue.
struct TQORCmdDescr {
    quint16 number = 0;
    quint16 groupId = 0;
    // 0 and 1: a routine the syntax check declares (our catalogue: 0 for
    // procedures, 1 for functions); 2 and above: listed and described only.
    quint8 kind = 0;
    QString name; // the identifier, lower case
    QString declaration; // "procedure ..." or "function ...", as shown
    QString description; // usually a $QOR key
    QString comment; // "*": use the description; empty: no comment
    float version = 0; // shown in the help when greater than 0

    bool isDeclared() const { return kind < 2; }
};
