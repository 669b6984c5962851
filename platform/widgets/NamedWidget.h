#pragma once

#include <QString>
#include <QWidget>

// Forms find their controls and store their settings by object name, so every
// control is created with one.
template <typename T>
T *MakeNamed(QWidget *parent, const char *name) {
  auto *widget = new T(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

template <typename T>
T *MakeNamed(QWidget *parent, const char *name, const QString &text) {
  T *widget = MakeNamed<T>(parent, name);
  widget->setText(text);
  return widget;
}
