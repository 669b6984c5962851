#include "export/sentences/TSentenceExportJob.h"

#include "export/convert/TDxMp3_1file_Extract.h"
#include "export/sentences/TExportConverter.h"
#include "export/sentences/TSentenceFileNamer.h"
#include "export/sentences/TSrtBlockHandle.h"
#include "export/sentences/TSubtitleRetimer.h"
#include "export/sentences/TWriterProgress.h"
#include "subtitles/TSrtHandle_base.h"

#include <QFile>

#include <deque>
#include <memory>

namespace {

constexpr qint32 kMp3EndExtensionMs = 26;
constexpr size_t kMostOpenFiles = 4;

}  // namespace

TSentenceExportJob::TSentenceExportJob(TSentenceExportSettings settings,
                                       const TExportFeedback &feedback)
    : m_settings(std::move(settings)), m_feedback(feedback) {}

TSentenceExportJob::~TSentenceExportJob() = default;

void TSentenceExportJob::Cancel() {
  m_cancelled = true;
  if (m_running) m_running->Cancel();
}

QString TSentenceExportJob::sentenceText(const TSrtHandle_base *rows, int row, int limit) const {
  if (!rows || !m_settings.UseText || limit <= 0) return {};
  return TSentenceFileNamer::SentenceNamePart(rows->GetRawText(row), limit, m_settings.CodePage);
}

void TSentenceExportJob::reportFailure(const QString &name, const QString &reason) {
  ++m_failures;
  if (m_failures <= 2) {
    QString text = QStringLiteral("can not write to the file.\n\n") + name;
    if (!reason.isEmpty()) text += QStringLiteral("\n\n") + reason;
    m_feedback.message(text);
  }
  if (m_feedback.FailedFile) m_feedback.FailedFile(name);
}

void TSentenceExportJob::ExportSentences(const TSrtHandle_base *rows) {
  const TSentenceExportSettings &s = m_settings;
  const int limit = TSentenceFileNamer::TextLengthLimit(int(s.Folder.size()), s.MaxNameLength,
                                                        int(s.Prefix.size()));
  const int digits = TSentenceFileNamer::CounterDigits(rows, rows ? rows->GetCount() : 0);
  TBlockRules range;
  range.RangeActive = s.RangeActive;
  range.RangeStartMs = s.RangeStartMs;
  range.RangeEndMs = s.RangeEndMs;
  const int last = rows ? rows->GetCount() - 1 : 0;
  int total = rows ? 0 : 1;
  for (int i = 0; rows && i <= last; ++i)
    total += TSrtBlockHandle::IsSentenceInRange(range, rows, i);
  m_feedback.mainProgress(0, total);

  TExportConverter converter(s);
  std::deque<std::unique_ptr<QFile>> open;
  qint32 sentenceStart = 0;
  qint32 sentenceLength = 0;
  TWriterProgress progress(m_feedback, sentenceStart, sentenceLength);

  for (int i = 0; i <= last && !m_cancelled; ++i) {
    if (rows && !TSrtBlockHandle::IsSentenceInRange(range, rows, i)) continue;
    const qint32 start = rows ? rows->GetStart(i) : 0;
    qint32 end = rows ? rows->GetEnd(i) : s.DurationMs;
    if (rows && s.SourceIsMp3 && i != last) end += kMp3EndExtensionMs;
    const qint32 silenceAfter =
        s.ByLength ? qint32(qint64(s.Percent) * (end - start) / 100) : s.SilenceAfterMs;
    sentenceStart = start;
    sentenceLength = end - start;
    m_feedback.fileProgress(0, 10000);
    const QString name = TSentenceFileNamer::FileName(s.Folder, s.Prefix, m_written, digits,
                                                      sentenceText(rows, i, limit));
    if (TSubtitleRetimer::IsOneOf(name, s.Inputs)) {
      reportFailure(name, QStringLiteral("The output file is one of the source files."));
      continue;
    }
    auto file = std::make_unique<QFile>(name);
    if (!file->open(QIODevice::ReadWrite) || !file->resize(0)) {
      reportFailure(name, file->errorString());
      continue;
    }
    m_feedback.elapsed();
    m_feedback.mainProgress(m_written, total);
    ++m_written;
    m_feedback.caption(QStringLiteral("%1 / %2").arg(m_written).arg(total));
    m_feedback.pump();
    converter.SetRange(start, end);
    try {
      if (!converter.Started()) {
        m_running = &converter;
        if (!converter.Start(file.get(), s.SilenceBeforeMs, silenceAfter, name)) {
          m_feedback.message(QStringLiteral("Can not open this file:\n\n") + s.SourcePath);
          file->close();
          QFile::remove(name);
          --m_written;
          break;
        }
      } else {
        if (s.ByLength) converter.Converter().SetSilenceAfterMs(silenceAfter);
        converter.Switch(file.get());
        converter.Converter().WriteLeadingSilence();
      }
      converter.RunSection(start, end,
                           sentenceLength < 10001 ? WriterProgress() : progress.callback());
    } catch (...) {
      m_feedback.beep();
    }
    if (!file->flush() || file->error() != QFileDevice::NoError) {
      reportFailure(name, file->errorString());
      file->close();
      QFile::remove(name);
      --m_written;
      continue;
    }
    m_files.append(name);
    open.push_back(std::move(file));
    m_feedback.pump();
    while (open.size() > kMostOpenFiles) open.pop_front();
  }
  converter.Finish();
  m_running = nullptr;
  for (const auto &file : open) {
    if (file->flush() && file->error() == QFileDevice::NoError) continue;
    reportFailure(file->fileName(), file->errorString());
    m_files.removeAll(file->fileName());
  }
  m_feedback.mainProgress(m_written, total);
}
