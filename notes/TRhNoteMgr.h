#pragma once

#include "foundation/BusyGuard.h"
#include "subtitle_views/panes/IRxPaneEvents.h"
#include "subtitle_views/panes/TRH_HLight.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class INoteWindowHost;
class IRxScrollView;
class TRxLinkNoting;
class TTntRichEdit_Rx;

// The manager of one time-linked rich-text pane: it owns the pane's editor
// document, its time-link engine and its highlighter, handles the editor's
// events, loads and saves the pane's file, inserts time tags for the sentence
// at a media time, exports the tags as SRT, moves the highlight over the tags
// of the play time and turns a click on a tag into a seek. This class is the
// pane of 1.50 notes; the dictation and note panes derive from it. The
// window around it is reached through INoteWindowHost, the player through
// INotePlayer. Main thread only; times in ms.
class TRhNoteMgr : public QObject, public IRxPaneEvents, public TRH_HLight::IOwner {
 public:
  static constexpr qint32 kSyncIdle = -99, kSyncRunning = -88;
  static constexpr int kInsertRunning = 58, kInsertDone = 55;
  static constexpr qint32 kSyncThrottleMs = 400;
  // How long an insertion waits for a running highlight pass before it gives up.
  static constexpr int kSyncWaitMs = 1000;
  // The dictation pane's text while no LRC-RTF file is loaded, in the UI language.
  static QString DictationPlaceholder();
  static const QString kNoTimeMarkMessage;

  // `host` (not owned) may be null for a pane without a window around it.
  TRhNoteMgr(INoteWindowHost *host, QObject *owner = nullptr);
  ~TRhNoteMgr() override;

  // Once after creation: makes the engine (CreateEngine), binds the
  // highlighter, sets the editor up and clears its modified flag.
  void Init();

  // --- virtual operations, in slot order ---
  // Whether a time tag lies under the client point; `ms` gets its time
  // where the class can tell it.
  virtual bool IsOnTimeTag(const QPoint &point, qint32 *ms = nullptr);
  void OnEditorMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                         const QPoint &point) override;
  void OnEditorMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &point,
                       const QPoint &globalPoint) override;
  virtual void SetupEditor();
  virtual void CreateEngine();
  // The four insert commands: SA (true, true), SC (true, false), MA (false,
  // true), MC (false, false).
  virtual void InsertTimeMark(qint32 ms, bool snapToSentence, bool autoPosition);
  // Saves a modified pane under its name (asking only when that can't be
  // used); false only when a write failed.
  virtual bool SaveFile();
  virtual bool SaveFileAs();
  virtual bool ExportTimeMarks(const QString &fileName);

  // --- files ---
  // Loads `name` (empty: the media's note file) after saving the old pane;
  // false, with the reason in *error, when saving the old pane or reading
  // failed. A failed save leaves the old pane as it was.
  bool LoadFile(QString name, QString *error = nullptr);
  // Writes the pane to `name`; false, with a message shown, when the write
  // failed: the pane stays modified and FileName and the project keep their
  // old values. Writes also while the player is locked, as closing is.
  bool WriteFile(const QString &name);
  QString DefaultFileName(const QString &extension) const;
  bool ExportLinksAsSrt(QString fileName);
  // Converts a Quillan note with time marks to a new note file beside the
  // media (or in a writable folder); false when it holds no marks.
  bool ConvertQuillanNoteOnLoad(const QString &name, QString *newName);

  // --- highlight ---
  // The highlight over the tags of `ms` (-1: the play position).
  void SyncHighlight(qint32 ms, bool flag = false);
  bool FollowsPlayback(bool fallback) const;

  // --- editor events ---
  void OnEditorChange();
  void OnEditorEnter() override;
  bool OnEditorKeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  bool OnEditorKeyPress(QChar ch) override;
  void OnEditorKeyUp(int key, Qt::KeyboardModifiers modifiers) override;
  Qt::CursorShape OnEditorMouseMove(const QPoint &point) override;
  void UpdateFontControls();
  void UpdateEditActions();

  TColor TagColor() const override { return m_tagColor; }
  void SetTagColor(TColor color) { m_tagColor = color; }
  TColor HighlightColor = 0x0000FE;
  TColor AheadColor = 0xFF00FE;

  TTntRichEdit_Rx *Editor() const { return m_editor.get(); }
  TRxLinkNoting *Engine() const { return m_engine; }
  TRH_HLight &Highlighter() { return *m_highlighter; }
  IRxScrollView *View() const { return m_view; }
  INoteWindowHost *Host() const { return m_host; }

  // The process's tick in ms for the highlight throttle (tests set their own).
  static void SetTickSource(std::function<qint64()> ticks);

  bool SyncBusy = false;
  qint32 SyncMarker = kSyncIdle;
  qint64 LastSyncTick = 0;
  QString CaretFontName;
  bool IsDictation = false;
  bool Detached = false;
  QString FileName;

 protected:
  // The dictation pane while no dictation subtitle is active.
  bool inactiveDictation() const;
  // Keys and clicks are swallowed: read-only, or following playback.
  bool keysBlocked() const;
  virtual bool caretInsideLink() const;
  virtual QString fileExtension() const;
  virtual int &insertGuard();
  // Trims the texts of an insertion (the note pane drops trailing breaks).
  virtual void trimInsertTexts(QString &, QString &) {}
  // Puts the link of `startMs` with `text` at the caret or in time order.
  virtual void placeLink(qint32 startMs, qint32 endMs, const QString &text, bool autoPosition);
  virtual void afterInsert();
  void insertAtCaret(qint32 startMs, qint32 endMs, const QString &text);
  void insertRaw(const QString &text);
  void stepCaret(int delta);
  int linkStartAfter(int sortedIndex) const;
  void setEngine(TRxLinkNoting *engine, const char *editorName);
  bool saveAs(bool forceDialog);
  QString projectDir() const;

  INoteWindowHost *m_host;
  std::unique_ptr<TRH_HLight> m_highlighter;
  std::unique_ptr<TTntRichEdit_Rx> m_editor;
  TRxLinkNoting *m_engine = nullptr;  // owned through the QObject tree
  IRxScrollView *m_view = nullptr;
  TColor m_tagColor = 0xFE0000;

 private:
  bool readSentence(qint32 ms, qint32 *startMs, qint32 *endMs, QString *first, QString *second);
  bool waitForHighlight();
  void recordNoteFile();
};

// True when the pool's main subtitle is a dictation (a rich-text document
// whose rows are its time tags).
bool IsLrcRtfSubtitleActive();
