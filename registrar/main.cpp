// Tarnlink: applies the file associations the main program listed for it.
#include "registrar/Tarnlink.h"

#include <QCoreApplication>

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  return TarnlinkRun(app.arguments().mid(1)) ? 0 : 1;
}
