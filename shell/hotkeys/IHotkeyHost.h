#pragma once

#include <QtGlobal>

// What the hot-key table asks of the main window, which implements it and
// hands it to the registry and the dialog; tests fake it. The UI language and
// the form translation come from the registered IUiLanguage.
class IHotkeyHost {
 public:
  virtual ~IHotkeyHost() = default;
  // A non-negative token for the subtitle editor's main panel while the
  // subtitle editor window exists; -1 while it doesn't.
  virtual qint64 EditorPanelTarget() = 0;
};
