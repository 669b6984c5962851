#pragma once

#include <QString>
#include <QStringList>

class IBergGrid;

// Finds the rows of a grid whose non-zero shortcut value (in one column)
// occurs in at least one other row. Rows are kept as "%03d" texts of their
// 0-based number, sorted; they stay as found until the next Rebuild.
class THkeysDuplicated {
 public:
  THkeysDuplicated(const IBergGrid &grid, const QString &shortcutColumn);

  void Rebuild();
  bool IsDuplicated(int row) const;
  const QStringList &Rows() const { return rows_; }

 private:
  const IBergGrid &grid_;
  QString column_;
  QStringList rows_;
};
