#include "foundation/FormPlace.h"

#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"

#include <QWidget>

#include <limits>

void SaveLoadFormPlace(QWidget *form, bool save, const QString &iniFile) {
  TIniFile ini(iniFile.isEmpty() ? SetsIniFile : iniFile);
  const QString section = form->objectName();
  if (save) {
    ini.WriteInteger(section, "form_Left", form->x());
    ini.WriteInteger(section, "form_Top", form->y());
    ini.WriteInteger(section, "form_width", form->width());
    ini.WriteInteger(section, "form_height", form->height());
    return;
  }
  // Without a stored place the window is not moved, so it still opens where
  // the program opens new windows (over the main window), not at 0,0.
  constexpr int kNone = std::numeric_limits<int>::min();
  const int left = ini.ReadInteger(section, "form_Left", kNone);
  const int top = ini.ReadInteger(section, "form_Top", kNone);
  const int width = ini.ReadInteger(section, "form_width", form->width());
  const int height = ini.ReadInteger(section, "form_height", form->height());
  if (left != kNone && top != kNone) form->move(left, top);
  if (width > 0 && height > 0) form->resize(width, height);
}
