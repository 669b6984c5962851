// Reads arbitrary bytes as a language file: translates a form with each kind
// of control the language files name, and loads the shared constant texts.
#include "foundation/ConstStrings.h"
#include "foundation/TQzLang.h"
#include "platform/win/ProfileStore.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

template <typename T>
T *named(QWidget *parent, const char *name) {
  auto *widget = new T(parent);
  widget->setObjectName(name);
  return widget;
}

// A form whose section is "FmFuzz", with one control of each translated kind.
void buildForm(QWidget &form) {
  form.setObjectName("FmFuzz");
  named<QLabel>(&form, "Lb1");
  named<QPushButton>(&form, "btn1");
  named<QComboBox>(&form, "cbo1")->addItems({"one", "two"});
  auto *tree = named<QTreeWidget>(&form, "tv1");
  new QTreeWidgetItem(tree, {"root"});
  named<QTableWidget>(&form, "tb1")->setColumnCount(2);
  named<QGroupBox>(&form, "gb1");
  auto *pages = named<QTabWidget>(&form, "pg1");
  pages->addTab(named<QWidget>(pages, "ts1"), "page");
  auto *menu = named<QMenu>(&form, "mnu1");
  auto *action = new QAction("act", &form);
  action->setObjectName("act1");
  menu->addAction(action);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  StartOffscreenApplication<QApplication>(argc, argv);
  TQzLangNameLists::Shared().Combo = QStringList{"FmFuzz_cbo1"};
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ProfileStore::forget(FuzzPath("input.lang"));
  const QString file = WriteFuzzFile("input.lang", data, size);
  QWidget form;
  buildForm(form);
  for (int charset : {1, 134, 136}) TranslateForm(&form, file, charset, {"[-act1-]"}, {"Ctrl+P"});
  LoadSaveConstStrings(false, file);
  return 0;
}
