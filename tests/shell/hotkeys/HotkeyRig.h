#pragma once

#include "shell/hotkeys/IHotkeyHost.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <vector>

class THkeyGridRows;

// The shipped tables of the build's program folder.
QString ShippedTable(const QString &name);
QByteArray FileBytes(const QString &path);

// One row of a small learner's table.
struct HkeyRowSpec {
  int id;
  QString key;
  QString area = "prog";
  QString funName = {};
};
// A table of these rows, numbered 1, 2, ... with their key values.
void FillTable(THkeyGridRows &grid, const std::vector<HkeyRowSpec> &rows);
void WriteTable(const QString &path, const std::vector<HkeyRowSpec> &rows);

// Fresh program and settings folders for one test: the program folder holds
// the shipped tables, the settings folder nothing yet. The path globals point
// at them while the rig lives.
class HotkeyFolders {
 public:
  HotkeyFolders();
  ~HotkeyFolders();
  QString userTable(const QString &name) const;

  QTemporaryDir program;
  QTemporaryDir user;

 private:
  QString savedProgramDir_, savedUserDir_, savedSetsUni_;
};

class FakeHotkeyHost : public IHotkeyHost {
 public:
  qint64 EditorPanelTarget() override { return editorPanel; }
  int UiLanguage() override { return uiLanguage; }
  void TranslateForm(QWidget *) override { ++translations; }

  qint64 editorPanel = -1;
  int uiLanguage = 2;
  int translations = 0;
};
