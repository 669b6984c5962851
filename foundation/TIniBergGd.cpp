/*
 * Writes a grid's column layout and cell texts to an ini file and reads them back, with each
 * column found by its name, so a saved file still fits after columns change places. The free
 * functions at the end each build a short-lived TIniBergGd inside runGuarded, which turns an ini
 * exception into false. The saving ones then flush the file as well. Both row loaders take their
 * row count from SavedRowCount, which guards them against a damaged file.
 */
#include "foundation/TIniBergGd.h"

#include "foundation/IBergGrid.h"
#include "foundation/TUnicIniFile.h"
#include "platform/win/ProfileStore.h"

#include <QDebug>
#include <QHash>

#include <algorithm>
#include <functional>

namespace {

QString columnKey(const IBergGrid &grid, int column) { return "col_" + grid.ColumnName(column); }

// Rows count from 0: row 2 of a column named Word gives "R_2_col_Word".
QString cellKey(int row, const QString &columnKey) {
  return "R_" + QString::number(row) + '_' + columnKey;
}

// Only EIniFileException is caught; other exceptions pass through to the caller. *reason is
// written on failure only.
bool runGuarded(const std::function<void()> &work, QString *reason = nullptr) {
  try {
    work();
    return true;
  } catch (const EIniFileException &e) {
    qWarning().noquote() << "grid not stored:" << e.message();
    if (reason) *reason = e.reason();
    return false;
  }
}

}  // namespace

// The grid is held by reference and must outlive this object.
TIniBergGd::TIniBergGd(IBergGrid &grid, const QString &section, const QString &fileName)
    : grid_(grid), section_(section), ini_(std::make_unique<TUnicIniFile>(fileName)) {}

// Defined here because unique_ptr needs the complete TUnicIniFile to delete it, and the header
// only declares that class.
TIniBergGd::~TIniBergGd() = default;

void TIniBergGd::SaveLayout() {
  const QString info = InfoSection();
  // Erasing first drops the keys of columns the grid no longer has.
  if (ini_->SectionExists(info)) ini_->EraseSection(info);
  ini_->WriteInteger(info, "ColsCount", grid_.ColumnCount());
  for (int c = 0; c < grid_.ColumnCount(); ++c) {
    const QString key = columnKey(grid_, c);
    const IBergGrid::ColumnLayout layout = grid_.Layout(c);
    ini_->WriteString(info, "Sort_Kind_" + key, layout.sortAscending ? "Ascending" : "Descending");
    ini_->WriteBool(info, "Visible_" + key, layout.visible);
    ini_->WriteBool(info, "Sorted_" + key, layout.sorted);
    ini_->WriteInteger(info, "Positions_" + key, layout.position);
    ini_->WriteInteger(info, "Sizes_" + key, layout.width);
    ini_->WriteString(info, "colName_" + QString::number(c), grid_.ColumnName(c));
  }
  ini_->UpdateFile();
}

void TIniBergGd::LoadLayout() {
  const QString info = InfoSection();
  if (!ini_->SectionExists(info)) return;
  for (int c = 0; c < grid_.ColumnCount(); ++c) {
    const QString key = columnKey(grid_, c);
    // Starting from the current layout lets each missing key fall back to the value the column has
    // now.
    IBergGrid::ColumnLayout layout = grid_.Layout(c);
    layout.sortAscending = ini_->ReadString(info, "Sort_Kind_" + key,
                                            layout.sortAscending ? "Ascending" : "Descending") ==
                           QLatin1String("Ascending");
    layout.visible = ini_->ReadBool(info, "Visible_" + key, layout.visible);
    layout.sorted = ini_->ReadBool(info, "Sorted_" + key, layout.sorted);
    layout.position = ini_->ReadInteger(info, "Positions_" + key, layout.position);
    layout.width = ini_->ReadInteger(info, "Sizes_" + key, layout.width);
    grid_.SetLayout(c, layout);
  }
}

void TIniBergGd::EraseRows() {
  if (ini_->SectionExists(section_)) ini_->EraseSection(section_);
}

// Cells of an earlier, longer save stay unless EraseRows ran first: saving 3 rows over 5 leaves
// the keys of rows 3 and 4. The loaders stop at "rowscount" and don't read them.
void TIniBergGd::SaveRows() {
  ini_->WriteInteger(section_, "rowscount", grid_.RowCount());
  for (int r = 0; r < grid_.RowCount(); ++r)
    for (int c = 0; c < grid_.ColumnCount(); ++c)
      if (IBergGrid::KindCarriesValues(grid_.ColumnKind(c)))
        ini_->WriteString(section_, cellKey(r, columnKey(grid_, c)), grid_.CellText(r, c));
  ini_->UpdateFile();
}

int TIniBergGd::SavedRowCount() {
  const int rows = ini_->ReadInteger(section_, "rowscount", 0);
  if (rows < 0 || rows > kMaxRows) {
    qWarning().noquote() << "grid section" << section_ << "has a damaged row count" << rows;
    return 0;
  }
  // Each saved row holds a key per value column, so a larger count is damage:
  // clamp it to what the section holds instead of building empty rows.
  bool carriesValues = false;
  // Without a value column the section holds no cell keys, so the clamp below would cut a valid
  // count of 50 down to about 1.
  for (int c = 0; c < grid_.ColumnCount() && !carriesValues; ++c)
    carriesValues = IBergGrid::KindCarriesValues(grid_.ColumnKind(c));
  if (!carriesValues) return rows;
  QStringList keys;
  ini_->ReadSection(section_, keys);
  // The bound is loose, since it counts keys and not rows: 10 saved rows of 2 value columns allow
  // a little over 20 rows. It only keeps a damaged count from growing far past the data.
  return std::min(rows, int(keys.size()));
}

