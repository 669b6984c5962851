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

  // What became of a row; its shown Result says it in the UI language.
  enum Outcome { kPending, kNotWritable, kError, kDone, kStopped };

  struct Row {
    QString File;    // name only
    QString Folder;  // with a trailing '/'
    bool Checked = true;
    Outcome State = kPending;
    QString Reason;  // of an error
    QString Result;  // as the grid shows it
    QString Path() const { return Folder + File; }
  };

  // "The file can not be written!", "error!", "Ok!", "user stop!" (or their
  // translation); an error is followed by its reason.
  static QString ResultText(Outcome outcome, const QString &reason = {});

  // Media files of `folder` (and its subfolders) whose lower-case extension
  // occurs in `extensions` (".mp3;.avi;..."), sorted. A row whose waveform
  // can't be written is unchecked as kNotWritable. `onFile` sees each kept
  // file as it is added. An unreadable folder gives no rows.
  void Search(const QString &folder, bool subFolders, const QString &extensions,
              const std::function<void(const QString &)> &onFile = {});

  // The next row from `from` on that is checked, has no result and, in skip
  // mode, has no waveform to keep; -1 when none is left. Skip mode keeps a
  // waveform of this program's envelope and one it can't read, not one of
  // another envelope (made by an earlier version) nor one the media is newer
  // than (made from the recording the lesson replaced).
  int NextRow(int from, Mode mode) const;
  // Whether the row's run replaces its waveform: in overwrite mode, and in
  // skip mode the one of another envelope or older than its media.
  bool Replaces(int row, Mode mode) const;
  // kError, kDone or kStopped for a generation result 0, 1 or 2, an error
  // with its reason; a done row is unchecked.
  void SetResult(int row, int result, const QString &reason = {});
  // What a run left: the waveforms written, the rows skipped because theirs
  // is kept (skip mode), and the rows that failed, each as "name: reason".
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
