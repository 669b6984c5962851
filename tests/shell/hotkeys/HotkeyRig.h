#pragma once

#include "foundation/UiLanguage.h"
#include "shell/hotkeys/IHotkeyHost.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <vector>

class THkeyGridRows;

// The shipped tables of the build's program folder.
QString ShippedTable(const QString &name);
// Rows of the shipped default table: one per command, however many there are.
int ShippedRowCount();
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

// Also the UI language, registered while the fake lives.
class FakeHotkeyHost : public IHotkeyHost, public IUiLanguage {
 public:
  FakeHotkeyHost() : m_saved(SetUiLanguage(this)) {}
  ~FakeHotkeyHost() override { SetUiLanguage(m_saved); }
  FakeHotkeyHost(const FakeHotkeyHost &) = delete;
  FakeHotkeyHost &operator=(const FakeHotkeyHost &) = delete;

  qint64 EditorPanelTarget() override { return editorPanel; }
  int UiLangId() override { return uiLanguage; }
  void ApplyLangToForm(QWidget *) override { ++translations; }

  qint64 editorPanel = -1;
  int uiLanguage = 2;
  int translations = 0;

 private:
  IUiLanguage *m_saved;
};
