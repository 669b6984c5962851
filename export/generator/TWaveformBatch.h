#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The rows of a batch run over a folder tree and the choice of the next one.
class TWaveformBatch {
 public:
  // What happens when a row's waveform exists (the order of the radio group).
  enum Mode { kOverwrite = 0, kSkip = 1, kNewFile = 2 };

  struct Row {
    QString File;    // name only
    QString Folder;  // with a trailing '/'
    bool Checked = true;
    QString Result;
    QString Path() const { return Folder + File; }
  };

  static const QString kNotWritable;  // "The file can not be written!"

  // Media files of `folder` (and its subfolders) whose lower-case extension
  // occurs in `extensions` (".mp3;.avi;..."), sorted. A row whose waveform
  // can't be written is unchecked with kNotWritable. `onFile` sees each kept
  // file as it is added. An unreadable folder gives no rows.
  void Search(const QString &folder, bool subFolders, const QString &extensions,
              const std::function<void(const QString &)> &onFile = {});

  // The next row from `from` on that is checked, has no result and, in skip
  // mode, has no waveform yet; -1 when none is left.
  int NextRow(int from, Mode mode) const;
  // "error!", "Ok!" or "user stop!" for a generation result 0, 1 or 2, an
  // error followed by its reason; a done row is unchecked.
  void SetResult(int row, int result, const QString &reason = {});
  // What a run left: the waveforms written, the rows skipped because theirs
  // exists (skip mode), and the rows that failed, each as "name: reason".
  struct Tally {
    int Written = 0;
    int Skipped = 0;
    QStringList Failed;
  };
  Tally Count(Mode mode) const;
  void CheckAll(bool on);

  QList<Row> Rows;
};

// Whether a rest is due: `sinceRestMs` of work reached `sectionMinutes`
// (0 minutes: never).
bool RestDue(qint64 sinceRestMs, int sectionMinutes);
