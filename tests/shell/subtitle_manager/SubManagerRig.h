/*
 * Fakes for everything the subtitle manager talks to, and the rig that owns them together with a
 * real manager and pool. Calls from the manager end up as entries in the shared CallLog or as
 * plain fields, while answers come from fields a test sets beforehand. Objects that the manager
 * only recognises by identity are bare QObjects, compared by address.
 */
#pragma once

#include "foundation/ConfirmSaveW.h"
#include "shell/subtitle_manager/IGraphicSubtExtractor.h"
#include "shell/subtitle_manager/ISubManagerHost.h"
#include "shell/subtitle_manager/ISubtDialogs.h"
#include "shell/subtitle_manager/ISubtEditorView.h"
#include "shell/subtitle_manager/ISubtNoteView.h"
#include "shell/subtitle_manager/ISubtPlayer.h"
#include "shell/subtitle_manager/ISubtUndoView.h"
#include "shell/subtitle_manager/ISubtWaveView.h"
#include "shell/subtitle_manager/IWaveformGenerator.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TRxLrcLinkNoting.h"
#include "subtitles/TSubtitleRichText.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "subtitles/TsrtH_Pool.h"
#include "support/FakeUpwardServices.h"
#include "support/ScriptedMessageBox.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Every fake view writes what it was asked to do into one shared log, so a
// test reads the order of the refreshes across views.
struct CallLog {
  QStringList calls;
  void add(const QString &call) { calls.append(call); }
  // Entries such as "undo.Before(1,0,2)" hold commas themselves, so compare the joined text as a
  // whole and do not split it again.
  QString joined() const { return calls.join(','); }
};

// Only the three refresh calls go to the shared log. The other calls keep their last value, a list
// or a count, so their order against the views is not recorded.
struct FakeHost : ISubManagerHost {
  explicit FakeHost(CallLog &log) : log(log) {}
  // Keeps each switch in order, so a test can see that a hold was released again and not just the
  // final state.
  void SetTimerHold(bool on) override { holds.append(on); }
  // Answers true for the next `inTickPolls` calls, then false: 2 gives true, true, false. Testing
  // for > 0 first stops the count at 0.
  bool MainTimerInTick() override { return inTickPolls > 0 && inTickPolls--; }
  TMediaFileOptions StudyRecord() override { return record; }
  quint8 CurrentProgType() override { return progType; }
  // Fixed, so a test that gets 936 from the global code page function knows the answer came
  // through this host.
  quint16 CodePageChoice() override { return 936; }
  QObject *SubtitleSaveDialog() override { return &saveDialog; }
  void ApplySubtControls(const TSubtControlStates &s) override { controls = s; }
  void ApplyHideButtons(const TSubtHideButtons &b) override { hideButtons = b; }
  void EnableSwapMainAux1(bool on) override { swapEnabled = on; }
  void EnableGraphicSubtImport(bool on) override { idxImportEnabled = on; }
  void RebindSubtitleBar() override { log.add("bar.Rebind"); }
  void RefreshAuxAlignment() override { log.add("aux.Refresh"); }
  void StartReopenMedia() override { ++reopens; }
  void RunSentenceSplitGenerator() override { ++generatorRuns; }
  void ShowGeneratedWaveform() override { ++waveformsShown; }
  void RefreshSubtitleViewer() override { log.add("viewer.Refresh"); }

  CallLog &log;
  QList<bool> holds;
  int inTickPolls = 0;
  TMediaFileOptions record;
  quint8 progType = 5;
  QObject saveDialog;
  TSubtControlStates controls;
  TSubtHideButtons hideButtons;
  bool swapEnabled = false;
  bool idxImportEnabled = false;
  int reopens = 0;
  int generatorRuns = 0;
  int waveformsShown = 0;
};

// Pausing and resuming change `playing`, so a later IsPlaying answers as a player would and code
// that pauses and then resumes can be followed in the log.
struct FakePlayer : ISubtPlayer {
  explicit FakePlayer(CallLog &log) : log(log) {}
  bool IsPlaying() override { return playing; }
  void PauseByUser() override {
    log.add("player.Pause");
    playing = false;
  }
  void ResumeWithRewind() override {
    log.add("player.Resume");
    playing = true;
  }
  qint64 GetDuration() override { return durationMs; }
  quint8 RepeatMode() override { return repeatMode; }

