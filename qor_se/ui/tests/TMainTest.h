#pragma once

#include <QObject>

// The main window on the offscreen platform (issue 12's checks).
class TMainTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void helpUnderTheCaret();
    void highlighting();
    void commandList();
    void addCommandInsertsAtTheCaret();
    void checkMarksTheErrorAndFixRemovesIt();
    void quietCheckUnderlinesWithoutABox();
    void filesAndEncodings();
    void startupFileIsLoaded();
    void startupFileThatCannotBeLoaded();
    void statusMessageExpires();
    void controlsAndCaptions();
};
