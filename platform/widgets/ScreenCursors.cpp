/*
 * Holds one program-wide table of cursors by number; registering a number again replaces its
 * cursor.
 */
#include "platform/widgets/ScreenCursors.h"

#include <QHash>

namespace {

QHash<int, QCursor> &CursorTable() {
  // Built on first use, so it is ready whenever the first cursor is registered.
  static QHash<int, QCursor> table;
  return table;
}

}  // namespace

void SetScreenCursor(int number, const QCursor &cursor) { CursorTable().insert(number, cursor); }

bool HasScreenCursor(int number) { return CursorTable().contains(number); }

QCursor ScreenCursor(int number) { return CursorTable().value(number, QCursor(Qt::ArrowCursor)); }
