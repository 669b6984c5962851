#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class IBergGrid;
class TUnicIniFile;

// Keeps a grid's column layout (section S + "_info") and its rows (section S)
// in a Unicode ini file. Columns are keyed "col_" + their name. Only columns
// whose kind carries values are saved and restored with the rows. Missing
// sections and keys keep the grid's current values. Writing raises
// EIniFileException; the free functions below report it as false, and a save that could not be
// written, with the reason in *reason.
class TIniBergGd {
 public:
  TIniBergGd(IBergGrid &grid, const QString &section, const QString &fileName);
  ~TIniBergGd();

  void SaveLayout();
  void LoadLayout();
  void EraseRows();
  void SaveRows();
  void LoadRows();
  // Fills `columnNames` of the grid's rows from the saved row whose
  // `keyColumnName` cell holds the same text (without case).
  void LoadRowsByKey(const QStringList &columnNames, const QString &keyColumnName);

  // Rows beyond this in a file are taken as damage and not loaded.
  static constexpr int kMaxRows = 1000000;

 private:
  QString InfoSection() const { return section_ + "_info"; }
  int SavedRowCount();

  IBergGrid &grid_;
  QString section_;
  std::unique_ptr<TUnicIniFile> ini_;
};

bool GridSaveLayoutToIni(IBergGrid &grid, const QString &section, const QString &fileName,
                         bool eraseRows, QString *reason = nullptr);
bool GridLoadLayoutFromIni(IBergGrid &grid, const QString &section, const QString &fileName);
bool GridSaveRowsToIni(IBergGrid &grid, const QString &section, const QString &fileName,
                       bool eraseFirst, bool saveLayout, QString *reason = nullptr);
bool GridLoadRowsFromIni(IBergGrid &grid, const QString &section, const QString &fileName,
                         bool loadLayout);
bool GridLoadRowsByKeyFromIni(IBergGrid &grid, const QString &section, const QString &fileName,
                              bool loadLayout, const QStringList &columnNames,
                              const QString &keyColumnName);
