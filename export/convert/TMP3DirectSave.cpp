/*
 * Builds an MP3 stream by appending copied frame bytes and whole silent frames, so each silence is
 * rounded to a number of frames. SetStreams comes first and reads the silent frame's format, on
 * which the silence lengths rest. For each piece the leading silence is only noted, then written
 * with the first WriteSection, and AppendSilenceMs closes the piece.
 */
#include "export/convert/TMP3DirectSave.h"

#include "export/mpeg/MpegFrame.h"
#include "export/mpeg/MpegReservoir.h"

#include <QDebug>
#include <QIODevice>

#include <cmath>

namespace {

// Samples a layer III decoder puts out before the sound of the first frame it
// is given: the sound of every frame is heard that much later.
constexpr qint64 kLayer3DecoderDelay = 529;
constexpr qint64 kLayer3GranuleSamples = 576;

}  // namespace

void TMP3DirectSave::SetStreams(QIODevice *output, QIODevice *silenceUnit) {
  ClearSections();
  output_ = output;
  BaseOffset = 0;
  pendingLeadMs_ = 0;
  pieceStarts_ = true;
  lastLeadInFrames_ = 0;
  if (silenceUnit && silenceUnit->seek(0)) silenceUnit_ = silenceUnit->readAll();
  const auto *head = reinterpret_cast<const uchar *>(silenceUnit_.constData());
  const bool frame = silenceUnit_.size() >= MpegFrame::kHeaderBytes && MpegFrame::IsHeader(head);
  const MpegFrame header = frame ? MpegFrame::Decode(head) : MpegFrame();
  frameSamples_ = frame ? header.Coefficient() * 8 : 0;
  sampleRate_ = frame ? header.SampleRate() : 0;
  decoderDelay_ = frame && header.layerId == MpegLayer::kIII ? kLayer3DecoderDelay : 0;
}

qint64 TMP3DirectSave::framesForSamples(double samples) const {
  if (frameSamples_ <= 0 || samples <= 0) return 0;
  // At 44,100 Hz with 1152-sample frames, 1000 ms is 38.28 frames, so the result is 38.
  return std::llround(samples / double(frameSamples_));
}

qint32 TMP3DirectSave::SoundAfterLastFrameMs() const {
  if (sampleRate_ <= 0) return 0;
  // Adding the rate less one rounds the division up: at 44,100 Hz, 13.06 ms becomes 14.
  return qint32((kLayer3GranuleSamples * 1000 + sampleRate_ - 1) / sampleRate_);
}

qint64 TMP3DirectSave::FramesForMs(qint64 ms) const {
  return framesForSamples(double(ms) * sampleRate_ / 1000);
}

void TMP3DirectSave::writeSilentFrames(qint64 frames) {
  // A count of zero or below writes nothing, so callers may subtract frames already present
  // without a check.
  for (; frames > 0; --frames) output_->write(silenceUnit_);
}

qint64 TMP3DirectSave::AppendSilenceMs(qint64 ms) {
  if (!output_) return PositionBeforeSilence;
  writePendingSilence(nullptr, 0);
  PositionBeforeSilence = output_->pos() + BaseOffset;
  if (ms != 0) {
    const qint64 shift = SectionsAreFiles ? decoderDelay_ : 0;
    // Within one file the next copy (a repeat, or the next sentence, led in alike) opens with
    // silent frames of its own: they are part of the silence.
    const qint64 ledIn = SectionsAreFiles ? 0 : lastLeadInFrames_;
    // With 500 ms at 44,100 Hz and 1152-sample frames, a file of its own gets (22,050 + 529) /
    // 1152, rounded to 20 frames; within one file the 19 frames lose a lead-in of, say, 2 and 17
    // are written.
    writeSilentFrames(framesForSamples(double(ms) * sampleRate_ / 1000 + shift) - ledIn);
  }
  pieceStarts_ = true;
  return PositionBeforeSilence;
}

void TMP3DirectSave::AppendLeadingSilenceMs(qint64 ms) { pendingLeadMs_ = ms; }

void TMP3DirectSave::writePendingSilence(const char *sectionBytes, qint64 count) {
  const qint64 ms = pendingLeadMs_;
  // Cleared at once so that a later section of the same piece does not get the silence again.
  pendingLeadMs_ = 0;
  if (ms == 0) return;
  const qint64 shift = SectionsAreFiles ? decoderDelay_ : 0;
  const qint64 frames = framesForSamples(double(ms) * sampleRate_ / 1000 - shift);
  writeSilentFrames(frames - (sectionBytes ? SilentFramesAtStart(sectionBytes, count) : 0));
}

void TMP3DirectSave::WriteSilence(double seconds) {
  if (output_) writeSilentFrames(framesForSamples(seconds * sampleRate_));
}

bool TMP3DirectSave::WriteSection(const char *bytes, qint64 count, double seconds) {
  if (!output_) {
    qWarning("TMP3DirectSave: a section came before the output stream was set");
    return false;
  }
  writePendingSilence(bytes, count);
  if (pieceStarts_) lastLeadInFrames_ = SilentFramesAtStart(bytes, count);
  pieceStarts_ = false;
  Section section;
  section.SourceTime = qint64(seconds * 1000 * 10000);
  // Taken after the leading silence is out, so the recorded start is that of the copied bytes; an
  // empty section gets an equal start and end.
  section.OutputStart = output_->pos() + BaseOffset;
  if (count > 0) output_->write(bytes, count);
  section.OutputEnd = output_->pos() + BaseOffset;
  sections_.append(section);
  return true;
}
