#pragma once

#include "foundation/BusyGuard.h"
#include "foundation/SharedUtils.h"
#include "subtitles/TRxTextAttributesW.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

class ILinkNoteView;
class TTntCustomRichEdit_Rx;

using PosRange = QPair<int, int>;  // first and last position, both inclusive

// The time-link engine over one rich edit: finds the time links of the text,
// keeps their times and positions in sorted and text-order tables, converts
// between media times and text positions, follows playback and formats the
// links. This class reads links of the form
//   [mm:ss][<hh:mm:ss,mmm --> hh:mm:ss,mmm>]
// whose part from "][<" to ">" is hidden. Positions are raw positions of the
// editor (one CR per line break). Main thread only.
class TRxLinkNote_base : public QObject {
 public:
  // Teacher marks after a link: kinds 0..4 in this order.
  static const QStringList &CommandMarks();  // " [SkipOn] " ...
  static constexpr int kIdleIndexing = -99, kIndexing = -7;
  static constexpr int kIdleFollow = 98, kFollowing = 45;

  TRxLinkNote_base(QObject *owner, TTntCustomRichEdit_Rx *editor);

  TTntCustomRichEdit_Rx *GetEngineEditor() const { return m_editor; }
  // The widget around the editor (not owned), or null.
  void SetView(ILinkNoteView *view) { m_view = view; }

  // --- virtual operations ---
  virtual void BuildIndex();
  virtual TFontSpec GetTagFont() const { return m_tagFont; }
  virtual void SetTagFont(const TFontSpec &font) { m_tagFont = font; }
  virtual void iniparam();
  virtual void SyncToTime(qint32 ms);
  virtual void Refresh();
  virtual bool FindLinkAt(int pos, PosRange *hidden) const;
  virtual void ParseLinkRange(const PosRange &hidden, qint32 *startMs, qint32 *endMs) const;
  virtual bool IsTagAt(int pos) const;
  virtual qint32 LinkTimeAtCaret();
  virtual bool FindLinkTime(qint32 ms, int *sortedIndex);
  virtual QString LinkSearchText(int sortedIndex) const;
  virtual QString LinkSearchTextByMode(int textIndex) const;
  virtual QString MakeSSearch_Next_textord(int sortedIndex) const;
  static QString BuildLinkSearchText(qint32 ms);
  static QString LinkMarker() { return QStringLiteral("[<"); }
  // The parts of a link's text that hide while the range is hidden, as
  // [from, to) offsets from its "[": the link reads [mm:ss], or, from 100
  // minutes on, where its tag's minutes wrap, [hh:mm:ss] out of the range.
  static QList<std::pair<int, int>> HiddenPartsOfLink(qint32 startMs, int linkLength);
  virtual void ReformatLinks(bool restoreSelection);
  virtual void FormatLink(int sortedIndex, bool keepFonts, TColor color);
  virtual bool getLinkTimeText(const QString &line, qint32 *startMs, qint32 *endMs) const;
  int FindText(const QString &text, int from, int count) const;
  int FindTextBack(const QString &text, int from, int count) const;
  QString CopyPlainText(int from, int to) const;
  void RefreshPlainText();

  // --- lookups ---
  void EnsureIndexed();
  int GetLinkCount() const { return LinkCount; }
  int IndexOfTime(qint32 ms) const;     // sorted index, -1 before the first
  int IndexOfLinkAtPos(int pos) const;  // text index, -1 before the first
  // direction 0: link at or before; -1: the one before; +1: the next one.
  qint32 NeighbourLinkTime(qint32 ms, int direction) const;
  // Index of the first block holding the time, -1; `endMs` gets its end.
  // The subtitle bar asks it at the play position to skip the block.
  int BlockAtTime(qint32 ms, qint32 *endMs = nullptr) const;
  bool HasCommandBetween(qint32 a, qint32 b) const;
  bool IsTimeTagAt(int pos) const;  // IsTagAt on the cache
  // Time of the "[..]" tag around `pos`, -1; `closePos` gets its "]".
  qint32 TimeTagAtPos(int pos, int *closePos = nullptr) const;
  bool IsInsideLinkAt(int pos) const;
  int TimeOfLinkText(int pos) const;  // sorted index of the link at "[<" `pos`
  void ColourMarks(bool restoreSelection);

  // A time tag of any format starting with the "[" at `pos`: the time (or
  // -1) and the position of its "]".
  static qint32 ParseTagText(const QString &text, int pos, int *closePos);

  // Moves the stored link positions at or behind `pos` by `delta`: the
  // viewer's inline edits change the text without a new indexing pass.
  void ShiftLinkRanges(int pos, int delta);
  // One of the three busy switches is on: the note panes' highlight waits.
  bool IsBusy() const { return Refreshing || Indexing || Formatting; }

