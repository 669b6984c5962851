/*
 * Plans one file per subtitle row in range, then converts them in order with a single converter.
 * Each file is finished only when the next sentence's turn comes, or after the converter's own
 * Finish for the last one. A file that can't be opened or finished is counted and reported while
 * the run goes on, but a source that won't open ends it. Planning is shared by PlannedFiles and
 * ExportSentences, so the names asked about are the names written.
 */
#include "export/sentences/TSentenceExportJob.h"

#include "export/convert/TDxMp3_1file_Extract.h"
#include "export/sentences/ExportTexts.h"
#include "export/sentences/TExportConverter.h"
#include "export/sentences/TPartFile.h"
#include "export/sentences/TSentenceFileNamer.h"
#include "export/sentences/TSrtBlockHandle.h"
#include "export/sentences/TSubtitleRetimer.h"
#include "export/sentences/TWriterProgress.h"
#include "foundation/UiLanguage.h"
#include "platform/win/TSafeSaveFile.h"
#include "subtitles/TSrtHandle_base.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

constexpr qint32 kMp3EndExtensionMs = 26;

}  // namespace

// The feedback is held by reference and has to outlive the job.
TSentenceExportJob::TSentenceExportJob(TSentenceExportSettings settings,
                                       const TExportFeedback &feedback)
    : m_settings(std::move(settings)), m_feedback(feedback) {}

TSentenceExportJob::~TSentenceExportJob() = default;

// The loop sees the flag before its next sentence; the converter is told directly so that the
// current one can stop early.
void TSentenceExportJob::Cancel() {
  m_cancelled = true;
  if (m_running) m_running->Cancel();
}

// With no text wanted, or no room left in the name, the result is empty and the file name is built
// without any sentence text.
QString TSentenceExportJob::sentenceText(const TSrtHandle_base *rows, int row, int limit) const {
  if (!rows || !m_settings.UseText || limit <= 0) return {};
  return TSentenceFileNamer::SentenceNamePart(rows->GetRawText(row), limit, m_settings.CodePage);
}

// Only the first two failures show a message, so a full disk doesn't raise one per sentence. All
// are counted and passed to FailedFile if it is set, and the first reason given is kept for the
// summary.
void TSentenceExportJob::reportFailure(const QString &name, const QString &reason) {
  ++m_failures;
  if (m_firstReason.isEmpty()) m_firstReason = reason;
  if (m_failures <= 2) {
    QString text = QStringLiteral("can not write to the file.\n\n") + name;
    if (!reason.isEmpty()) text += QStringLiteral("\n\n") + reason;
    m_feedback.message(text);
  }
  if (m_feedback.FailedFile) m_feedback.FailedFile(name);
}

// Each file is numbered by its place in the run, whatever fails before it.
QList<std::pair<int, QString>> TSentenceExportJob::plan(const TSrtHandle_base *rows) const {
  const TSentenceExportSettings &s = m_settings;
  const int limit = TSentenceFileNamer::TextLengthLimit(int(s.Folder.size()), s.MaxNameLength,
                                                        int(s.Prefix.size()));
  // Takes the count of all rows, not just those in range.
  const int digits = TSentenceFileNamer::CounterDigits(rows, rows ? rows->GetCount() : 0);
  TBlockRules range;
  range.RangeActive = s.RangeActive;
  range.RangeStartMs = s.RangeStartMs;
  range.RangeEndMs = s.RangeEndMs;
  QList<std::pair<int, QString>> files;
  // Without rows the loop runs once, for row 0, and yields the single file. An empty subtitle
  // gives -1 and so no files.
  const int last = rows ? rows->GetCount() - 1 : 0;
  for (int i = 0; i <= last; ++i) {
    if (rows && !TSrtBlockHandle::IsSentenceInRange(range, rows, i)) continue;
    // The list's size is the number, so skipped rows use none: if only rows 3 and 5 are in range,
    // they get 0 and 1.
    files.append({i, TSentenceFileNamer::FileName(s.Folder, s.Prefix, int(files.size()), digits,
                                                  sentenceText(rows, i, limit))});
  }
  return files;
}

QStringList TSentenceExportJob::PlannedFiles(const TSrtHandle_base *rows) const {
  QStringList names;
  for (const auto &[row, name] : plan(rows))
    if (!TSubtitleRetimer::IsOneOf(name, m_settings.Inputs)) names.append(name);
  return names;
}