  CallLog &log;
  bool playing = false;
  // A set figure of 10 s; it is not read from the media file.
  qint64 durationMs = 10000;
  quint8 repeatMode = 3;
};

struct FakeEditor : ISubtEditorView {
  explicit FakeEditor(CallLog &log) : log(log) {}
  // Tests pass the address of `self` or of one of the two dialogs as the source of a change. Any
  // other object, null included, is not recognised.
  bool IsEditor(const QObject *s) override { return s == &self; }
  bool IsTimeDialog(const QObject *s) override { return s == &shiftDialog || s == &expandDialog; }
  void ResetGrid() override { log.add("editor.ResetGrid"); }
  void Reload() override { log.add("editor.Reload"); }
  void RefreshRow() override { log.add("editor.RefreshRow"); }
  void RefreshAfterInsert() override { log.add("editor.RefreshAfterInsert"); }
  void FollowCurrentRow() override { log.add("editor.Follow"); }
  void FocusRow(int row) override { log.add(QString("editor.Focus(%1)").arg(row)); }
  bool PanelVisible() override { return visible; }
  int GridRowCount() override { return rows; }
  void ConfirmApplyFocusedLine(int answer) override {
    // The answer becomes part of the entry, as in "editor.ConfirmLine(-1)", so a test checks both
    // the call and its value.
    log.add(QString("editor.ConfirmLine(%1)").arg(answer));
  }

  CallLog &log;
  QObject self, shiftDialog, expandDialog;
  // Shown with three rows by default; a test that needs a hidden or empty editor must change these
  // itself.
  bool visible = true;
  int rows = 3;
};

struct FakeUndo : ISubtUndoView {
  explicit FakeUndo(CallLog &log) : log(log) {}
  bool IsUndoStep(const QObject *s) override { return s == &step; }
  // The handle is ignored; kind 1 on rows 0 to 2 is logged as "undo.Before(1,0,2)". The matching
  // After entry lets a test check that the edit's own refreshes fall between the two.
  void BeforeSubtEdit(TSrtHandle_base *, quint8 kind, int first, int last) override {
    log.add(QString("undo.Before(%1,%2,%3)").arg(kind).arg(first).arg(last));
  }
  void AfterSubtEdit(TSrtHandle_base *, quint8 kind, int first, int last) override {
    log.add(QString("undo.After(%1,%2,%3)").arg(kind).arg(first).arg(last));
  }
  void ClearAll() override { log.add("undo.ClearAll"); }
  CallLog &log;
  QObject step;
};

struct FakeNote : ISubtNoteView {
  explicit FakeNote(CallLog &log) : log(log) {}
  // Runs before the members are destroyed, so the engine is gone before the editor it was built
  // on.
  ~FakeNote() override { delete engine; }
  bool IsDictationManager(const QObject *s) override { return s == &dictation; }
  void UpdateSubtNames() override { log.add("note.Names"); }
  void UpdateReadOnly() override { log.add("note.ReadOnly"); }
  void SetTagTime(int tag, qint32 ms) override {
    log.add(QString("note.Tag(%1,%2)").arg(tag).arg(ms));
  }
  void LoadDictation(const QString &fileName) override;
  TRxLrcLinkNoting *DictationEngine() override { return engine; }
  TTntCustomRichEdit_Rx *DictationEditor() override { return editor; }

  CallLog &log;
  QObject dictation;
  // Owns the editor that LoadDictation creates, while `editor` is the plain pointer handed out.
  // Both `editor` and `engine` are null until a dictation is loaded, and `engine` is owned by this
  // struct.
  std::unique_ptr<TTntCustomRichEdit_Rx> editorStore;
  TTntCustomRichEdit_Rx *editor = nullptr;
  TRxLrcLinkNoting *engine = nullptr;
};

struct FakeWave : ISubtWaveView {
  explicit FakeWave(CallLog &log) : log(log) {}
  bool IsSentenceLayer(const QObject *s) override { return s == &layer; }
  bool HasManager() override { return hasManager; }
  bool IsLoaded() override { return loaded; }
  void BindSubtitleHandle(TSrtHandle_base *h) override {
    // Keeps only the latest handle and does not own it, so it may dangle once that handle is
    // freed.
    bound = h;
    log.add("wave.Bind");
  }
  void DrawAtMediaPos() override { log.add("wave.Draw"); }
  void SelectCurrentSentence() override {
    log.add("wave.Select");
    // Thrown after the entry is logged, so the call still shows. An int is not a std::exception,
    // so a handler for that type alone would let it pass.
    if (throwOnSelect) throw 1;
  }
  void RecalcMarks() override { log.add("wave.Recalc"); }
  CallLog &log;
  QObject layer;
  bool hasManager = true;
  bool loaded = true;
  bool throwOnSelect = false;
  TSrtHandle_base *bound = nullptr;
};

