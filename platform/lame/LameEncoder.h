#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

struct lame_global_struct;

// How LAME codes the channels. Auto lets LAME choose (joint stereo for two
// channels, mono for one).
enum class LameMode { Auto, Stereo, JointStereo, Mono };

// What one encoder stream is set up with. PCM is always 16-bit signed,
// interleaved when there are two channels.
struct LameConfig {
  int inputRate = 44100;  // Hz of the PCM handed to beEncodeChunk
  int outputRate = 0;     // Hz of the MP3 frames; 0 = the input rate. LAME
                          // resamples between the two; it must be an MPEG rate
                          // (8000, 11025, 12000, 16000, 22050, 24000, 32000,
                          // 44100, 48000).
  int channels = 2;       // of the PCM: 1 or 2
  LameMode mode = LameMode::Auto;
  int bitrateKbps = 128;  // constant bit rate; the lowest rate with vbr
  bool vbr = false;
  int maxBitrateKbps = 320;  // highest rate with vbr
  int vbrQuality = 4;        // 0 (best) to 9 (smallest)
  int quality = 5;           // LAME's algorithm quality: 0 (best, slowest) to 9
  bool crc = false;          // frames carry a CRC after the header
  // LAME puts an empty frame first and fills it at beDeinitStream: an "Info"
  // frame for constant, a "Xing" frame for variable bit rate, with LAME's tag.
  // The caller writes vbrHeaderFrame() over the first frame it was given.
  bool writeVbrHeader = false;
};

// An MP3 encoder stream over libmp3lame, shaped like the encoder library the
// export was written against: init the stream, encode chunks of PCM, deinit
// (flush the frames LAME still holds), close. Output bytes are appended to the
// caller's array; no ID3 tag is ever written.
//
// One instance is one stream at a time; not thread-safe, any one thread.
class LameEncoder {
 public:
  LameEncoder();
  ~LameEncoder();
  LameEncoder(const LameEncoder &) = delete;
  LameEncoder &operator=(const LameEncoder &) = delete;

  // Opens a stream (closing an open one first). False, with the reason in
  // *error, when LAME refuses the settings.
  bool beInitStream(const LameConfig &config, QString *error = nullptr);
  bool isOpen() const { return lame_ != nullptr; }

  // LAME's frame in samples times the channel count: the chunk of 16-bit
  // samples callers feed (resampled, a chunk makes more or less than one
  // frame). beEncodeChunk takes any count; 0 when closed.
  int samplesPerChunk() const;

  // Encodes sampleCount 16-bit samples (all channels; a multiple of the
  // channel count) and appends the MP3 bytes LAME has ready to *mp3. LAME
  // holds back up to a few frames; beDeinitStream delivers them. False when
  // the stream is not open or LAME fails.
  bool beEncodeChunk(const qint16 *samples, int sampleCount, QByteArray *mp3);

  // Pads the last frame with silence and appends every frame LAME still
  // holds. The stream then takes no more PCM; beCloseStream frees it.
  bool beDeinitStream(QByteArray *mp3);

  // Ends a section without ending the stream: zeros push every sample LAME
  // holds into whole frames, the bit reservoir is emptied and a new bitstream
  // starts, so the next section neither carries this one's tail nor leans on
  // its bytes. The stream then takes more PCM. False when it is not open.
  bool beFlushSection(QByteArray *mp3);

  // Frees the stream; safe to call when none is open.
  void beCloseStream();

  // MP3 decoders put the sound out this many samples late (their filter bank).
  static constexpr int kDecoderDelay = 529;
  // Samples per channel, at the MP3 rate, that the frames still to come put
  // before the next sample given: LAME's delay and the samples it holds. 0
  // when closed.
  int pendingSamples() const;
  // The zeros a flush ends `pending` samples with: up to a whole frame, and
  // never fewer than 576.
  int flushPadding(int pending) const;
  // Samples per channel of one MP3 frame; 0 when closed.
  int frameSize() const;
  int inputRate() const;
  int outputRate() const;

  // The filled Info/Xing frame, from beDeinitStream until the stream is
  // closed, when it was set up with writeVbrHeader; empty otherwise, and when LAME left the frame
  // out because its frames are too short to hold it (then the stream starts with audio).
  QByteArray vbrHeaderFrame() const { return vbrHeaderFrame_; }

  // LAME's version, e.g. "3.100".
  static QString beVersion();

 private:
  lame_global_struct *lame_ = nullptr;
  int channels_ = 2;
  bool writeVbrHeader_ = false;
  bool flushed_ = false;
  std::vector<qint16> input_;  // LAME's interleaved entry point takes non-const PCM
  std::vector<unsigned char> output_;
  QByteArray vbrHeaderFrame_;
};
