#pragma once

#include <QString>
#include <QtGlobal>

// A group of the command catalogue; the name may hold $QOR keys.
struct TQORCmdGroup {
    quint16 groupId = 0;
    QString name;
    quint8 flags = 0;
};
