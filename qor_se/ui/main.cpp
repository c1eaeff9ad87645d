#include <QApplication>

#include "qor_se/ui/TMain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TMain w;
  w.show();
  return app.exec();
}
