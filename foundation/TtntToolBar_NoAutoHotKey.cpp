#include "foundation/TtntToolBar_NoAutoHotKey.h"

void TtntToolBar_NoAutoHotKey::SetFlatLook() {
  setStyleSheet(
      "QToolBar { border: none; margin: 0px; padding: 0px; }"
      "QToolButton { border: none; }");
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  setMovable(false);
  adjustSize();
}

#include "moc_TtntToolBar_NoAutoHotKey.cpp"
