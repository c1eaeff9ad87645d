#pragma once

#include "qor_se/catalogue/TQORCmdDescr.h"
#include "qor_se/catalogue/TQORCmdGroup.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The readable source of the command catalogue (UTF-8), one block per command:
//
//   # comment
//   group 3: $QOR1903
//
//   command: procedure QuarantineFile(const AFileName, AReason: string);
//     desc: $QOR2010
//     comment: *
//     version: 4.0
//
// A "group" line (optionally "group ID flags N: name") opens a group; the
// commands after it belong to it. A command's indented fields are all
// optional: desc, comment, version, kind (default 0 for a procedure, 1 for a
// function), name (default: the identifier of the declaration, lower-cased),
// number (default: one more than the command before), group (default: the
// open group). "record N" stands for a record of another type byte N.
// Texts use the escapes of language sources ("\n", "\\").
class CatalogueSource {
public:
    struct Record {
        int type = 2; // 1 group, 2 command, other: a bare type byte
        TQORCmdGroup group;
        TQORCmdDescr command;
    };

    static bool Parse(const QString& source, QList<Record>& records, QStringList& errors);
    static QString Format(const QList<Record>& records);

    // Record bytes of a decoded body; false when a text does not fit Windows-1251 or 65535 bytes.
    static bool WriteRecords(const QList<Record>& records, QByteArray& body, QStringList& errors);

    static QByteArray Pack(const QString& source, double minVersion, QStringList& errors);
    static bool Unpack(const QByteArray& image, QString& source, QString& error);

    // The identifier a declaration declares, lower-cased.
    static QString NameOf(const QString& declaration);
};
