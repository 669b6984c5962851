/*
 * Replaces what a note pane talks to, so that a real manager and its editor run without a note
 * window or a media player. NoteWorld holds the fakes together, and its Make builds a manager on
 * the fake host, which gives the manager's editor a scripted view. Tests steer the fakes through
 * plain fields and read selected calls back from string lists. The player and the clock install
 * themselves globally for as long as they live, so they have to exist before a pane asks for them.
 */
#pragma once

#include "notes/INotePlayer.h"
#include "notes/INoteWindowHost.h"
#include "notes/TRhNoteMgr.h"
#include "platform/richedit/IRichView.h"
#include "subtitle_views/panes/IRxScrollView.h"
#include "subtitles/LinkNoteTestSupport.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TRxLinkNoting.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "support/FakeUpwardServices.h"
#include "support/ScriptedMessageBox.h"

#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

// The player as the panes see it: records every call.
struct FakeNotePlayer : INotePlayer {
  // Installs itself as the global player and keeps the one it replaced. The destructor puts that
  // one back, so nested fakes must go in reverse order of their creation.
  FakeNotePlayer() : previous(SetNotePlayer(this)) {}
  ~FakeNotePlayer() override { SetNotePlayer(previous); }
  // A copy's destructor would put the old player back while the first fake is still in use.
  FakeNotePlayer(const FakeNotePlayer &) = delete;
  FakeNotePlayer &operator=(const FakeNotePlayer &) = delete;
  // The queries answer from the fields and leave no entry in calls; the three commands do.
  qint32 GetPosition() override { return position; }
  qint64 GetDuration() override { return duration; }
  void GotoTime(qint32 ms) override { calls << "goto " + QString::number(ms); }
  void PauseByUser() override { calls << "pause"; }
  void ResumeWithRewind() override { calls << "resume"; }
  bool IsPlaying() override { return playing; }

  INotePlayer *previous;
  qint32 position = 0;
  qint64 duration = 0;
  bool playing = true;
  QStringList calls;
};

// The pane's widget: its flags, and a geometry in which the character under
// a client point is the point's x.
struct FakePaneView : IRxScrollView, IRichView {
  void SaveScrollPos() override { calls << "save"; }
  void RestoreScrollPos() override { calls << "restore"; }
  void SetRedraw(bool) override {}
  void Invalidate() override {}
  bool UserScrolling() const override { return userScrolling; }
  bool Loading() const override { return loading; }
  // Logs each call, even one that doesn't change the flag, so a test can check the order of
  // loading against saving and restoring the scroll position.
  void SetLoading(bool on) override {
    loading = on;
    calls << (on ? "loading" : "loaded");
  }
  QPoint posFromChar(int pos) const override { return {pos, 0}; }
  // The y coordinate is ignored: the point (7, 40) means character 7, the same as (7, 0).
  int charFromPos(const QPoint &point) const override { return point.x(); }
  void scrollCaretIntoView() override {}
  int scrollPos() const override { return 0; }
  void setScrollPos(int) override {}
  void setHideSelection(bool) override {}
  void setSelectionBar(bool) override {}
  void setReadOnly(bool) override {}
  void setWordWrap(bool) override {}

  bool userScrolling = false;
  bool loading = false;
  QStringList calls;
};

// The note window around the panes.
struct FakeNoteHost : INoteWindowHost {
  IRxScrollView *SetupEditor(TRhNoteMgr &manager) override;
  bool InsertBusy() override { return insertBusy; }
  void SetInsertBusy(bool on) override { insertBusy = on; }
  bool LayoutBusy() override { return layoutBusy; }
  bool SubtitleLoading() override { return subtitleLoading; }
  bool WaveDragging() override { return waveDragging; }
  TNoteSubtSnapshot SubtSnapshot() override { return snapshot; }
  // Goes out by reference, unlike the snapshot, so what a pane writes here stays in the host until
  // a test clears it.
  QStringList &AuxTextCache() override { return auxCache; }
  // Only logged: the snapshot stays exactly as the test set it.
  void RefreshSubtSnapshot() override { calls << "snapshot"; }
  QString TagIndent() override { return " "; }
  QString SecondLineIndent() override { return "  "; }
  bool ActionChecked(const char *name) override { return checked.contains(name); }
  void SetActionChecked(const char *name, bool on) override {
    if (on)
      checked.insert(name);
    else
      checked.remove(name);
  }
  void ApplySynchronize() override {}
  void ApplyOpenControlMode() override {}
  void PopupMenu(TNotePopup menu, const QPoint &) override {
    calls << QString("menu %1").arg(int(menu));
  }
  void ActivatePane(TRhNoteMgr &) override { calls << "activate"; }
  void ShowFontState(const TNoteFontState &) override {}
  void ShowEditState(TRhNoteMgr &, const TNoteEditState &) override {}
  void DictationChanged(TRhNoteMgr &) override { calls << "dictation changed"; }
  void SetDictationSaveEnabled(bool on) override { dictationSave = on; }
  TMFOptsHandle_base *Project() override { return &project; }
  quint16 CodePageOption() override { return 0; }

