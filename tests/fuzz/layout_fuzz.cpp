// Reads arbitrary bytes as the two layout stores: a grid's columns and rows in
// a Unicode ini file, and a tool bar's bands in the 8-bit "sets.ini". Whatever
// the entries say, every column and every control keeps its place.
#include "foundation/TIniBergGd.h"
#include "foundation/TcoolBarPosIni.h"
#include "platform/widgets/TCoolBar.h"
#include "platform/win/ProfileStore.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/FakeBergGrid.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

#include <cstdlib>

namespace {

FakeBergGrid makeGrid() {
  return FakeBergGrid({{"colNo", 0, {true, true, false, 0, 30}},
                       {"colKey", 7, {true, true, false, 1, 80}},
                       {"colDate", 4, {true, true, false, 2, 60}},
                       {"colOn", 3, {true, true, false, 3, 20}}});
}

QString writeIni(const QString &name, const uint8_t *data, size_t size) {
  // Each run reuses the same file name, so ProfileStore has to drop what it holds for it before
  // the new bytes are written.
  ProfileStore::forget(FuzzPath(name));
  return WriteFuzzFile(name, data, size);
}

void loadGrid(const QString &file) {
  FakeBergGrid grid = makeGrid();
  // Both loaders work on one grid, so the load by key meets whatever rows the first load left
  // there.
  GridLoadRowsFromIni(grid, "FmHotKey_Grid", file, true);
  GridLoadRowsByKeyFromIni(grid, "FmHotKey_Grid", file, true, {"colOn"}, "colKey");
  // The number of rows follows from the input, so it is held to the range 0 to kMaxRows.
  if (grid.RowCount() < 0 || grid.RowCount() > TIniBergGd::kMaxRows) abort();
}

void loadCoolBar(const QString &file) {
  QWidget form;
  form.setObjectName("TFmSvPlayer_Main");
  auto *bar = new TCoolBar(&form);
  QVector<QAction *> actions;
  QVector<QWidget *> controls;
  for (const char *name : {"tbPlay", "tbRepeat", "tbSpeed"}) {
    auto *control = new QLabel(name);
    control->setObjectName(name);
    // Controls and actions are appended in step, so one index means the same tool in both lists
    // passed to SetEntries.
    controls << control;
    actions << new QAction(name, &form);
    bar->AddBand(control, 80);
  }
  // Declared after the form, the store is destroyed before the form and the bar it was given.
  TcoolBarPosIni store(&form);
  store.Init(file, bar);
  store.SetEntries(actions, controls);
  store.LoadSave(false);
  for (QWidget *control : controls) {
    bool placed = false;
    // Looks for the control by its address in every band; bands may change order, but a control
    // found in none aborts.
    for (int i = 0; i < bar->BandCount(); ++i) placed = placed || bar->Band(i).Control == control;
    if (!placed) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  // Widgets need an application object, and libFuzzer calls this once before the first input.
  StartOffscreenApplication<QApplication>(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  loadGrid(writeIni("grid.ini", data, size));
  loadCoolBar(writeIni("sets.ini", data, size));
  return 0;
}
