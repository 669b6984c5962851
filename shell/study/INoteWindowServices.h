#pragma once

#include "platform/panels/IDockedPane.h"
#include "shell/layout/LayoutRules.h"
#include "shell/study/IStudyWindow.h"
#include "tools/doccomp/IDocCompareHost.h"

#include <QString>
#include <QWidget>
#include <QtGlobal>

class IDockedPane;
class QAction;
class QObject;
class QWidget;
class RichDocument;

// What the main window asks of the note window (its note and dictation panes,
// their managers and the spell checker). TNoteWindowLink implements it and
// registers it when the program makes its study windows; while nothing is
// registered (a main window made without them) the main window skips these
// steps. Main thread only; times in ms.
class INoteWindowServices : public IStudyWindow {
 public:
  virtual ~INoteWindowServices() = default;

  virtual IDockedPane *Pane() = 0;
  // The note window finishes its set-up after all forms exist.
  virtual void AfterAllFormsCreated() = 0;
  virtual void SetupSpellChecker() = 0;
  // A layout, caption or mode change.
  virtual void ApplyLayout() = 0;
  virtual void ShowCaptionBar() = 0;
  virtual void ApplyProgType(bool changed) = 0;
  virtual void SetToolBarVisible(bool on) = 0;  // CoolBar1
  // While a note operation runs the main timer skips its work.
  bool Busy() override = 0;

  // Subtitles and media.
  virtual void UpdateSubtNames() = 0;
  virtual void LoadNoteForMedia(bool flag) = 0;
  virtual void SaveNoteIfModified() = 0;
  // A failed open: both panes empty (a note with unsaved edits stays).
  virtual void ClearPanes() = 0;
  // Closing: writes the window's settings and saves a modified note; false
  // when that save failed (the program then stays open with the note).
  bool QueryClose() override = 0;
  virtual void SwitchNote(const QString &caption) = 0;
  // kind 0-3, -1 the kind of the window's insert button; t kAtPlayer is the
  // player's position.
  static constexpr qint32 kAtPlayer = -30;
  virtual void InsertNoteAtTime(int kind, qint32 t) = 0;
  virtual void FocusEditorIfDocked() = 0;
  // The dictation pane takes the keys when it shows and can take them.
  virtual void FocusDictation() = 0;
  virtual void SyncHighlight(qint32 t) = 0;
  // Following playback in both panes; the note's skip blocks and command
  // marks: the block at t (its index + 1, 0 when none) with its end, a
  // command mark between a and b, a skip to the end of a block.
  virtual void SyncNotes(qint32 t) = 0;
  virtual int BlockAtTime(qint32 t, qint32 &endMs) = 0;
  virtual bool HasCommandBetween(qint32 a, qint32 b) = 0;
  virtual void SkipTo(qint32 ms) = 0;
  // The note pane's time link at or before ms (its time; -1 none).
  virtual qint32 NoteLinkAtOrBefore(qint32 ms) = 0;
  // The note pane's marked block becomes `text`.
  virtual void SetMarkedBlockText(const QString &text) = 0;
  // `text` goes to the start of the note pane, which takes the keys when it shows.
  virtual void InsertAtNoteStart(const RichDocument &text) = 0;

  // The dictation pane's manager.
  virtual void SaveDictation() = 0;
  virtual void SaveDictationAs() = 0;
  virtual void ExportDictationTimeMarks() = 0;
  virtual int LinkCount() = 0;
  virtual int CurLinkIndex() = 0;
  virtual void GotoNextLink(bool play) = 0;
  virtual void GotoPrevLink(bool play) = 0;
  virtual void GotoCurLink() = 0;
  virtual void SyncToMediaPos() = 0;
  virtual void ReformatAllTags() = 0;
  virtual QString MarkedBlockText() = 0;
  // The dictation pane's font, background and tag style, as the compare window shows them.
  virtual TDocCompareLook DictationLook() = 0;

  // Spelling: check a control, attach or detach live checking of the panes
  // (and of the editor's text box), the settings dialog.
  virtual void SpellCheck(QWidget *control) = 0;
  virtual void SetLiveSpelling(bool on) = 0;
  virtual void ShowSpellSettings() = 0;

  // Hot keys: the note window's action with this name (null when none); its
  // teacher-mark handler run with the named action as sender.
  virtual QAction *NoteAction(const char *name) = 0;
  virtual void RunTeacherMark(const char *senderName) = 0;
  // Shows the note window topmost in full screen and docks its content back.
  virtual void ShowInFullScreen() = 0;
  // Leaving full screen: content shown in the note window goes back where it
  // was docked, and the window hides.
  virtual void DockBack() = 0;

  // As a study window: the note pane is the layout's note member, the
  // hot keys that insert notes and run teacher marks are its own.
  QAction *OwnAction(const char *name) override { return NoteAction(name); }
  bool PanesShowing() {
    IDockedPane *pane = Pane();
    return pane && pane->ContentPanel() && pane->ContentPanel()->isVisible();
  }
  IDockedPane *LayoutPane(LayoutMember member) override {
    return member == LayoutMember::Note ? Pane() : nullptr;
  }
  QList<TStudyHotkey> Hotkeys() override {
    using H = TStudyHotkey;
    QList<H> keys = {{153, H::OwnAction, "ActEditWordWrap"},
                     {154, H::OwnAction, "ActToolsInsertallTimetags"},
                     {155, H::OwnAction, "actRefresh"},
                     {164, H::OwnAction, "ActFileNoteSave"},
                     {492, H::OwnAction, "ActEditSynchronize_LrcRtf"},
                     {841, H::OwnAction, "ActTherOpenControlMode"},
                     {842, H::OwnAction, "ActTherShowInfomation"},
                     H::MakeStep(491, [this] { InsertNoteAtTime(0, kAtPlayer); })};
    for (int kind = 0; kind < 4; ++kind)
      keys.append(
          H::MakeStep(qint16(131 + kind), [this, kind] { InsertNoteAtTime(kind, kAtPlayer); }));
    static constexpr const char *kTeacherMarks[] = {
        "ActTherskipoff", "ActTherSkipon", "ActTherSkipStop", "ActTherpause", "ActTherAutopause"};
    for (int mark = 0; mark < 5; ++mark)
      keys.append(
          H::MakeStep(qint16(843 + mark), [this, mark] { RunTeacherMark(kTeacherMarks[mark]); }));
    return keys;
  }
  void FormsCreated() override { AfterAllFormsCreated(); }
  void SaveWork() override { SaveNoteIfModified(); }
  void MediaClosed() override { ClearPanes(); }
  // Both panes follow playback while they show.
  void TimeTagsAt(qint32 t) override {
    if (PanesShowing()) SyncHighlight(t);
  }
  void PositionFollowed(qint32 t, std::optional<int>) override {
    if (PanesShowing()) SyncNotes(t);
  }
  void LanguageChanged() override { SetupSpellChecker(); }
  void ProgTypeChanged(bool changed) override { ApplyProgType(changed); }
  void LayoutChanged() override { ApplyLayout(); }
  void RemoteModeChanged() override { FocusEditorIfDocked(); }
  void MediaOpened() override {
    LoadNoteForMedia(true);
    UpdateSubtNames();
  }
  void NoteFileChosen(const QString &path) override { SwitchNote(path); }
};
