/*
 * Gives a QToolBar a borderless, unmovable look through style sheets. The menu variant repeats the
 * shared rules, because setStyleSheet replaces the whole sheet that SetFlatLook has just set.
 */
#include "foundation/TtntToolBar_NoAutoHotKey.h"

namespace {

constexpr char kFlatLook[] =
    "QToolBar { border: none; margin: 0px; padding: 0px; }"
    "QToolButton { border: none; }";

}  // namespace

void TtntToolBar_NoAutoHotKey::SetFlatMenuLook() {
  SetFlatLook();
  setStyleSheet(QString::fromLatin1(kFlatLook) +
                QStringLiteral("QToolButton::menu-indicator { image: none; }"));
}

void TtntToolBar_NoAutoHotKey::SetFlatLook() {
  setStyleSheet(QString::fromLatin1(kFlatLook));
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  setMovable(false);
  adjustSize();
}

#include "moc_TtntToolBar_NoAutoHotKey.cpp"
