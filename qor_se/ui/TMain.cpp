#include "qor_se/ui/TMain.h"

TMain::TMain(QWidget* parent) : QMainWindow(parent) { SetLastSaveName(QString()); }

TMain::~TMain() = default;

void TMain::SetLastSaveName(const QString& name) { lastSaveName_ = name; }
