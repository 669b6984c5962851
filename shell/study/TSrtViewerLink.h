#pragma once

#include "shell/options/IOptionsViewerWindow.h"
#include "shell/study/ISubtitleViewerServices.h"
#include "subtitle_views/viewer/ISrtViewerHost.h"
#include "subtitle_views/viewer/ISrtViewerNoteLinks.h"

#include <memory>

class TFmSrtViewer;
class IStudyRun;
class IStudyLayout;
class IStudyCommands;
class IStudyControls;
class IStudyFrame;

// The bilingual subtitle viewer as the main window keeps it: registered as
// the viewer services at start-up, its window made on first use; answers
// what the viewer asks of the main window. The subtitle manager and the
// options window reach it through the main window, which finds it among the
// registered study windows. The note filter reads the note window's note
// pane. Main thread only.
class TSrtViewerLink : public ISubtitleViewerServices,
                       public ISrtViewerHost,
                       public ISrtViewerNoteLinks,
                       public IOptionsViewerWindow {
 public:
  TSrtViewerLink(IStudyRun &run, IStudyLayout &layout, IStudyCommands &commands,
                 IStudyControls &panel, IStudyFrame &frame);
  ~TSrtViewerLink() override;

  TFmSrtViewer *Window() const { return m_form.get(); }

  // IStudyWindow.
  QList<TStudyCommand> Commands() override;
  void LayoutAsksFor(LayoutMember member) override;
  void SentenceStarted(qint32 t, const TSentenceCursor &sentence, bool subtitleLoaded) override;

  // ISubtitleViewerServices.
  bool Exists() override { return m_form != nullptr; }
  void Create() override;
  void ShowStep() override;
  IDockedPane *Pane() override;
  void StopFollowing() override;
  void ClearAndHide() override;
  void LoadForMedia() override;
  void ClearText() override;
  bool ContentVisible() override;
  void SyncTo(qint32 t) override;
  void HighlightTag(qint32 t) override;
  void SubtitlesSwitched() override;
  IOptionsViewerWindow *Look() override;
  void TakeUiLanguage() override;

  // ISrtViewerHost.
  const TSrtHandle_base *MainSubtitle() override;
  const TSrtHandle_base *AuxSubtitle() override;
  void GotoTime(qint32 ms) override;
  void PauseByUser() override;
  void ResumeWithRewind() override;
  qint32 PlayerPosition() override;
  bool PaneCaptionsShown() override;
  bool MainMaximisedOrFullScreen() override;
  void SetMainCaption(const QString &text) override;
  void ShowViewerFontOptions() override;
  void ToggleViewer() override;
  ISrtViewerNoteLinks *NoteLinks() override { return this; }
  void ApplyLanguage(QWidget *form) override;
  TFontSpec TextFont() override;
  TFontSpec TagFont() override;

  // ISrtViewerNoteLinks.
  qint32 NoteLinkAtOrBefore(qint32 ms) override;

  // IOptionsViewerWindow.
  void SetViewerFonts(const TFontSpec &text, const TFontSpec &timeTag) override;
  void SetViewerBackground(quint32 color) override;
  void SetViewerIndents(int tagSpacing, int secondLineIndent) override;

 private:
  // Shows the window (made on first use); `fromLayout`: the layout asked for it.
  void Show(bool fromLayout);

  IStudyRun &m_run;
  IStudyLayout &m_layout;
  IStudyCommands &m_commands;
  IStudyControls &m_panel;
  IStudyFrame &m_frame;
  std::unique_ptr<TFmSrtViewer> m_form;
  bool m_marked = false;
};
