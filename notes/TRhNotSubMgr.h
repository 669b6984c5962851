#pragma once

#include "notes/TRhNoteMgr.h"

class TRxLrcLinkNoting;

// The dictation pane: its document is the main subtitle while that is a
// dictation (a rich-text document whose lines carry time tags such as
// [1:23.45]); otherwise it is read-only and shows a placeholder. The main
// window's next and previous time-mark commands move through its tags.
class TRhNotSubMgr : public TRhNoteMgr {
 public:
  TRhNotSubMgr(INoteWindowHost *host, QObject *owner = nullptr);

  bool IsOnTimeTag(const QPoint &point, qint32 *ms = nullptr) override;
  void CreateEngine() override;
  bool ExportTimeMarks(const QString &fileName) override;
  // Only while a dictation subtitle is active: the main subtitle as SRT,
  // under a name the learner confirms.
  bool ExportLrcRtfAsSrt(QString fileName);

  // Read-only with the placeholder unless a dictation subtitle is active;
  // the dictation save action follows.
  void UpdateReadOnly();
  void CaretToNextLink();
  void CaretToPrevLink();
  // Moves the caret `offset` links and seeks the player to that link.
  void GotoLink(int offset);
  void GotoCurLink() { GotoLink(0); }
  void GotoNextLink() { GotoLink(1); }
  void GotoPrevLink() { GotoLink(-1); }
  // The caret behind the link of the play position.
  void SyncToMediaPos();
  int LinkCount();
  int CurLinkIndex();

  TRxLrcLinkNoting *LrcEngine() const;

 protected:
  bool caretInsideLink() const override;
};
