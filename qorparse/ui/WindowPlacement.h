#pragma once

class QWidget;

// Where the analyser's windows open.
class WindowPlacement {
public:
    // Puts the window's frame in the middle of the available area (the desktop
    // less task bars) of the screen the window is on.
    static void CentreOnScreen(QWidget* window);
};
