// What a learner feels of the hot keys: a released key reaching its command
// id, and the default table loaded into the registry at start-up.
#include "platform/win/VirtualKeys.h"
#include "shell/hotkeys/HkeyTable.h"
#include "shell/hotkeys/THkeyGridRows.h"
#include "shell/hotkeys/THotkeysInfo.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

THotkeysInfo defaultRegistry() {
  THkeyGridRows grid;
  LoadHkeyTable(grid, SONVERA_DEFAULT_HKEY);
  THotkeysInfo registry;
  registry.LoadInfoFromGrid(grid);
  return registry;
}

// Key event to command id; the keys are the table's last row and a key no row has.
void BM_KeyReleaseToId(benchmark::State &state) {
  const THotkeysInfo registry = defaultRegistry();
  const QKeyCombination keys[] = {
      QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Comma),
      QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Exclam),
      QKeyCombination(Qt::AltModifier, Qt::Key_F10)};
  const quint32 codes[] = {59, 10, 76};
  int i = 0;
  for (auto _ : state) {
    const quint16 shortCut = VirtualKeys::ShortCutOfKey(keys[i], codes[i]);
    benchmark::DoNotOptimize(registry.IdOfShortcut(shortCut));
    i = (i + 1) % 3;
  }
}
BENCHMARK(BM_KeyReleaseToId);

// Start-up: the current table read from its file into the registry.
void BM_LoadDefaultTable(benchmark::State &state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("default.Hkey");
  QFile::copy(SONVERA_DEFAULT_HKEY, path);
  for (auto _ : state) {
    THkeyGridRows grid;
    LoadHkeyTable(grid, path);
    grid.Sort(Hkey::col_Id, true);
    THotkeysInfo registry;
    registry.LoadInfoFromGrid(grid);
    benchmark::DoNotOptimize(registry.Count());
  }
}
BENCHMARK(BM_LoadDefaultTable)->Unit(benchmark::kMillisecond);

}  // namespace