void TIniBergGd::LoadRows() {
  const int rows = SavedRowCount();
  grid_.BeginUpdate();
  // A missing or damaged count arrives here as 0, so the grid is then set to no rows.
  grid_.SetRowCount(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < grid_.ColumnCount(); ++c)
      if (IBergGrid::KindCarriesValues(grid_.ColumnKind(c))) {
        const QString key = cellKey(r, columnKey(grid_, c));
        grid_.SetCellText(r, c, ini_->ReadString(section_, key, grid_.CellText(r, c)));
      }
  grid_.EndUpdate();
}

// Works in two passes: it indexes the saved rows by their key text, then looks up each grid row in
// that index. The grid's own rows keep their number and order, and rows without a match keep their
// texts.
void TIniBergGd::LoadRowsByKey(const QStringList &columnNames, const QString &keyColumnName) {
  int keyColumn = -1;
  QHash<QString, int> columnOfName;
  for (int c = 0; c < grid_.ColumnCount(); ++c) {
    // The first column of that name becomes the key column.
    if (grid_.ColumnName(c).compare(keyColumnName, Qt::CaseInsensitive) == 0 && keyColumn < 0)
      keyColumn = c;
    columnOfName.insert(grid_.ColumnName(c).toCaseFolded(), c);
  }
  if (keyColumn < 0) return;

  QHash<QString, int> savedRowOfKey;
  const int rows = SavedRowCount();
  for (int r = 0; r < rows; ++r) {
    const QString key = ini_->ReadString(section_, cellKey(r, "col_" + keyColumnName), QString());
    // The first saved row of a key wins: with "Apple" in row 0 and "apple" in row 4, a grid row
    // "APPLE" is filled from row 0.
    if (!savedRowOfKey.contains(key.toCaseFolded())) savedRowOfKey.insert(key.toCaseFolded(), r);
  }

  QList<int> fill;
  for (const QString &name : columnNames) {
    // Names the grid doesn't have, and columns that carry no values, are dropped without an error.
    const int c = columnOfName.value(name.toCaseFolded(), -1);
    if (c >= 0 && IBergGrid::KindCarriesValues(grid_.ColumnKind(c))) fill.append(c);
  }
  if (fill.isEmpty()) return;
  for (int r = 0; r < grid_.RowCount(); ++r) {
    const auto saved = savedRowOfKey.constFind(grid_.CellText(r, keyColumn).toCaseFolded());
    if (saved == savedRowOfKey.cend()) continue;
    for (int c : std::as_const(fill))
      grid_.SetCellText(r, c,
                        ini_->ReadString(section_, cellKey(*saved, "col_" + grid_.ColumnName(c)),
                                         grid_.CellText(r, c)));
  }
}

// The store flushes without telling when a save's ini file goes; the second
// flush after it reports a write that failed.
bool GridSaveLayoutToIni(IBergGrid &grid, const QString &section, const QString &fileName,
                         bool eraseRows, QString *reason) {
  // The store lives inside the lambda, so it is destroyed before the flush. The && skips the flush
  // after a failed write, which leaves *reason with the first failure.
  return runGuarded(
             [&] {
               TIniBergGd store(grid, section, fileName);
               store.SaveLayout();
               if (eraseRows) store.EraseRows();
             },
             reason) &&
         ProfileStore::flush(fileName, reason);
}

// A file without the layout section still gives true; only an ini exception gives false.
bool GridLoadLayoutFromIni(IBergGrid &grid, const QString &section, const QString &fileName) {
  return runGuarded([&] { TIniBergGd(grid, section, fileName).LoadLayout(); });
}

bool GridSaveRowsToIni(IBergGrid &grid, const QString &section, const QString &fileName,
                       bool eraseFirst, bool saveLayout, QString *reason) {
  return runGuarded(
             [&] {
               TIniBergGd store(grid, section, fileName);
               if (saveLayout) store.SaveLayout();
               // Erasing must come before SaveRows, or it would delete the rows just written. The
               // layout has its own section and isn't touched by it.
               if (eraseFirst) store.EraseRows();
               store.SaveRows();
             },
             reason) &&
         ProfileStore::flush(fileName, reason);
}

bool GridLoadRowsFromIni(IBergGrid &grid, const QString &section, const QString &fileName,
                         bool loadLayout) {
  return runGuarded([&] {
    TIniBergGd store(grid, section, fileName);
    if (loadLayout) store.LoadLayout();
    store.LoadRows();
  });
}

// The grid must already hold its rows with their key cells filled, because this adds none: an
// empty grid stays empty.
bool GridLoadRowsByKeyFromIni(IBergGrid &grid, const QString &section, const QString &fileName,
                              bool loadLayout, const QStringList &columnNames,
                              const QString &keyColumnName) {
  return runGuarded([&] {
    TIniBergGd store(grid, section, fileName);
    if (loadLayout) store.LoadLayout();
    store.LoadRowsByKey(columnNames, keyColumnName);
  });
}
