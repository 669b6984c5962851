#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TSrtHandle_base;

// How a stretch moves times.
struct TimeStretch {
  qint32 stretchMs = 0;  // signed
  qint32 fromMs = 0;     // the stretched span starts here
  qint32 mediaMs = 0;    // and ends at the media's end
  bool matchAtEnd = false;
};

// What the multi-file time dialogs do to each chosen subtitle file: the main
// subtitle of the pool is changed in memory (its edit events are raised by the
// dialog around a press), every other file is opened once, changed and saved
// when the dialog closes. A file that can't be changed is reported once per
// dialog and left alone. Main thread only.
class TTimeAdjectJob {
 public:
  enum Operation { Shift, Lengthen, Stretch };

  // `source` is the dialog, as notice source. Out of line, as the destructor: both destroy the
  // opened handles, whose class this header only names.
  explicit TTimeAdjectJob(QObject *source);
  ~TTimeAdjectJob();

  // t moved by s x t / span (time 0 stays), or with matchAtEnd by
  // s x (span - t) / span (the span's end stays); 64-bit, cut towards 0.
  static qint32 StretchTime(qint32 t, qint32 s, qint32 span, bool matchAtEnd);

  // Applies once to every path; false when a file failed (the caller shows
  // "err"). A stretch over a span of 0 or less is refused with a message.
  bool ApplyOnce(const QStringList &paths, Operation op, qint32 deltaMs,
                 const TimeStretch &stretch = {});
  // Saves the opened files that changed (a failure is shown with the file),
  // frees them and reloads the pool's auxiliary handles that changed. True
  // when anything changed (the caller then sends the notice of kind 9).
  bool Close();

  bool Changed = false;
  bool Aux1Changed = false;
  bool Aux2Changed = false;

 private:
  bool applyTo(TSrtHandle_base *handle, const QString &path, Operation op, qint32 deltaMs,
               const TimeStretch &stretch);
  TSrtHandle_base *openedHandle(const QString &path, bool *failed);
  void reportOnce(const QString &path, const QString &text);

  QObject *m_source;
  std::vector<std::unique_ptr<TSrtHandle_base>> m_opened;
  QSet<QString> m_reported;
};
