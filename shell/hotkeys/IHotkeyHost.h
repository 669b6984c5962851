#pragma once

#include <QtGlobal>

class QWidget;

// What the hot-key table asks of the main window, which implements it and
// hands it to the registry and the dialog; tests fake it.
class IHotkeyHost {
 public:
  virtual ~IHotkeyHost() = default;
  // A non-negative token for the subtitle editor's main panel while the
  // subtitle editor window exists; -1 while it doesn't.
  virtual qint64 EditorPanelTarget() = 0;
  // The UI language: 0 English, 1 Simplified Chinese, 2 Traditional Chinese.
  virtual int UiLanguage() = 0;
  // Applies the UI language to a newly created form.
  virtual void TranslateForm(QWidget *form) = 0;
};
