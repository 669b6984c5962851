/*
 * Turns a Flash movie's sound stream into PCM pieces that follow the movie's frame clock. Prepare
 * reads the stream head, indexes one sound block per movie frame and picks a converter. Convert
 * then walks the frames by stream type and passes each piece through report, which fits it to its
 * frame's end time and calls the callback. The frame index, the WAV header and the converter are
 * shared by these steps, so Prepare has to come before Convert.
 */
#include "export/flash/TSwfSndStreamH.h"

#include "audio_analysis/wave/WaveHeader.h"
#include "export/decode/TMp3ToWav_Stream_Main.h"
#include "export/flash/TSwfStreamSndCvtr_adpcm.h"
#include "platform/bass/TSWFStreamReader.h"
#include "playback/engines/SwfFrames.h"

#include <QBuffer>
#include <QDebug>

#include <algorithm>

namespace {

constexpr int kShowFrameTag = 1;
constexpr int kSampleRates[] = {5512, 11025, 22050, 44100};
constexpr int kPcmTag = 1;
// A movie without a sound-stream head still gets a clock for its silence.
constexpr int kHeadlessRateIndex = 2;

}  // namespace

TSwfSndStreamH::TSwfSndStreamH() = default;

TSwfSndStreamH::~TSwfSndStreamH() = default;

// Builds the header by arithmetic from the head's fields. Stereo 16-bit at rate index 3 gives
// BlockAlign 2 * 16 / 8 = 4 and ByteRate 44100 * 4 = 176400. The mask keeps the rate index inside
// the four-entry table.
QByteArray TSwfSndStreamH::HeaderFromHead(int compression, int rateIndex, bool stereo,
                                          bool sixteenBit) {
  TWavHeaderRec header;
  InitPcmWavHeader(header);
  header.Channels = stereo ? 2 : 1;
  header.SampleRate = quint32(kSampleRates[rateIndex & 3]);
  // Compressed sound decodes to 16 bits whatever the flag says.
  header.BitsPerSample = sixteenBit || compression == kAdpcm || compression == kMp3 ? 16 : 8;
  header.BlockAlign = quint16(header.Channels * header.BitsPerSample / 8);
  header.ByteRate = header.SampleRate * header.BlockAlign;
  const bool pcm = compression == kPcmNative || compression == kPcmLittle || compression == kAdpcm;
  header.FormatTag = pcm ? kPcmTag : 0;
  return WavHeaderBytes(header);
}

// Resets the frame index, the runs and the stop flag, and makes a new converter whose count of
// written bytes starts at 0. Without index frames_ stays empty, and Convert then reports nothing.
void TSwfSndStreamH::Prepare(const TSWFStreamReader *reader, quint8 rateInteger,
                             quint8 rateFraction, bool index) {
  reader_ = reader;
  rateInteger_ = rateInteger;
  rateFraction_ = rateFraction;
  stopped_ = false;
  frames_.clear();
  runs_.clear();
  firstSoundFrame_ = -1;
  readHead();
  if (streamType_ == kMp3) {
    chunkBlocks_ = 12;
    leadInBlocks_ = 6;
    runOutBlocks_ = 8;
  }
  int frameCount = 0;
  if (index) {
    indexBlocks();
    frameCount = int(frames_.size());
  }
  // Byte 34 of a WAV header is the low byte of the bits per sample; the converter needs it to
  // choose the silence value.
  const int bits = streamType_ == kAdpcm || streamType_ == kMp3 ? 16 : wavHeader_.at(34);
  if (streamType_ == kAdpcm) {
    auto adpcm = std::make_unique<TSwfStreamSndCvtr_adpcm>(wavHeader_, frameCount, rateInteger,
                                                           rateFraction, bits);
    adpcm->SetStreamFormat(channels_, samplesPerFrame_, TSwfStreamSndCvtr_adpcm::kPacketSamples);
    converter_ = std::move(adpcm);
  } else if (streamType_ == kMp3) {
    converter_ = std::make_unique<TSwfStreamSndCvtr_Mp3>(wavHeader_, frameCount, rateInteger,
                                                         rateFraction, bits);
  } else {
    converter_ = std::make_unique<TSwfStreamSndCvtr_Base>(wavHeader_, frameCount, rateInteger,
                                                          rateFraction, bits);
  }
}

void TSwfSndStreamH::readHead() {
  streamType_ = kPcmNative;
  samplesPerFrame_ = 0;
  channels_ = 1;
  // These defaults stand when the movie has no stream head: mono, 16-bit, 22050 Hz, so the silent
  // frames still have a byte rate to be measured with.
  wavHeader_ = HeaderFromHead(kPcmNative, kHeadlessRateIndex, false, true);
  SwfSoundStreamHead head;
  if (!reader_->SoundStreamHead(&head)) return;
  streamType_ = head.compression;
  samplesPerFrame_ = head.sampleCount;
  channels_ = head.stereo ? 2 : 1;
  wavHeader_ = HeaderFromHead(head.compression, head.rateIndex, head.stereo, head.sixteenBit);
  if (streamType_ != kMp3) return;
  // The first blocks after the head, decoded once, tell the decoded format.
  QByteArray mp3;
  int blocks = 0;
  bool afterHead = false;
  for (const SwfTag &tag : reader_->Tags()) {
    if (tag.code == TSWFStreamReader::kSoundStreamHead ||
        tag.code == TSWFStreamReader::kSoundStreamHead2) {
      afterHead = true;
    } else if (afterHead && tag.code == kSoundBlockTag) {
      // Blocks before the head are not counted. Counting stops the loop after kTrialBlocks blocks,
      // which bounds the cost of the trial however long the movie is.
      if (++blocks > kTrialBlocks) break;
      if (tag.length > kMp3BlockPrefix) mp3.append(reader_->TagData(tag).mid(kMp3BlockPrefix));
    }
  }
  QBuffer in(&mp3), out;
  in.open(QIODevice::ReadOnly);
  out.open(QIODevice::WriteOnly);
  TMp3ToWav_Stream_Main trial;
  trial.SetStreams(&in, &out);
  trial.Convert(false);
  const QByteArray decoded = trial.GetWavHeader();
  // Bytes 22 and 24: channels and rate; a trial that decoded nothing keeps the head's.
  if (decoded.size() == 44 && decoded.at(22) != 0 && decoded.mid(24, 4) != QByteArray(4, '\0'))
    wavHeader_ = decoded;
}

