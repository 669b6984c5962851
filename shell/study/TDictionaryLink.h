#pragma once

#include "dictionary/panes/IDictionaryHost.h"
#include "shell/study/IDictionaryServices.h"

#include <memory>

class TFmDict_srtCenter;
class IStudyRun;
class IStudyLayout;
class IStudyCommands;
class IStudyControls;
class IStudyFrame;

// The dictionary as the main window keeps it: registered at start-up, its
// centre made on first use and kept for the run; its services for the main
// window and the main window's answers to what the dictionary asks (options,
// media, subtitle, player, caption, screen mode). Main thread only.
class TDictionaryLink : public IDictionaryServices, public IDictionaryHost {
 public:
  TDictionaryLink(IStudyRun &run, IStudyLayout &layout, IStudyCommands &commands,
                  IStudyControls &panel, IStudyFrame &frame);
  ~TDictionaryLink() override;

  // IStudyWindow.
  QList<TStudyCommand> Commands() override;
  void LayoutAsksFor(LayoutMember member) override;
  void MediaOpening() override;
  void MediaClosed() override;
  void MediaPlaced() override;

  // IDictionaryServices.
  void InitDictionaries() override;
  void ShowDictPane() override;
  IDockedPane *Pane() override;
  bool PaneShowing() override;
  void LookupSentence(const QString &text) override;
  void UpdateToolbarCaptions() override;
  void ApplyProgType() override;
  void SetStayOnTop(bool on) override;
  void ShowArticleProfile() override;
  bool PaneContentShowing() override;
  void ClosePane() override;

  QString UserDictPath() override;
  int NoteFontSize() override;
  bool SubtitleLoaded() override;
  QString MainSubtitleFile() override;
  QString SentenceTextAt() override;
  bool MediaOpen() override;
  bool MainTimerRunning() override;
  void PauseByUser() override;
  void ShowStatusCaption(const QString &text) override;
  QString StatusCaption() override;
  bool NormalScreenMode() override;
  bool ShowPaneCaptions() override;
  void SetActiveControl(QWidget *control) override;
  void ShowDictionary() override;

  TFmDict_srtCenter *Centre() const { return m_centre.get(); }

 private:
  TFmDict_srtCenter &EnsureCentre();
  // Shows the pane (made on first use); `fromLayout`: the layout asked for it.
  void Show(bool fromLayout);

  IStudyRun &m_run;
  IStudyLayout &m_layout;
  IStudyCommands &m_commands;
  IStudyControls &m_panel;
  IStudyFrame &m_frame;
  std::unique_ptr<TFmDict_srtCenter> m_centre;
};
