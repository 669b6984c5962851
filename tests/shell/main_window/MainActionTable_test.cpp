#include "shell/main_window/MainActionTable.h"

#include "foundation/TUnicIniFile.h"

#include <gtest/gtest.h>

#include <QSet>

// Names drive the translation and the hot keys: each must be there once, and
// every menu a row names must be made before it.
TEST(MainActionTable, NamesAreUniqueAndParentsComeFirst) {
  QSet<QString> names;
  for (const TMainActionRow &row : MainActionRows()) {
    const QString name = QLatin1String(row.name);
    SCOPED_TRACE(name.toStdString());
    if (*row.parent) {
      EXPECT_TRUE(names.contains(QLatin1String(row.parent))) << row.parent;
    }
    if (name.isEmpty()) continue;
    EXPECT_FALSE(names.contains(name));
    names.insert(name);
  }
}

// Every hot key of the shipped table that runs a main-window command finds its
// action; the editor's own undo and redo are dispatched to the editor.
TEST(MainActionTable, ShippedHotKeysFindTheirActions) {
  QSet<QString> names;
  for (const TMainActionRow &row : MainActionRows()) names.insert(QLatin1String(row.name));
  TUnicIniFile table(QStringLiteral(SONVERA_RESOURCES_DIR "/system/hotkey/default.Hkey"));
  const QString section = QStringLiteral("TFmHotKeyTb_gdvw1");
  const int rows = table.ReadInteger(section, QStringLiteral("rowscount"), 0);
  ASSERT_GT(rows, 100);
  int checked = 0;
  for (int i = 0; i < rows; ++i) {
    const QString prefix = QStringLiteral("R_%1_col_col_").arg(i);
    QString ref = table.ReadString(section, prefix + "IdStr", QString());
    const QString area = table.ReadString(section, prefix + "appareaStr", QString());
    ref = ref.mid(2, ref.size() - 4);  // "[-" ... "-]"
    const bool mainQualified = ref.startsWith(QLatin1String("FmSvPlayer_Main."));
    if (mainQualified) ref = ref.section('.', 1);
    const bool mainAction =
        mainQualified || (area == QLatin1String("prog") && !ref.contains('.') &&
                          ref.startsWith(QLatin1String("act"), Qt::CaseInsensitive) &&
                          !ref.startsWith(QLatin1String("ActEditSubT_")));
    if (!mainAction) continue;
    ++checked;
    EXPECT_TRUE(names.contains(ref)) << ref.toStdString();
  }
  EXPECT_GT(checked, 40);
}
