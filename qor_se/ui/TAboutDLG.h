#pragma once

#include <QDialog>

// The about dialog: the program's name, purpose and version, and a page of
// contacts whose links open in the desktop's browser or mail program. It is
// created for each showing and translated on creation.
class TAboutDLG : public QDialog {
    Q_OBJECT
public:
    explicit TAboutDLG(QWidget* parent = nullptr);

    // The version line as the dialog shows it before translation.
    static QString VersionLine();
};
