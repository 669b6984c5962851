#pragma once

#include <QString>
#include <QWidget>

// A control created with its object name, which the language files translate it by.
template <class T>
T *named(const char *name, QWidget *parent) {
  auto *w = new T(parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

template <class T>
T *named(const char *name, const QString &text, QWidget *parent) {
  auto *w = new T(text, parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}
