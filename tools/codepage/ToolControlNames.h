#pragma once

#include <QObject>
#include <QString>

#include <initializer_list>
#include <utility>

// Gives the tool windows' controls their names: the language files address a control's
// texts by its name.
inline void NameControls(std::initializer_list<std::pair<QObject *, const char *>> controls) {
  for (const auto &[control, name] : controls) control->setObjectName(QLatin1String(name));
}