  FakePaneView view;
  bool insertBusy = false, layoutBusy = false, subtitleLoading = false, waveDragging = false;
  bool dictationSave = false;
  TNoteSubtSnapshot snapshot;
  QStringList auxCache;
  // Both subtitle texts are included from the start, so a test removes a name to leave one out.
  // ActEditSynchronize is not in the set, so a test that needs it must insert it.
  QSet<QByteArray> checked{"ActIncludeEng", "ActIncludeChi", "ActEditWordWrap"};
  QStringList calls;
  TMFOptsHandle_base project;
};

// Plain text into the editor; "\n" stands for a line break.
inline void SetNoteText(TTntCustomRichEdit_Rx &edit, const QString &text) {
  edit.clear();
  edit.replaceSelection(QString(text).replace(u'\n', u'\r'));
  // The caret goes to the start, so an insertion at the caret lands before the text.
  edit.setSelection(0, 0);
  // Filling the pane must not count as an edit, so that a set flag later means a change made by
  // the code under test.
  edit.setModified(false);
}

// Reverses the line break conversion of SetNoteText, so expected texts can be written with "\n".
inline QString NoteText(const TTntCustomRichEdit_Rx &edit) {
  return QString(edit.text()).replace(u'\r', u'\n');
}

// The colour is read through the selection, so this selects the one character at pos and then puts
// the old selection back.
inline TColor NoteColorAt(TTntCustomRichEdit_Rx &edit, int pos) {
  const int start = edit.selStart(), end = edit.selEnd();
  edit.setSelection(pos, pos + 1);
  const TColor color = edit.SelAttributes().GetColor();
  edit.setSelection(start, end);
  return color;
}

inline IRxScrollView *FakeNoteHost::SetupEditor(TRhNoteMgr &manager) {
  // Each manager set up on this host gets the same view, so two panes on one host share its flags
  // and its call log. The editor gets a plain pointer, so the host must outlive it.
  manager.Editor()->setView(&view);
  return &view;
}

// The highlight throttle's clock: a whole second passes between two reads
// unless a test holds it.
struct FakeTicks {
  FakeTicks() {
    // The step is added before the value is returned: the first read gives 1001000, the second
    // 1002000. A test holds the clock by setting step to 0. The lambda captures this, which is why
    // the destructor removes it and copying is forbidden.
    TRhNoteMgr::SetTickSource([this] { return now += step; });
  }
  ~FakeTicks() { TRhNoteMgr::SetTickSource({}); }
  FakeTicks(const FakeTicks &) = delete;
  FakeTicks &operator=(const FakeTicks &) = delete;
  qint64 now = 1000000;
  qint64 step = 1000;
};

// A pane's world: the window, the player, the clock, the open media and the
// message box; `Make` gives a set-up manager with an empty pane.
struct NoteWorld {
  // The manager keeps working with the host of this world, so it must be destroyed before the
  // world is.
  template <typename Manager>
  std::unique_ptr<Manager> Make() {
    auto manager = std::make_unique<Manager>(&host);
    manager->Init();
    manager->LoadFile(QString());
    return manager;
  }
  // Puts `text` into the pane as if it had been loaded.
  static void Fill(TRhNoteMgr &manager, const QString &text) {
    SetNoteText(*manager.Editor(), text);
    // Marks made for the previous text would otherwise be counted along with those of the new one.
    manager.Highlighter().ClearMarks();
  }

  ScopedLinkNoteOptions options;
  QTemporaryDir dir;
  // Members go in reverse order, so the clock and the player are uninstalled before the host
  // disappears.
  FakeNoteHost host;
  FakeNotePlayer player;
  FakeTicks ticks;
  FakeCurrentMedia media;
  ScriptedMessageBox messages;
};
