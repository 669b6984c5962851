/*
 * Lists a folder's media files as rows, picks the next one needing a waveform and records how each
 * went. Search fills Rows; NextRow then offers a pending row, and SetResult must store its outcome
 * before the next call, or the same row can come back. Count sums up from those same rows. Whether
 * skip mode passes a row is read from the waveform on disk at each call, not remembered in the
 * row.
 */
#include "export/generator/TWaveformBatch.h"

#include "audio_analysis/wave/WformEnvelope.h"
#include "export/generator/WaveformFileNames.h"
#include "foundation/FileUtils.h"
#include "foundation/MediaFileKinds.h"
#include "foundation/TMediaFileManager.h"
#include "foundation/UiLanguage.h"

#include <QFileInfo>

#include <algorithm>

QString TWaveformBatch::ResultText(Outcome outcome, const QString &reason) {
  const char *const section = "FmQZDxSrt_Center_Batch";
  switch (outcome) {
    case kPending:
      break;
    case kNotWritable:
      return UiText(section, "Text_NotWritable", QStringLiteral("The file can not be written!"));
    case kError: {
      const QString error = UiText(section, "Text_ResultError", QStringLiteral("error!"));
      return reason.isEmpty() ? error : error + u' ' + reason.simplified();  // one line
    }
    case kDone:
      return UiText(section, "Text_ResultOk", QStringLiteral("Ok!"));
    case kStopped:
      return UiText(section, "Text_ResultStopped", QStringLiteral("user stop!"));
  }
  return {};
}

void TWaveformBatch::Search(const QString &folder, bool subFolders, const QString &extensions,
                            const std::function<void(const QString &)> &onFile) {
  Rows.clear();
  QString start = folder.trimmed();
  if (!start.endsWith('/')) start += '/';
  QStringList files;
  FindFilesRecursive(start + "*.*", files, subFolders);
  std::sort(files.begin(), files.end());
  const QStringList wanted = extensions.toLower().split(';', Qt::SkipEmptyParts);
  for (const QString &file : files) {
    // Entries must equal the file's extension exactly; only their case is evened out, so a space
    // after a semicolon would prevent a match.
    if (!wanted.contains(LowerFileExt(file))) continue;
    if (onFile) onFile(file);
    const QFileInfo info(file);
    Row row;
    row.File = info.fileName();
    row.Folder = info.absolutePath() + '/';
    // The row is still listed, so the reason shows in its result and in Count; its state keeps
    // NextRow from offering it.
    if (!FileWritable(WaveformPathFor(file, {}))) {
      row.Checked = false;
      row.State = kNotWritable;
      row.Result = ResultText(kNotWritable);
    }
    Rows.append(row);
  }
}

namespace {

// A waveform the media is newer than was made from the recording the lesson
// replaced: as one of another envelope, it is made again.
WformEnvelope envelopeOf(const TWaveformBatch::Row &row) {
  const QString waveform = WaveformPathFor(row.Path(), {});
  const WformEnvelope envelope = ReadWformEnvelope(waveform);
  if (envelope != WformEnvelope::Missing && WaveformPredatesMedia(waveform, row.Path()))
    return WformEnvelope::Other;
  return envelope;
}

bool skipKeeps(const TWaveformBatch::Row &row) {
  const WformEnvelope envelope = envelopeOf(row);
  return envelope != WformEnvelope::Missing && envelope != WformEnvelope::Other;
}

}  // namespace

// The search includes row from itself, so a caller moves on by passing a later index or by
// recording a result first. Returns -1 when nothing is left.
int TWaveformBatch::NextRow(int from, Mode mode) const {
  for (int i = std::max(from, 0); i < Rows.size(); ++i) {
    const Row &row = Rows[i];
    if (!row.Checked || row.State != kPending) continue;
    if (mode == kSkip && skipKeeps(row)) continue;
    return i;
  }
  return -1;
}

bool TWaveformBatch::Replaces(int row, Mode mode) const {
  if (mode == kOverwrite) return true;
  // Skip mode still offers rows with an outdated waveform, and those must be written over the old
  // file.
  return mode == kSkip && row >= 0 && row < Rows.size() &&
         envelopeOf(Rows[row]) == WformEnvelope::Other;
}

void TWaveformBatch::SetResult(int row, int result, const QString &reason) {
  if (row < 0 || row >= Rows.size()) return;
  static const Outcome outcomes[] = {kError, kDone, kStopped};
  Row &done = Rows[row];
  // The result indexes the table: 0 is an error, 1 done, 2 stopped. Clamping keeps the index in
  // range, so -1 counts as an error and 5 as stopped.
  done.State = outcomes[std::clamp(result, 0, 2)];
  done.Reason = done.State == kError ? reason.simplified() : QString();
  done.Result = ResultText(done.State, done.Reason);
  if (done.State == kDone) done.Checked = false;
}

TWaveformBatch::Tally TWaveformBatch::Count(Mode mode) const {
  Tally tally;
  for (const Row &row : Rows) {
    if (row.State == kDone) {
      ++tally.Written;
    } else if (row.State == kError || row.State == kNotWritable) {
      // Unwritable rows carry no Reason from Search, only the Result text.
      const QString reason = row.State == kError ? row.Reason : row.Result;
      tally.Failed.append(row.File + QLatin1String(": ") + reason);
    } else if (row.Checked && row.State == kPending && mode == kSkip && skipKeeps(row)) {
      ++tally.Skipped;
    }
  }
  return tally;
}

void TWaveformBatch::CheckAll(bool on) {
  // Ticking a finished or unwritable row does not requeue it, since NextRow also requires
  // kPending.
  for (Row &row : Rows) row.Checked = on;
}

bool RestDue(qint64 sinceRestMs, int sectionMinutes) {
  // Zero or fewer minutes turns rests off. With 5 minutes, a rest is due from 300000 ms on;
  // widening before multiplying avoids int overflow.
  return sectionMinutes > 0 && sinceRestMs >= qint64(sectionMinutes) * 60000;
}
