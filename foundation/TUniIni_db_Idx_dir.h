#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The folder table shared by the options databases of every media extension:
// each folder ever seen gets a code, in the order folders are first seen. The
// file holds one line per folder, sorted, front-coded, UTF-16LE with a mark:
// the lower-cased folder without its trailing '/' followed by its code.
// Codes 0 to 9999 are four digits right after the folder, as the table has
// always been written; larger codes (never reused, so two folders never share
// one) are written after "//", which no cleaned folder path contains.
class TUniIni_db_Idx_dir {
 public:
  static constexpr int kShortCodeLimit = 10000;

  // Reads the table; a missing file gives an empty table. Damaged lines are
  // logged and skipped.
  void LoadFolderTable(const QString &fileName);

  // The code of `folder` (case, doubled and trailing '/' ignored). A folder not yet
  // in the table is added and the table saved at once; false in *saved when
  // that save failed (the code is still given for this run).
  QString FolderCode(const QString &folder, bool *saved = nullptr);

  int Count() const { return int(folders_.size()); }

  // While held, folders added are saved once, when the hold ends (a rebuild
  // may add many); false when that save failed.
  void HoldSaves() { holdSaves_ = true; }
  bool ReleaseSaves();

  static QString CodeText(int code);
  // The line stored for folder and code, and the reverse; false for a line
  // that holds no code.
  static QString TableLine(const QString &folder, int code);
  static bool SplitTableLine(const QString &line, QString *folder, int *code);

 private:
  int AddFolder(const QString &folder);
  bool Save() const;

  QString fileName_;
  std::vector<std::pair<QString, int>> folders_;  // sorted by folder, with case
  int nextCode_ = 0;
  bool holdSaves_ = false;
  bool unsaved_ = false;
};