  // --- text tools (inside the dictation section when there is one) ---
  // Line layout: every tag starts a line, blank-only and empty lines go.
  // Paragraph layout: the lines join into paragraphs that end behind runs of
  // "[br]" markers. Character formats stay; the selection moves with its text.
  void TidyLineBreaks();
  // Removes every blank line, or puts a line holding one blank before each
  // link line (but the first link's) that lacks a blank line above it.
  void SetBlankLinesBetweenLinks(bool remove);
  void ScrollDown();
  QString TimeTagFontSizeRtf() const;
  QString TextFontSizeRtf() const;
  // Lines are the editor's paragraphs; a missing line counts as blank.
  bool IsPrevLineBlank(int pos) const;
  bool IsNextLineBlank(int pos) const;
  int StartOfLineBeforePrev() const;  // start of the line three above the caret
  void EnsureSpacesBeforeCaret();
  void EnsureLineBreakAfterCaret();
  // To the end of the next blank line below the caret's line; without one,
  // two lines holding a blank each are appended and the caret goes behind
  // the first blank.
  void MoveCaretToNextBlankLine();

  // --- switches (the owner sets what its view needs) ---
  // The owner's document is loaded and indexed; iniparam leaves it alone.
  bool Ready = false;
  // A link or tag insertion runs (it may pump messages in the owner).
  BusyFlag InsertBusy;
  bool TeacherMarks = false;
  bool Refreshing = false;
  bool Indexing = false;
  bool Formatting = false;
  bool IndexDirty = true;
  bool PlainTextDirty = true;
  bool ReformatDirty = true;        // the links need ReformatLinks
  bool ProgrammaticChange = false;  // the owner's change handler ignores edits
  bool BlocksEnabled = false;
  bool PausesEnabled = false;
  bool AutoPausesEnabled = false;
  bool HideRange = true;
  bool LinkedMode = false;
  bool FollowPlayback = false;  // the note window's synchronize switch
  bool ParagraphLayout = false;
  bool DictationSection = false;

  // --- state and tables, valid after an indexing pass ---
  QString PlainText;
  int IndexState = kIdleIndexing;
  int FollowState = kIdleFollow;
  int LinkCount = 0;
  PosRange SectionStartMark{-1, -1}, SectionEndMark{-1, -1};
  int SectionFirst = 0;
  int SectionEnd = 0;  // one past the section's last position
  int SectionBehindEnd = -1;
  PosRange AnswerStartMark{-1, -1}, AnswerEndMark{-1, -1};
  int AnswerFirst = -1;
  int AnswerEnd = -1;  // one past the answer's last position
  int AnswerBehindEnd = -1;
  bool AnswerFound = false;

  QList<qint32> Times, EndTimes;          // sorted by time
  QList<qint32> TextTimes, TextEndTimes;  // in text order; end -1 for tags
  QList<int> SortedToText, TextToSorted;
  QList<PosRange> TagRanges;     // text order: "[" of the tag .. its last "]"
  QList<PosRange> HiddenRanges;  // text order: "<" .. ">"
  // Skip blocks (start, end). An open block (no "[SkipOff]") ends with
  // kNoTime, read as the media end; BlockAtTime never reports it.
  QList<QPair<qint32, qint32>> Blocks;
  QList<qint32> AutoPauses, Pauses;
  QList<PosRange> MarkRanges;
  QList<int> MarkKinds;
  QStringList WideLists[3];

 protected:
  // Start of a pass: guard, cache, empty tables. False when a pass runs.
  bool beginIndex();
  void endIndex();
  void addLink(qint32 startMs, qint32 endMs, const PosRange &tag, const PosRange &hidden);
  // Looks for a teacher mark in the 20 characters from `from` behind link time `ms`.
  void readCommandMark(int from, qint32 ms);
  void recordCommandMark(int first, int kind, qint32 ms);
  void buildSortedTables();
  // The sentence after link `textIndex`, [first, last), selected while
  // following playback.
  virtual void SentenceRange(int textIndex, int *first, int *last) const;
  // The text position playback scrolls towards when link `textIndex` is shown.
  virtual int ScrollTarget(int textIndex) const;
  void selectRange(int start, int end, bool scroll);
  void applyFont(int start, int end, const TFontSpec &font);
  TFontSpec editorFont() const;
  void markChanged();  // modified, both dirty flags, a new pass
  // A fresh pass; the range the text tools work on: the dictation section
  // when the engine has one, else the whole text.
  void toolRange(int *first, int *end);
  // Inserts `text` at the caret in `font`; the caret ends behind it.
  void insertText(const QString &text, const TFontSpec &font);

  TTntCustomRichEdit_Rx *m_editor;
  ILinkNoteView *m_view = nullptr;
  TFontSpec m_tagFont;
};
