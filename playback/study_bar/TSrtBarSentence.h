#pragma once

#include "foundation/BusyGuard.h"
#include "playback/player/ISentenceNav.h"
#include "playback/study_bar/TSentenceCursor.h"

#include <QString>

#include <memory>

class IMainSubtitle;
class INoteLinks;
class ISentenceViews;
class ISrtBarControls;
class ISrtBarHost;
class TRepHandle;
class TSrtHandle_base;
class Tmp_base;
class TsubTAux_manager;

// The current sentence of the open media, as the subtitle bar owns it: the tick
// that finds and shows the sentence at the play position (held in its cursor,
// which others read or listen to), the sentence geometry the player and the
// repeat handler ask for, and the sentence commands (next, previous, current
// head, jumps). A sentence is a row of the pool's main subtitle; times are ms.
// The window that draws the text (TFmSrtBar) derives from it and overrides the
// display hooks. Main thread only; the commands pump messages, so each routine
// that can be re-entered has its own marker.
class TSrtBarSentence : public ISentenceNav {
 public:
  static constexpr qint32 kCurrentPosition = -1;  // JumpSentence's "from" t
  static constexpr qint32 kNoSeek = -99;          // RepeatFromPosition: current position, no seek
  static constexpr int kRowAtTime = -99;          // NearNextBoundary: the row at t
  static constexpr int kEditorRowAtTime = -87;    // SyncLinkedViews: the editor takes the row at t

  explicit TSrtBarSentence(Tmp_base &player);
  ~TSrtBarSentence() override;
  TSrtBarSentence(const TSrtBarSentence &) = delete;
  TSrtBarSentence &operator=(const TSrtBarSentence &) = delete;

  // Collaborators, registered at start-up; the bar never owns them.
  void SetHost(ISrtBarHost *host) { m_host = host; }
  void SetControls(ISrtBarControls *controls) { m_controls = controls; }
  void SetMainSubtitle(IMainSubtitle *subtitle) { m_mainSubtitle = subtitle; }
  void SetViews(ISentenceViews *views) { m_views = views; }
  void SetNoteLinks(INoteLinks *notes) { m_notes = notes; }
  void SetRepHandle(TRepHandle *handler) { m_rep = handler; }
  TSrtHandle_base *MainHandle() const { return m_handle; }

  // Position tick and display.
  void showdia(qint32 t);
  int IndexAtTime(qint32 t) const;
  void ShowSentenceAt(qint32 t);
  void ShowSentence(int row, bool force);
  void PrepareSentenceText(int row);
  QString BuildDisplayText(int row) const;
  QString DisplayText() const { return m_displayText; }
  void RefreshSentence();
  void ToggleHideSentence();
  void GetSentenceTextAt(QString &text);
  void HighlightTimeTag(qint32 t);
  void SyncLinkedViews(qint32 t, int row);
  void SyncViewsToSentence(qint32 t, int row);
  // A new subtitle set: the bar and the alignment take the pool's handles.
  void RebindSubtitle();
  void ResetForNewSubtitle();
  // Shows a text in the bar; the dictionary may follow it.
  void SetBarText(const QString &text);
  // T (the act's message, a "speak" style or the hint style) and, with
  // showSecond, the sentence S on the next line.
  void SetTextWithHint(const QString &t, bool speak, const QString &s, bool showSecond);

  // Geometry: row index with its start and end, or -1 with -1, -1.
  int GetCurrentSentenceBounds(qint32 &start, qint32 &end);
  int GetNextSentenceBounds(qint32 &start, qint32 &end);
  int NextSentenceIndex();
  void PlaySentence(int row);
  void RepeatFromPosition(qint32 t) override;
  void JumpSentence(qint32 t, qint32 n) override { JumpSentence(t, n, false, 0); }
  void JumpSentence(qint32 t, qint32 n, bool keepGap, qint32 extraRepeats);
  void StopAtSentenceEnd(bool play) override;
  qint32 SentenceEndForSeek(qint32 t) override;
  bool NextRangeIfNearEnd(qint32 t, qint32 &a, qint32 &b) override;
  // Whether t (negative: the position) lies within margin of the end of its row,
  // or, in a gap, of the start of the next row; false past the last row.
  bool NearNextBoundary(qint32 t, int row, qint32 margin);

