/*
 * Declares an adapter that puts one note window behind four interfaces, so that each kind of
 * caller sees just the calls it needs. Traffic runs both ways: INoteWindowServices, ISubtNoteView
 * and IOptionsNoteWindow carry requests in to the window, while INoteMainWindow carries the
 * window's own questions out to the main window. The four references taken by the constructor give
 * access to the rest of the program, and one owning pointer holds the window that all the
 * interfaces share.
 */
#pragma once

#include "notes/INoteMainWindow.h"
#include "shell/options/IOptionsNoteWindow.h"
#include "shell/study/INoteWindowServices.h"
#include "shell/subtitle_manager/ISubtNoteView.h"

#include <QMetaObject>

#include <memory>

// A forward declaration is enough here because the class holds just a pointer to the window. Code
// that calls into the result of Window() has to include the window's own header.
class TFmNote;
class IStudyRun;
class IStudyCommands;
class IStudyControls;
class IStudyFrame;

// The note window as the main window keeps it: made at its start-up step,
// registered as the note services for the run, and answering what the note
// window asks of the main window. Main thread only.
class TNoteWindowLink : public INoteWindowServices,
                        public INoteMainWindow,
                        public ISubtNoteView,
                        public IOptionsNoteWindow {
 public:
  TNoteWindowLink(IStudyRun &run, IStudyCommands &commands, IStudyControls &panel,
                  IStudyFrame &frame);
  // The body has to stand where TFmNote is a complete type, since unique_ptr can't delete a type
  // that is only declared.
  ~TNoteWindowLink() override;

  // Dereferences the pointer without a test, so m_note must hold a window when this is called. The
  // link keeps ownership; callers must not delete the result or keep it past the link's life.
  TFmNote &Window() { return *m_note; }
  // The note window's command table for the main window, on any note services.
  static QList<TStudyCommand> CommandsOf(IStudyRun &run, IStudyCommands &commands,
                                         INoteWindowServices &note);

  // IStudyWindow.
  QList<TStudyCommand> Commands() override;
  void MediaResumed() override;

  // INoteWindowServices.
  IDockedPane *Pane() override;
  void AfterAllFormsCreated() override;
  void SetupSpellChecker() override;
  void ApplyLayout() override;
  void ShowCaptionBar() override;
  void ApplyProgType(bool changed) override;
  void SetToolBarVisible(bool on) override;
  bool Busy() override;
  void UpdateSubtNames() override;
  void LoadNoteForMedia(bool flag) override;
  void SaveNoteIfModified() override;
  bool QueryClose() override;
  void SaveUnattended() override;
  void ClearPanes() override;
  void SwitchNote(const QString &path) override;
  void InsertNoteAtTime(int kind, qint32 t) override;
  void FocusEditorIfDocked() override;
  void FocusDictation() override;
  void SyncHighlight(qint32 t) override;
  void SyncNotes(qint32 t) override;
  // Gives two results: the return value, and a time written through `endMs`, so the caller has to
  // pass a variable of its own.
  int BlockAtTime(qint32 t, qint32 &endMs) override;
  bool HasCommandBetween(qint32 a, qint32 b) override;
  void SkipTo(qint32 ms) override;
  qint32 NoteLinkAtOrBefore(qint32 ms) override;
  void SetMarkedBlockText(const QString &text) override;
  void InsertAtNoteStart(const RichDocument &text) override;
  void SaveDictation() override;
  void SaveDictationAs() override;
  void ExportDictationTimeMarks() override;
  int LinkCount() override;
  int CurLinkIndex() override;
  void GotoNextLink(bool play) override;
  void GotoPrevLink(bool play) override;
  void GotoCurLink() override;
  void SyncToMediaPos() override;
  void ReformatAllTags() override;
  QString MarkedBlockText() override;
  TDocCompareLook DictationLook() override;
  void SpellCheck(QWidget *control) override;
  void SetLiveSpelling(bool on) override;
  void ShowSpellSettings() override;
  QAction *NoteAction(const char *name) override;
  void RunTeacherMark(const char *senderName) override;
  void ShowInFullScreen() override;
  void DockBack() override;

  // INoteMainWindow.
  bool SubtitleLoading() override;
  // A fixed answer: whatever the state of the program, the note window hears that no wave drag is
  // under way.
  bool WaveDragging() override { return false; }
  TMFOptsHandle_base *Project() override;
  quint16 CodePageOption() override;
  void DictationChanged() override;
  void SetDictationSaveEnabled(bool on) override;
  bool PaneCaptionsShown() override;
  QAction *MainAction(const char *name) override;
  void NotePopupShowing(QMenu *popup) override;
  void ShowNoteFontOptions() override;
  void ApplyDictationStyleFonts() override;

  // ISubtNoteView: the subtitle manager's view of the dictation pane.
  bool IsDictationManager(const QObject *source) override;
  void UpdateReadOnly() override;
  void SetTagTime(int tag, qint32 ms) override;
  void LoadDictation(const QString &fileName) override;
  TRxLrcLinkNoting *DictationEngine() override;
  TTntCustomRichEdit_Rx *DictationEditor() override;

  // IOptionsNoteWindow: the options window's fonts, colours and indents.
  bool NoteWindowShowing() override;
  void SetNoteFont(const TFontSpec &font) override;
  void SetNoteTagFont(const TFontSpec &font) override;
  bool DictationParagraphMode() override;
  void SetDictationFont(const TFontSpec &font) override;
  void SetDictationTagFont(bool paragraph, const TFontSpec &font) override;
  void SetNoteBackground(quint32 color) override;
  void SetNoteIndents(int tagSpacing, int secondLineIndent) override;
  void RedrawTeacherMarks() override;
  void SetCodePage(int codePage) override;

 private:
  // The insert kind of a sentence's note at the cursor.
  static constexpr int kNoteAtCursor = 1;

  // These four are references, so they can't be null or be pointed elsewhere later, and the
  // objects behind them must outlive the link.
  IStudyRun &m_run;
  IStudyCommands &m_commands;
  IStudyControls &m_panel;
  IStudyFrame &m_frame;
  std::unique_ptr<TFmNote> m_note;
  // Keeps the handle needed to cut this connection by hand. Destroying a QMetaObject::Connection
  // doesn't disconnect anything by itself.
  QMetaObject::Connection m_noteHere;
};
