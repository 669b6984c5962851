#pragma once

#include <QList>

// The main window's menus and its action list, as data: one row per action,
// submenu, plain menu item or separator, in menu order. The window builds its
// QActions and menus from these rows (objectName = name; the language files
// translate by that name); tests read them headless.

enum class TMainRowKind : quint8 {
  Action,     // an action of the action list, shown in its menu
  Hidden,     // an action of the list that no menu shows (hot keys, other windows)
  Submenu,    // a submenu; its name is also an action (the base action of the group)
  Item,       // a menu item with its own click handler, no action
  Separator,  // a menu separator, named as the form names it (or unnamed)
};

enum TMainRowFlag : quint8 {
  kRowCheckable = 1,
  kRowChecked = 2,    // checked at creation
  kRowInvisible = 4,  // created hidden
};

struct TMainActionRow {
  TMainRowKind kind;
  const char *name;
  const char *parent;   // the top menu action or submenu that shows it; "" for none
  const char *caption;  // the English design text; the language files replace it
  quint8 flags = 0;
  const char *group = "";  // exclusive radio group, by name
  int tag = 0;
  const char *category = "";  // "Layout", "TopBase"...
};

// Every row, in menu order; top menus first, as the menu tool bar shows them.
const QList<TMainActionRow> &MainActionRows();
// The rows that the menu tool bar shows (category "TopBase" with a menu), in order.
QList<const TMainActionRow *> TopMenuRows();
