// Build tool: writes the word level data of a program folder from the SCOWL
// word lists. Arguments: the lists' folder, the program folder.
#include "dictionary/engine/TWordLevelSource.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: %s <SCOWL folder> <program folder>\n", argv[0]);
    return 2;
  }
  QString programDir = args[2];
  if (!programDir.endsWith(u'/')) programDir += u'/';
  if (TWordLevelSource(args[1], programDir).Make()) return 0;
  std::fprintf(stderr, "no word level data could be made from %s\n", qPrintable(args[1]));
  return 1;
}
