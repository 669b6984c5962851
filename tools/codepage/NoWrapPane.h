#pragma once

#include <QPlainTextEdit>
#include <QWidget>

// The tool windows' text panes: a subtitle row a line, unwrapped, so rows stay as in the file.
inline QPlainTextEdit *NoWrapPane(QWidget *parent) {
  auto *pane = new QPlainTextEdit(parent);
  pane->setLineWrapMode(QPlainTextEdit::NoWrap);
  return pane;
}
