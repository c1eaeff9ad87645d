#pragma once

#include <QObject>

// The add-command dialog (Part 7.3) on the offscreen platform.
class TAddCmdDLGTest : public QObject {
    Q_OBJECT
private slots:
    void groupAndTextFilters();
    void top20OrderAndCap();
    void commentBox();
};
