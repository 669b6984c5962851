#pragma once

#include "subtitles/TRxTextAttributesW.h"

#include <QList>
#include <QObject>

class IRxScrollView;
class TRxLinkNote_base;
class TTntCustomRichEdit_Rx;

// One highlighted time tag: the link's time and the text range of its tag,
// [TagStart, TagEnd).
struct THLMark {
  qint32 Time = 0;
  int TagStart = 0;
  int TagEnd = 0;
  bool Restored = false;  // its normal colour is back
  bool Stale = false;     // the text changed since: the positions are void
  bool Ahead = false;     // stands for a time before the first link
};

// The three colours of a highlight cycle.
struct THLColors {
  TColor Tag = 0;        // a tag's normal colour
  TColor Highlight = 0;  // the tags of the current time
  TColor Ahead = 0;      // the first tag while the time lies before it
};

// Works out which time tags of a rich edit belong to the current play time
// and keeps the marks of the last pass, so only what changed is recoloured.
// Views with fewer than two links show no highlight. Main thread only.
class TRH_HLight : public QObject {
 public:
  // The pane that owns the highlighter: the colour its tags get back.
  class IOwner {
   public:
    virtual ~IOwner() = default;
    virtual TColor TagColor() const = 0;
  };

  explicit TRH_HLight(QObject *owner = nullptr) : QObject(owner) {}

  void SetOwnerManager(IOwner *manager) { m_manager = manager; }
  void Bind(TTntCustomRichEdit_Rx *editor, TRxLinkNote_base *engine);

  void ClearMarks() { m_marks.clear(); }
  void ClearOldMarks() { m_oldMarks.clear(); }
  int MarkCount() const { return int(m_marks.size()); }
  int OldMarkCount() const { return int(m_oldMarks.size()); }
  const THLMark &GetMark(int index) const { return m_marks[index]; }
  const THLMark &GetLink(int index) const { return m_oldMarks[index]; }

  // Every mark of both lists goes stale (on each text change).
  void MarkAllDone();
  // Moves the tag ranges of both lists at or behind `pos` by `delta`: an
  // inline edit changed the text without a new indexing pass.
  void ShiftMarks(int pos, int delta);
  // Drops the old marks whose colour is back.
  void FreeDone();
  // The marks of `ms`: the link at or before it with every link of the same
  // time, or the first link flagged ahead when `ms` lies before it.
  QList<THLMark> CollectMarks(qint32 ms) const;
  // The same links as indexes into the engine's text-order tables.
  QList<int> CollectLinkIndexes(qint32 ms) const;
  // True when the marks of `ms` equal the current ones (nothing to
  // recolour, also while the engine loads); otherwise the current marks
  // wait in the old list and the new ones become current.
  bool Apply(qint32 ms);
  // Gives every link sharing a time with a waiting old mark the owner's tag
  // colour, and drops the old marks.
  void Restore();
  // The recolouring after Apply answered false: old marks back to the tag
  // colour, current ones in the highlight or ahead colour, with the view
  // frozen and selection, scroll positions and the modified flag kept.
  void Recolour(const THLColors &colors, IRxScrollView *view);

 private:
  template <typename Add>
  void collect(qint32 ms, Add add) const;
  void colourRange(int start, int end, TColor color);

  IOwner *m_manager = nullptr;
  TTntCustomRichEdit_Rx *m_editor = nullptr;
  TRxLinkNote_base *m_engine = nullptr;
  QList<THLMark> m_marks;
  QList<THLMark> m_oldMarks;
};