struct FakeGenerator : IWaveformGenerator {
  bool AutoPromptForMedia(bool autoGenerate) override {
    // Recorded before a possible throw, so a test can tell that the prompt was reached even when
    // it failed.
    prompts.append(autoGenerate);
    if (throws) throw 1;
    return produces;
  }
  QList<bool> prompts;
  bool produces = false;
  bool throws = false;
};

// Writes two rows under the proposed name with the language the stream dialog
// would add; `cancels` answers as a cancelled dialog.
struct FakeExtractor : IGraphicSubtExtractor {
  bool ExtractTimeCodes(const QString &idx, QString *srt) override;
  QStringList calls;
  bool cancels = false;
};

struct FakeDialogs : ISubtDialogs {
  TSubtFileSet ShowSubtConfig(const TSubtFileSet *preselection) override {
    // A null preselection is noted as "none", which differs from an empty set, noted as "||". Main
    // "a" with aux1 "b" gives "a|b|".
    shownWith.append(preselection
                         ? preselection->main + "|" + preselection->aux1 + "|" + preselection->aux2
                         : "none");
    return chosen;
  }
  QString NewBlankSubt(quint32 mode) override {
    modes.append(mode);
    // Empty unless the test sets a name.
    return newFile;
  }
  QStringList shownWith;
  TSubtFileSet chosen;
  QList<quint32> modes;
  QString newFile;
};

struct ScriptedConfirmSave : IConfirmSavePresenter {
  // Installs itself for its whole lifetime and puts the earlier presenter back at the end. Several
  // of these must therefore be destroyed in the reverse order of their creation.
  ScriptedConfirmSave() { previous = SetConfirmSavePresenter(this); }
  ~ScriptedConfirmSave() override { SetConfirmSavePresenter(previous); }
  int AskSave(const QString &message) override {
    asked.append(message);
    // Each question uses up one answer from the front. With none left the answer is Cancel, so a
    // question the test did not plan for neither saves nor drops edits.
    return answers.isEmpty() ? kSaveAnswerCancel : answers.takeFirst();
  }
  IConfirmSavePresenter *previous;
  QList<int> answers;
  QStringList asked;
};

// Writes an SRT of `count` rows, row i from i*2 s to i*2+1 s with text
// "<prefix> i". Plain ASCII, which every reader takes as it is.
void WriteSrt(const QString &path, int count, const QString &prefix);
// Row i is stamped i*2 s: row 1 is "[00:02.00]<prefix> 1". The minutes stay 00, so keep `count` at
// 30 or below for seconds up to 58.
void WriteLrc(const QString &path, int count, const QString &prefix);
// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray ReadAll(const QString &path);

// A media folder with a generated media file "film.mp3", the fakes registered
// and a manager over a fresh pool.
class SubManagerRig {
 public:
  SubManagerRig();
  ~SubManagerRig();

  // Only builds the full path; it neither creates nor checks the file.
  QString path(const QString &name) const { return dir.filePath(name); }
  void attachViews();  // editor, undo, note, wave
  // Loads the media's companions through the manager with a fresh study record.
  void loadMedia();

  QTemporaryDir dir;
  // Must stay above the fakes, which keep references to it: it is then built before them and
  // destroyed after them.
  CallLog log;
  FakeHost host{log};
  FakePlayer player{log};
  FakeEditor editor{log};
  FakeUndo undo{log};
  FakeNote note{log};
  FakeWave wave{log};
  FakeGenerator generator;
  FakeExtractor extractor;
  FakeDialogs dialogs;
  FakeCurrentMedia media;
  ScriptedSaveName saveName;
  ScriptedConfirmSave confirm;
  ScriptedMessageBox messages;
  // Must stay above previousRichText_, whose initialiser in the constructor registers the address
  // of this object.
  TSubtitleRichText richText;
  std::unique_ptr<TsrtH_Pool> pool;
  std::unique_ptr<TSubManager> manager;

 private:
  // What was registered before this rig, put back by the destructor so the next test does not
  // reach a destroyed object.
  ISubtitleRichText *previousRichText_;
};