void TSwfSndStreamH::indexBlocks() {
  int present = 0;
  for (const SwfTag &tag : reader_->Tags()) present += tag.code == kShowFrameTag;
  const int declared = reader_->Header().frameCount;
  // Frames are limited to those both declared and ended by a show-frame tag: 100 declared with 80
  // present gives 80 records.
  const int count = std::min(declared, present);
  if (declared > present)
    qWarning() << "Flash sound: the movie declares" << declared << "frames and holds" << present;
  frames_.resize(count);
  for (int i = 0; i < count; ++i) frames_[i].Index = i;
  const qint64 prefix = streamType_ == kMp3 ? kMp3BlockPrefix : 0;
  for (const SwfTag &tag : reader_->Tags()) {
    // An MP3 block with nothing beyond its 4-byte prefix counts as no data, and blocks past the
    // last counted frame are dropped. A second block in the same frame replaces the first one's
    // record.
    if (tag.code != kSoundBlockTag || tag.length - prefix <= 0 || tag.frame >= count) continue;
    FrameRecord &record = frames_[tag.frame];
    record.TagCode = kSoundBlockTag;
    record.Offset = tag.offset + prefix;  // after the tag header as it was read
    record.Length = tag.length - prefix;
  }
  QList<bool> hasData;
  for (const FrameRecord &record : frames_) hasData.append(record.TagCode == kSoundBlockTag);
  firstSoundFrame_ = int(hasData.indexOf(true));
  if (streamType_ == kMp3 && firstSoundFrame_ >= 0) runs_ = GroupRuns(hasData, firstSoundFrame_);
}

// With data flags 1 1 0 1 0 0 1 and first frame 0, the runs are {1, 2, 3} and {6}. Frame 2 is a
// single gap and stays in, frame 4 is left out because frame 5 is empty too, and frame 5 closes
// the run. The first sound frame is in no run, as it is converted separately.
QList<QList<int>> TSwfSndStreamH::GroupRuns(const QList<bool> &hasData, int firstSoundFrame) {
  QList<QList<int>> runs{{}};
  const int n = int(hasData.size());
  for (int f = firstSoundFrame + 1; f < n; ++f) {
    if (hasData[f]) {
      runs.last().append(f);
      continue;
    }
    const bool after = f + 1 < n ? hasData[f + 1] : true;
    if (hasData[f - 1] && after) {
      // Only the second empty frame in a row opens a new run, so a longer gap doesn't add empty
      // ones.
      runs.last().append(f);
    } else if (f >= 2 && hasData[f - 2] && !hasData[f - 1] && !runs.last().isEmpty()) {
      runs.append(QList<int>());
    }
  }
  // A run opened by a gap that no sound follows is still empty here; callers take first() and
  // last() of each run, so it must go.
  if (runs.last().isEmpty()) runs.removeLast();
  return runs;
}

QByteArray TSwfSndStreamH::blockData(int frame) const {
  const FrameRecord &record = frames_[frame];
  if (record.TagCode != kSoundBlockTag) return {};
  SwfTag tag;
  tag.offset = record.Offset;
  tag.length = record.Length;
  return reader_->TagData(tag);
}

// Fitting comes first because it sets the final length and advances the output count, even without
// a callback. The pointer leads into the converter's buffer, which the next piece replaces, so a
// callback must copy what it keeps.
void TSwfSndStreamH::report(int frameIndex) {
  converter_->FitToFrame(frameIndex);
  if (frameCallback_)
    frameCallback_(frameIndex + 1, converter_->Pcm().constData(), converter_->Pcm().size());
}

// Covers a whole range with one callback: frames 3 to 5 arrive as a single piece under frame
// number 6.
void TSwfSndStreamH::silencePiece(int firstFrame, int lastFrame) {
  converter_->MakeSilence(SwfFramesToMs(lastFrame + 1, rateInteger_, rateFraction_) -
                          SwfFramesToMs(firstFrame, rateInteger_, rateFraction_));
  report(lastFrame);
}

void TSwfSndStreamH::Convert() {
  if (!converter_) return;
  switch (streamType_) {
    case kPcmNative:
    case kPcmLittle:
    case kAdpcm:
      convertFrames();
      break;
    case kMp3:
      convertMp3();
      break;
    default:
      break;
  }
}

void TSwfSndStreamH::convertFrames() {
  // The stop flag is read between frames, so a Stop from inside the callback ends the loop after
  // the frame just reported.
  for (int i = 0; i < frames_.size() && !stopped_; ++i) {
    if (frames_[i].TagCode == kSoundBlockTag) {
      const QByteArray data = blockData(i);
      converter_->Decode(data.constData(), data.size());
    } else {
      converter_->MakeSilence(SwfFramesToMs(1, rateInteger_, rateFraction_));
    }
    report(i);
  }
}