  // Sentence commands.
  void btnDlgNextClick(QObject *sender) override;
  void btnDlgPreClick(QObject *sender) override;
  void btnDlgPreClick_exact(QObject *sender);
  void btnDlgPreClick_exact_curHead(QObject *sender);
  void GotoNextSentence(QObject *sender);
  void GotoPrevSentence(bool exact, QObject *sender);
  void GotoCurrentHead(QObject *sender);
  void SentenceStep(qint32 n, qint32 shiftMs, bool exact, QObject *sender);
  void SetCurrentSentence(int row, qint32 shiftMs, bool force);
  bool NearHeadWhilePaused();
  void btnNoteClick(QObject *sender);

  // The text last drawn through the default display hook.
  QString ShownText() const { return m_shownText; }

  // The sentence the bar regards as current, with its plain text and section;
  // the non-const access is for setting its observer.
  const TSentenceCursor &Cursor() const { return m_cursor; }
  TSentenceCursor &Cursor() { return m_cursor; }

 protected:
  // Display hooks of the window: draw the text, whether the anti-aliased label
  // is active, and the label reset of a new subtitle (kind, width, empty text).
  virtual void ShowText(const QString &text) { m_shownText = text; }
  virtual bool IsAAMode() const { return false; }
  virtual void ResetLabel() { m_shownText = " "; }

  Tmp_base &Player() { return m_player; }
  ISrtBarControls *Controls() { return m_controls; }
  // A main subtitle is loaded (the bar may still lack its handle).
  bool MainSubtLoaded();
  // The bar has the main subtitle's handle and a main subtitle is loaded.
  bool Loaded();

 private:
  enum class Nav { Next, Prev, PrevExact, CurHead };
  void Navigate(Nav kind, BusyFlag &marker, QObject *sender);
  int RowCount() const;
  qint32 StartOf(int row) const;
  qint32 EndOf(int row) const;
  qint32 Duration();
  qint32 Position();
  void Pump();
  void BlankAfterEnd(qint32 t, int row);
  bool NoteMarksEndTick(qint32 t);
  void StepInRow(qint32 n, qint32 shiftMs);
  bool StandsIn(int row, qint32 targetMs);
  // The cursor takes the row (out of range: none) with its text and section.
  void MoveCursor(int row);

  Tmp_base &m_player;
  ISrtBarHost *m_host = nullptr;
  ISrtBarControls *m_controls = nullptr;
  IMainSubtitle *m_mainSubtitle = nullptr;
  ISentenceViews *m_views = nullptr;
  INoteLinks *m_notes = nullptr;
  TRepHandle *m_rep = nullptr;
  TSrtHandle_base *m_handle = nullptr;
  std::unique_ptr<TsubTAux_manager> m_aux;
  TSentenceCursor m_cursor;
  QString m_displayText;
  QString m_shownText;
  int m_shownIndex = -1;
  // Where a command last showed a sentence: the tick leaves the text alone
  // for a while after it, so a step that lands just before a head keeps it.
  static constexpr qint32 kNoShowMark = -1000;
  qint32 m_showMarkMs = kNoShowMark;
  qint32 m_lastTickMs = 0;
  int m_tickCounter = 0;
  bool m_resetting = false;
  bool m_rebinding = false;
  BusyFlag m_tickBusy;
  BusyFlag m_nextBusy;
  BusyFlag m_prevBusy;
  BusyFlag m_prevExactBusy;
  BusyFlag m_curHeadBusy;
  BusyFlag m_refreshBusy;
  BusyFlag m_toggleBusy;
};
