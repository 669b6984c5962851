#pragma once

#include "shell/study/IStudyWindow.h"

#include <QString>

class IDockedPane;

// What the main window asks of the dictionary centre and its pane.
// TDictionaryLink implements it and registers it when the program makes its
// study windows; while nothing is registered (a main window made without
// them) the dictionary commands do nothing. Main thread only.
class IDictionaryServices : public IStudyWindow {
 public:
  virtual ~IDictionaryServices() = default;

  virtual void InitDictionaries() = 0;
  // Creates the pane when missing, shows and initialises it, looks up the
  // current subtitle.
  virtual void ShowDictPane() = 0;
  virtual IDockedPane *Pane() = 0;  // null until the pane exists
  // The pane's own window shows.
  virtual bool PaneShowing() = 0;
  // The pane's content shows, in its window or docked.
  virtual bool PaneContentShowing() = 0;
  virtual void LookupSentence(const QString &text) = 0;
  virtual void UpdateToolbarCaptions() = 0;
  virtual void ApplyProgType() = 0;
  virtual void SetStayOnTop(bool on) = 0;
  virtual void ShowArticleProfile() = 0;
  // At the program's close: the pane closes and the centre keeps its settings.
  virtual void ClosePane() = 0;

  // As a study window.
  void LanguageChanged() override { UpdateToolbarCaptions(); }
  void ProgTypeChanged(bool) override { ApplyProgType(); }
  void Closing() override { ClosePane(); }
};
