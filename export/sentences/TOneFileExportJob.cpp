/*
 * Runs the whole one-file export: it plans the blocks, asks before replacing files, converts block
 * by block into a part file, and finally re-times the subtitles. One converter serves all blocks,
 * started on the first and switched to a new target for each later one. In modes 0 and 1 a block
 * is built in memory or in a temporary file and then appended to the MP3, while its offsets are
 * noted in the block list. The re-timer reads those offsets, so it has to run before the MP3 is
 * finished and its bytes move.
 */
#include "export/sentences/TOneFileExportJob.h"

#include "export/convert/TDxMp3_1file_Extract.h"
#include "export/sentences/ExportTexts.h"
#include "export/sentences/TExportConverter.h"
#include "export/sentences/TPartFile.h"
#include "export/sentences/TSrtBlockHandle.h"
#include "export/sentences/TSubtitleRetimer.h"
#include "export/sentences/TWriterProgress.h"
#include "foundation/FileUtils.h"
#include "foundation/UiLanguage.h"
#include "playback/engines/TBassGetDur_user.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

constexpr qint32 kOneFileMp3EndExtensionMs = 26;

// Appends the whole of `from` to the end of `to` `times` times; false when a
// write fails.
bool appendCopies(QIODevice &from, QFile &to, int times) {
  to.seek(to.size());
  for (int k = 0; k < times; ++k) {
    from.seek(0);
    while (!from.atEnd()) {
      const QByteArray chunk = from.read(1 << 20);
      if (chunk.isEmpty() || to.write(chunk) != chunk.size()) return false;
    }
  }
  return to.flush();
}

// The position goes back to 0 as well, so that the next block is written from the start of the
// target.
void empty(QIODevice *target) {
  if (auto *memory = qobject_cast<QBuffer *>(target)) {
    memory->buffer().clear();
    memory->seek(0);
  } else if (auto *file = qobject_cast<QFile *>(target)) {
    file->resize(0);
    file->seek(0);
  }
}

}  // namespace

TOneFileExportJob::TOneFileExportJob(TOneFileSettings settings, const TExportFeedback &feedback)
    : m_settings(std::move(settings)), m_feedback(feedback) {}

TOneFileExportJob::~TOneFileExportJob() = default;

// The flag stops the loop before its next block, and the converter is told too so that a block
// under way can end early. Outside a conversion m_running is null and only the flag is set.
void TOneFileExportJob::Cancel() {
  m_cancelled = true;
  if (m_running) m_running->Cancel();
}

QString TOneFileExportJob::MakeOutputMp3Name(const QString &folder, const QString &prefix,
                                             const QString &source) {
  return TSubtitleRetimer::MakeSubtitleName(folder, prefix, source, QStringLiteral(".mp3"));
}

// The name is joined straight to the folder, so the folder has to end with a separator.
QString TOneFileExportJob::TempFileName(const QString &folder) {
  QDir().mkpath(folder);
  const QString first = folder + QStringLiteral("mp3dbtmp.tmp");
  if (FileWritable(first)) return first;
  for (int n = 1; n < 10; ++n) {
    const QString name = folder + QStringLiteral("mp3dbtmp.%1.tmp").arg(n);
    if (FileWritable(name)) return name;
  }
  return folder + QStringLiteral("mp3dbtmp.10.tmp");
}

bool TOneFileExportJob::outputsAreFree(const QStringList &names) {
  for (const QString &name : names) {
    if (!TSubtitleRetimer::IsOneOf(name, m_settings.Inputs)) continue;
    m_feedback.message(QStringLiteral("The output file is one of the source files:\n\n") + name);
    return false;
  }
  return true;
}

// Returns false so that a caller can report and leave in one statement.
bool TOneFileExportJob::cannotWrite(const QString &reason) {
  m_feedback.message(QStringLiteral("can not write to the file.\n\n") + m_mp3Name +
                     QStringLiteral("\n\n") + reason);
  return false;
}

bool TOneFileExportJob::finishMp3(TPartFile &part) {
  return part.FinishMp3() || cannotWrite(part.Error());
}

