/*
 * Hands each message to the one registered presenter and returns its answer, or logs the text and
 * answers at once when none is set.
 */
#include "foundation/QzMessageBox.h"

#include <QDebug>

namespace {
IMessageBoxPresenter *g_presenter = nullptr;
}

IMessageBoxPresenter *SetMessageBoxPresenter(IMessageBoxPresenter *presenter) {
  IMessageBoxPresenter *previous = g_presenter;
  g_presenter = presenter;
  return previous;
}

int QzMessageBox(const QString &text) { return QzMessageBoxEx(text, kMbOk, kDefOk); }

int QzMessageBoxEx(const QString &text, int buttons, int defaultButton) {
  if (g_presenter) return g_presenter->Show(text, buttons, defaultButton);
  qInfo().noquote() << "message:" << text;
  // Only the exact mask kMbOk is a notice: Ok with Cancel (4 + 8 = 12) gives kIdCancel.
  return buttons == kMbOk ? kIdOk : kIdCancel;
}
