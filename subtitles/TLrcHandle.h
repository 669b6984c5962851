#pragma once

#include "subtitles/TSrtHandle_base.h"

// LRC files: lines starting with time tags in square brackets, after a header
// of tag lines (title, artist...). A row ends where the next one starts.
class TLrcHandle : public TSrtHandle_base {
 public:
  explicit TLrcHandle(QObject *owner = nullptr);

  // One line's tag time; the text keeps what follows the tag. -1 without a tag.
  static qint32 TakeLeadingTimeTag(QString &text);
  static void RemoveWordTimeTag(QString &text);
  static void RemoveWordTimeTags(QString &text);

  void InitDefaults() override;
  bool LoadFromFile(const QString &name) override;
  bool LoadFromText(const QString &text) override;
  qint32 GetEnd(int row) const override;
  void CopyTo(TSrtHandle_base *target) const override;
  QString GetDocumentText() const override;
  QString BuildLrcText() const override;
  QString BuildLrcTimesText() const override;
  QString JoinRawTexts(const QString &separator, const QString &numberSeparator, bool numbered,
                       const QString &breakMarker) const override;
  void ShiftAll(qint32 ms, bool notify) override;
  // Only starts move (edges 2 changes nothing); rows stay sorted by start.
  void ShiftRange(int first, int last, qint32 ms, int edges, bool notify) override;
  void MoveBoundary(int row, bool startEdge, qint32 ms, bool merge, bool notify) override;
  int AddRowAtTime(qint32 ms, qint32 lengthMs) override;

  // Reads the given text, or the file when `text` is null. Rows shorter than
  // `minSentenceMs` (above 0) are merged into the row before them.
  virtual bool LoadLrc(const QString &name, qint32 minSentenceMs, const QString *text);
  bool SaveAsSrt(const QString &name, bool numberEmptyTexts);

  QString Header;  // the lines before the first tag line, joined with CR LF

 protected:
  void ShiftAllCore(qint32 ms);
  void ShiftRangeCore(int first, int last, qint32 ms, int edges);
  QString withHeader(const QString &text) const;
  // Builds rows (and the header) from lines already read.
  void parseLines(const QStringList &lines, qint32 minSentenceMs);
};