void TSentenceExportJob::ExportSentences(const TSrtHandle_base *rows) {
  const TSentenceExportSettings &s = m_settings;
  const QList<std::pair<int, QString>> files = plan(rows);
  const int total = int(files.size());
  const int last = rows ? rows->GetCount() - 1 : 0;
  m_feedback.mainProgress(0, total);
  if (rows && total == 0) {
    m_feedback.message(ExportTexts::NothingToCut(ExportTexts::kSeparateSection, *rows));
    return;
  }
  // An earlier export's files (another lesson's under the same numbers) are
  // replaced only when the learner says so; No writes nothing.
  const QStringList planned = PlannedFiles(rows);
  if (!ExportTexts::MayReplace(m_feedback, ExportTexts::kSeparateSection, planned,
                               staying(planned)))
    return;

  // Runs only after the user has agreed, and before this run creates part files of its own.
  removeLeftovers();
  TExportConverter converter(s);
  converter.Saver().SectionsAreFiles = true;
  // The file the converter writes into; it stays alive until the converter
  // has moved on to the next one, even when it failed.
  std::unique_ptr<TPartFile> current;
  qint32 sentenceStart = 0;
  qint32 sentenceLength = 0;
  TWriterProgress progress(m_feedback, sentenceStart, sentenceLength);
  for (int number = 0; number < total && !m_cancelled; ++number) {
    const auto &[i, name] = files[number];
    const qint32 start = rows ? rows->GetStart(i) : 0;
    // The last row is never extended and ends at its own end time.
    const bool extended = rows && s.SourceIsMp3 && i != last;
    const qint32 end = !rows      ? s.DurationMs
                       : extended ? TSrtBlockHandle::ExtendedEnd(rows, i, kMp3EndExtensionMs)
                                  : rows->GetEnd(i);
    // The file ends before the next sentence begins.
    const qint32 limit = rows ? TSrtBlockHandle::NextSentenceStart(rows, i) : -1;
    // At 50 percent a 3000 ms sentence gets 1500 ms of silence. The length includes the extension,
    // if there is one.
    const qint32 silenceAfter =
        s.ByLength ? qint32(qint64(s.Percent) * (end - start) / 100) : s.SilenceAfterMs;
    sentenceStart = start;
    sentenceLength = end - start;
    m_feedback.fileProgress(0, 10000);
    if (TSubtitleRetimer::IsOneOf(name, s.Inputs)) {
      reportFailure(name, QStringLiteral("The output file is one of the source files."));
      continue;
    }
    // The sentence before is whole once the converter is past it.
    finish(current.get());
    auto file = std::make_unique<TPartFile>(name);
    if (!file->Open()) {
      reportFailure(name, file->Error());
      continue;
    }
    m_feedback.elapsed();
    m_feedback.mainProgress(number, total);
    m_feedback.caption(QStringLiteral("%1 / %2").arg(number + 1).arg(total));
    m_feedback.pump();
    converter.SetRange(start, end);
    try {
      if (!converter.Started()) {
        m_running = &converter;
        if (!converter.Start(&file->File(), s.SilenceBeforeMs, silenceAfter, name)) {
          m_feedback.message(QStringLiteral("Can not open this file:\n\n") + s.SourcePath);
          // The file is dropped but its object is kept, because Finish below still runs on a
          // converter that was given it.
          file->Drop();
          current = std::move(file);
          break;
        }
      } else {
        if (s.ByLength) converter.Converter().SetSilenceAfterMs(silenceAfter);
        converter.Switch(&file->File());
        // Start was given the silence before for the first file; each later file needs it written
        // explicitly after the switch.
        converter.Converter().WriteLeadingSilence();
      }
      // Destroys the previous file's object, which is why it comes after Start or Switch.
      current = std::move(file);
      converter.RunSection(start, end, limit,
                           sentenceLength < 10001 ? WriterProgress() : progress.callback());
    } catch (...) {
      m_feedback.beep();
    }
    m_feedback.pump();
  }
  // The last file gets what the converter adds at its end.
  converter.Finish();
  m_running = nullptr;
  // A file dropped because the source wouldn't open is already closed and is passed over here.
  if (current && current->File().isOpen()) finish(current.get());
  // The end of a run is plain: a full bar (where it stopped, when stopped) and what it wrote.
  m_feedback.mainProgress(m_cancelled ? m_written : total, total);
  m_feedback.message(Summary());
}

// Files of an earlier run of this prefix that a kill or a power cut left
// under their temporary names.
void TSentenceExportJob::removeLeftovers() const {
  const QString &prefix = m_settings.Prefix;
  TSafeSaveFile::RemoveLeftovers(
      m_settings.Folder, TPartFile::kPartSuffix, [&prefix](const QString &name) {
        // Both ends of the name must match, so part files of another prefix or type in the folder
        // are left alone.
        return name.startsWith(prefix, Qt::CaseInsensitive) &&
               name.endsWith(QStringLiteral(".mp3"), Qt::CaseInsensitive);
      });
}

QStringList TSentenceExportJob::staying(const QStringList &planned) const {
  QStringList names;
  // Planned names are full paths while the folder listing gives bare names, so they are cut down
  // before comparing.
  for (const QString &path : planned) names.append(QFileInfo(path).fileName());
  QStringList others;
  const QStringList mp3s =
      QDir(m_settings.Folder).entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name);
  for (const QString &name : mp3s)
    if (name.startsWith(m_settings.Prefix, Qt::CaseInsensitive) && !names.contains(name))
      others.append(name);
  return others;
}

void TSentenceExportJob::finish(TPartFile *file) {
  // A file already closed is ignored, so being reached again after a later sentence failed to open
  // doesn't count it twice.
  if (!file || !file->File().isOpen()) return;
  if (!file->FinishMp3()) {
    reportFailure(file->Name(), file->Error());
    return;
  }
  ++m_written;
  m_files.append(file->Name());
}

QString TSentenceExportJob::Summary() const {
  const char *const section = ExportTexts::kSeparateSection;
  if (m_failures == 0) return ExportTexts::FilesWritten(section, m_written);
  QString text = UiText(section, "Text_FilesFailed",
                        QStringLiteral("%1 files written, %2 could not be written."))
                     .arg(m_written)
                     .arg(m_failures);
  if (!m_firstReason.isEmpty()) text += QStringLiteral("\n\n") + m_firstReason;
  return text;
}
