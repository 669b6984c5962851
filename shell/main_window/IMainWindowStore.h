#pragma once

#include <QString>

// The main window's stored state that start-up reads: the start count
// ("Install_1stopenC") and the folder the program last ran from
// ("Prog_LastTimePath"). Main thread only.
class IMainWindowStore {
 public:
  virtual ~IMainWindowStore() = default;
  // False while no settings are kept: start-up then offers nothing that
  // depends on them (quick-start help, desktop shortcut).
  virtual bool HasSettings() = 0;
  virtual int StartCount() = 0;
  virtual void SetStartCount(int count) = 0;
  virtual QString LastProgramPath() = 0;
  virtual void SetLastProgramPath(const QString &path) = 0;
};

// The store until the main window's state is kept: no settings file, nothing
// saved.
class TNoMainWindowStore : public IMainWindowStore {
 public:
  bool HasSettings() override { return false; }
  int StartCount() override { return 0; }
  void SetStartCount(int) override {}
  QString LastProgramPath() override { return {}; }
  void SetLastProgramPath(const QString &) override {}
};
