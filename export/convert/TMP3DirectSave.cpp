#include "export/convert/TMP3DirectSave.h"

#include <QDebug>
#include <QIODevice>

qint64 TMP3DirectSave::MpegFramesForMs(qint64 ms) { return ms * 44100 / 1152000; }

void TMP3DirectSave::SetStreams(QIODevice *output, QIODevice *silenceUnit) {
  ClearSections();
  output_ = output;
  BaseOffset = 0;
  if (silenceUnit && silenceUnit->seek(0)) silenceUnit_ = silenceUnit->readAll();
}

qint64 TMP3DirectSave::AppendSilenceMs(qint64 ms) {
  if (!output_) return PositionBeforeSilence;
  PositionBeforeSilence = output_->pos() + BaseOffset;
  if (ms != 0 && !silenceUnit_.isEmpty()) {
    for (qint64 n = MpegFramesForMs(ms); n > 0; --n) output_->write(silenceUnit_);
  }
  return PositionBeforeSilence;
}

bool TMP3DirectSave::WriteSection(const char *bytes, qint64 count, double seconds) {
  if (!output_) {
    qWarning("TMP3DirectSave: a section came before the output stream was set");
    return false;
  }
  Section section;
  section.SourceTime = qint64(seconds * 1000 * 10000);
  section.OutputStart = output_->pos() + BaseOffset;
  if (count > 0) output_->write(bytes, count);
  section.OutputEnd = output_->pos() + BaseOffset;
  sections_.append(section);
  return true;
}
