#pragma once

#include "shell/main_window/IMainWindowStore.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

// The main window's state in the Unicode settings file ("sets_uni.ini"): the
// code page and interface mode, the twenty stored check states and tags, the
// normal window rectangle, the language checks, the start count with the last
// program folder, and list boxes (the recent-file list). Lists are one text of
// "!"-joined items; an item a stored list lacks, or that is no decimal number,
// reads as 0, and a missing key leaves the current values. Main thread only.
class TMainStateStore : public IMainWindowStore {
 public:
  static constexpr int kComItemCount = 20;
  static inline const QString kMainFormClass = QStringLiteral("TFmSvPlayer_Main");

  // `offersAllowed`: whether start-up may offer the quick-start help and the
  // desktop shortcut with this store (a test start says no). A settings file
  // that exists but can't be read offers nothing either: it can't say whether
  // they were offered before, nor keep the answer.
  TMainStateStore(QString iniFile, bool offersAllowed);

  const QString &IniFile() const { return m_iniFile; }
  bool Exists() const;
  // The file is there but can't be read, or its text is damaged: earlier
  // starts may have answered the first-start questions, so this is no first
  // start (and an unreadable one can't keep a new answer).
  bool Unreadable() const;

  // Start data (IMainWindowStore), kept in memory between load and save.
  bool HasSettings() override;
  int StartCount() override { return m_startCount; }
  void SetStartCount(int count) override { m_startCount = count; }
  QString LastProgramPath() override { return m_lastProgramPath; }
  void SetLastProgramPath(const QString &path) override { m_lastProgramPath = path; }
  // Without the file, loading gives count 0 and saving writes nothing.
  bool SaveLoadInstallInfo(bool save);

  // The wave-out volume (0 to 255) the volume bar last set, kept beside the
  // start data as a system mixer would keep it; `current` when none is stored.
  int LoadWaveVolume(int current) const;
  bool SaveWaveVolume(int volume);

  // Code-page choice and interface mode. Without the file, loading sets the
  // code page to 0 and leaves the mode; saving writes nothing.
  bool SaveLoadMainVariables(bool save, int &codePage, quint8 &progType);

  // The twenty items of "Player_main_Com"; `items` holds the current values,
  // which stay when the key is missing.
  void LoadComItems(QList<int> &items) const;
  bool SaveComItems(const QList<int> &items);

  // The stored normal rectangle, raised: with left not 0, left and top at
  // least 50, width and height at least 200. A damaged one (negative, huge or
  // no sizes) reads as all 0. All 0 also when the file does not exist.
  QRect LoadMainFormRect() const;
  bool SaveMainFormRect(const QRect &rect);
  // Whether the window closed maximised (beside the rectangle, which stays
  // the normal one); false when not stored.
  bool LoadMainFormMaximized() const;
  bool SaveMainFormMaximized(bool maximized);

  // The checks of Simplified, Traditional Chinese and English; false when the
  // file does not exist.
  bool LoadUILanguageChoice(std::array<bool, 3> &checks) const;
  bool SaveUILanguageChoice(const std::array<bool, 3> &checks);

  // A list box stored under "<owner>_<list box>": "itemcount" and "item<N>".
  // A count larger than the items stored reads only the items there are.
  QStringList LoadListBoxItems(const QString &section) const;
  bool SaveListBoxItems(const QString &section, const QStringList &items);

  // Writes the pending changes out; false, with the system's reason, when the file can't be
  // written.
  bool Flush(QString *reason = nullptr);

 private:
  QString m_iniFile;
  bool m_offersAllowed;
  int m_startCount = 0;
  QString m_lastProgramPath;
};

// Reads a stored "!"-joined list into `values`; see TMainStateStore.
void ReadBangList(const QString &text, QList<int> &values);
QString JoinBangList(const QList<int> &values);