bool TOneFileExportJob::RunExtraction(TSrtHandle_base *rows) {
  const TOneFileSettings &s = m_settings;
  const int repeats = s.Mode == 0 ? std::max(1, s.RepeatCount) : 1;
  // In mode 1 this value goes only to the re-timer; the blocks themselves are converted with no
  // silence after them.
  const qint32 silenceAfter = s.Mode == 0 ? s.SilenceAfterMs : s.Mode == 1 ? s.MaxGapMs : 0;
  // LRC lines carry only start times, so the last row is given an end just before the source's
  // end. This changes the caller's rows.
  if (rows && rows->IsLrc && rows->GetCount() > 0)
    rows->SetEnd(rows->GetCount() - 1, s.DurationMs - 1);
  TBlockRules rules;
  rules.Mode = s.Mode;
  rules.DurationMs = s.DurationMs;
  rules.RangeStartMs = s.RangeStartMs;
  rules.RangeEndMs = s.RangeEndMs;
  rules.RangeActive = s.RangeActive;
  rules.ExtensionMs = s.Mode == 0 && s.SourceIsMp3 && s.Direct ? kOneFileMp3EndExtensionMs : 0;
  rules.MaxGapMs = s.MaxGapMs;
  TSrtBlockHandle blocks;
  blocks.BuildBlocks(rules, rows);
  if (rows && blocks.BlockCount() == 0) {
    m_feedback.message(ExportTexts::NothingToCut(ExportTexts::kOneFileSection, *rows));
    return false;
  }

  m_mp3Name = MakeOutputMp3Name(s.Folder, s.Prefix, s.SourcePath);
  QStringList outputs = {m_mp3Name};
  if (rows) {
    m_subtitleName =
        TSubtitleRetimer::MakeSubtitleName(s.Folder, s.Prefix, s.SubtitleFile, s.Extension);
    outputs.append(m_subtitleName);
  }
  // Checked before anything is opened for writing, since an output over an input would destroy the
  // source.
  if (!outputsAreFree(outputs)) return false;
  // Files of an earlier export of this lesson are replaced only when the
  // learner says so; No writes nothing.
  if (rows)
    outputs += TSubtitleRetimer::OtherSubtitleNames(m_subtitleName, s.OtherSubtitles, s.Folder,
                                                    s.Prefix, s.Extension);
  outputs.removeAll(QString());
  // The MP3 and the main subtitle have already passed the check above, so only names of other
  // subtitles can drop out here.
  outputs.removeIf([&s](const QString &name) { return TSubtitleRetimer::IsOneOf(name, s.Inputs); });
  if (!ExportTexts::MayReplace(m_feedback, ExportTexts::kOneFileSection, outputs)) return false;

  // Only named here; it is opened when the first long block needs it. Like the memory buffer and
  // the part file, it is declared before the converter and so outlives it.
  QFile temp(TempFileName(s.TempFolder));
  QBuffer memory;
  memory.open(QIODevice::ReadWrite);
  // Under a temporary name until it is whole; removed when it fails.
  TPartFile part(m_mp3Name);
  if (!part.Open()) return cannotWrite(part.Error());
  QFile &mp3 = part.File();
  TExportConverter converter(s);
  TMP3DirectSave &saver = converter.Saver();
  qint32 blockStart = 0;
  qint32 blockLength = 0;
  TWriterProgress progress(m_feedback, blockStart, blockLength);
  progress.ShowPosition = true;
  const int count = blocks.BlockCount();
  const QString gettingData = UiText(ExportTexts::kOneFileSection, "Text_GettingData",
                                     QStringLiteral("geting data ........"));
  m_feedback.fileProgress(0, 10000);
  m_feedback.mainProgress(0, count);
  m_feedback.pump();
  bool failed = false;
  QString failure;  // the system's reason why the MP3 could not be written

  for (int b = 0; b < count && !m_cancelled; ++b) {
    m_feedback.fileProgress(0, 10000);
    m_feedback.mainProgress(b + 1, count);
    m_feedback.caption(gettingData + QStringLiteral("%1/%2").arg(b + 1).arg(count));
    m_feedback.pump();
    const qint32 start = blocks.GetStart(b);
    const qint32 end = blocks.GetEnd(b);
    qint32 blockSilence = silenceAfter;
    if (s.Mode == 1) blockSilence = 0;
    // A 4000 ms block at 150 percent gets 6000 ms of silence. The product is taken in 64 bits
    // because it could overflow 32.
    if (s.Mode == 0 && s.ByLength) blockSilence = qint32(qint64(end - start) * s.Percent / 100);
    m_feedback.position(start);
    blockStart = start;
    blockLength = end - start;
    QIODevice *target = &mp3;
    // Mode 2 writes straight into the MP3, as nothing is repeated. Other blocks are built apart so
    // that the finished bytes can be appended several times.
    if (s.Mode != 2) {
      target = &memory;
      // A block of exactly 300000 ms still stays in memory; a longer one goes to the temporary
      // file.
      if (blockLength > kLongBlockMs) {
        // Opened once and cut to zero length, because an earlier run may have left content in it.
        // Later long blocks reuse it after empty() has cleared it.
        if (!temp.isOpen() && (!temp.open(QIODevice::ReadWrite) || !temp.resize(0))) {
          m_feedback.message(QStringLiteral("can not write to the file.\n\n") + temp.fileName());
          failed = true;
          break;
        }
        target = &temp;
      }
    }
    converter.SetRange(start, end);
    if (!converter.Started()) {
      // Set before Start so that Cancel can already reach the converter.
      m_running = &converter;
      if (!converter.Start(target, 0, blockSilence, m_mp3Name)) {
        m_feedback.message(QStringLiteral("Can not open this file:\n\n") + s.SourcePath);
        failed = true;
        break;
      }
    } else {
      // The silence given to Start holds for later blocks unless it depends on their length.
      if (s.Mode == 0 && s.ByLength) converter.Converter().SetSilenceAfterMs(blockSilence);
      converter.Switch(target);
    }
    // A block ends before the sentence after it begins (a whole range has none after it).
    const qint32 limit =
        s.Mode == 2 ? -1 : TSrtBlockHandle::NextSentenceStart(rows, blocks.GetLastLine(b));
    // Blocks of up to 10000 ms run without a progress callback.
    converter.RunSection(start, end, limit,
                         blockLength < 10001 ? WriterProgress() : progress.callback());
    ++m_blocksWritten;
    if (s.Mode == 2) continue;
    TSrtBlockRec &rec = blocks.GetBlockInfo(b);
    // Taken before the append, as the file's size is then the offset of the first copy. With a
    // 50000-byte block and 3 repeats, OutputEnd lies 150000 bytes further on while CopySize stays
    // 50000.
    rec.OutputStart = mp3.size();
    rec.AudioEnd = saver.PositionBeforeSilence;
    if (!appendCopies(*target, mp3, repeats)) {
      failure = part.WriteFailure();
      break;
    }
    rec.OutputEnd = mp3.size();
    rec.CopySize = qint32(target->size());
    saver.BaseOffset = mp3.size();
    // Must be measured before empty() discards the block.
    rec.CopyDuration = BassStreamDuration100ns(target);
    empty(target);
  }
  // Also reached after a break or a cancel, and before the flush below, so that whatever the
  // converter still writes is covered by the error check.
  converter.Finish();
  m_running = nullptr;
  m_feedback.mainProgress(0, count);
  if (!failed && failure.isEmpty() && (!mp3.flush() || mp3.error() != QFileDevice::NoError))
    failure = part.WriteFailure();
  if (!failure.isEmpty()) return cannotWrite(failure);
  // The message was already shown where the flag was set. Leaving here without finishing lets the
  // part file be removed with its object.
  if (failed) return false;
  if (!rows) return finishMp3(part) && done({m_mp3Name});

  // A cancelled run comes here too: the blocks written so far become a finished MP3 with its
  // subtitle, and Stopped tells the re-timer.
  m_feedback.pump();
  TRetimeInput input;
  static_cast<TExportRunSettings &>(input) = s;
  input.SilenceAfterMs = silenceAfter;
  input.Source = rows;
  input.Blocks = &blocks;
  input.Mode = s.Mode;
  input.RepeatCount = repeats;
  input.OutputMs = qint32(BassStreamDurationMs(&mp3));
  input.Stopped = m_cancelled;
  input.Output = &mp3;
  input.Saver = &saver;
  TSrtHandle retimed;
  TSubtitleRetimer retimer(m_feedback);
  retimer.RetimeSubtitle(input, &retimed);
  // Comes after the re-timing because finishing may put a frame at the head of the file, which
  // would shift every offset noted in the blocks.
  if (!finishMp3(part)) return false;
  // The MP3 already has its final name at this point and stays, even though the run returns false.
  if (!TSubtitleRetimer::SaveRetimed(&retimed, m_subtitleName, s.Extension)) {
    m_feedback.message(QStringLiteral("can not write to the file.\n\n") + m_subtitleName);
    return false;
  }
  const QStringList others = retimer.WriteOtherSubtitles(
      rows, &retimed, m_subtitleName, s.OtherSubtitles, s.Folder, s.Prefix, s.Extension, s.Inputs);
  return done(QStringList{m_mp3Name, m_subtitleName} + others);
}

// The end of a run is plain: both bars full and the files it wrote.
bool TOneFileExportJob::done(const QStringList &files) {
  m_feedback.mainProgress(1, 1);
  m_feedback.fileProgress(1, 1);
  m_feedback.message(ExportTexts::FilesWritten(ExportTexts::kOneFileSection, int(files.size())) +
                     QStringLiteral("\n\n") + files.join(u'\n'));
  return true;
}
