// Reads arbitrary bytes as a hot-key table, builds the key registry and the
// duplicate list from it, renumbers it and writes it back.
#include "platform/win/ProfileStore.h"
#include "shell/hotkeys/HkeyTable.h"
#include "shell/hotkeys/THkeyGridRows.h"
#include "shell/hotkeys/THkeysDuplicated.h"
#include "shell/hotkeys/THotkeysInfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Damage is logged line by line; the log would slow the search to a crawl.
  static const auto quiet =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
  (void)quiet;
  static QTemporaryDir dir;
  const QString path = dir.filePath("fuzz.Hkey");
  const QString copy = dir.filePath("copy.Hkey");
  ProfileStore::forget(path);
  ProfileStore::forget(copy);
  QFile::remove(copy);
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return 0;
    f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
  }
  THkeyGridRows grid;
  LoadHkeyTable(grid, path);
  if (grid.RowCount() > kMaxHkeyRows) __builtin_trap();
  THotkeysInfo registry;
  registry.LoadInfoFromGrid(grid);
  if (registry.Count() != grid.RowCount()) __builtin_trap();
  registry.RegisterHotkeys();
  for (quint16 key : {quint16(0), quint16(0x4051), quint16(0x70)}) registry.IdOfShortcut(key);
  THkeysDuplicated duplicates(grid, "col_Hkey_int");
  duplicates.Rebuild();
  grid.Sort(0, true);
  RenumberRows(grid);
  SaveHkeyTable(grid, copy);
  THkeyGridRows reloaded;
  LoadHkeyTable(reloaded, copy);
  if (reloaded.RowCount() != grid.RowCount()) __builtin_trap();
  return 0;
}
