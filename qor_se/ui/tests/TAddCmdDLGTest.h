#pragma once

#include <QObject>

// The add-command dialog on the offscreen platform.
class TAddCmdDLGTest : public QObject {
    Q_OBJECT
private slots:
    void groupAndTextFilters();
    void top20OrderAndCap();
    void commentBox();
};
