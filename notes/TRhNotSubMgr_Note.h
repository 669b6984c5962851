#pragma once

#include "notes/TRhNotSubMgr.h"

// The note pane: the learner's notes of the open media ("<media>.note.rtf"),
// tags anywhere in the text. Automatic insertions put each tag on a line of
// its own in time order, a blank line between sentences.
class TRhNotSubMgr_Note : public TRhNotSubMgr {
 public:
  TRhNotSubMgr_Note(INoteWindowHost *host, QObject *owner = nullptr);

  void CreateEngine() override;
  bool ExportTimeMarks(const QString &fileName) override { return ExportLinksAsSrt(fileName); }

 protected:
  int &insertGuard() override;
  void trimInsertTexts(QString &first, QString &second) override;
  void placeLink(qint32 startMs, qint32 endMs, const QString &text, bool autoPosition) override;
  void afterInsert() override;
};
