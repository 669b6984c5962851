#pragma once

#include "export/flash/TSwfStreamSndCvtr_Base.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>

class TSWFStreamReader;

// The sound stream of a Flash movie: reads its head, indexes the sound block
// of every movie frame, groups the frames that carry MP3 into runs, and turns
// the stream into PCM frame by frame, each piece fitted to its frame's end
// time. Caller's thread.
class TSwfSndStreamH {
 public:
  // Frame number (index + 1) of the last frame the PCM belongs to, the PCM.
  using FrameCallback = std::function<void(int frameNumber, const char *pcm, qint64 bytes)>;

  enum Compression { kPcmNative = 0, kAdpcm = 1, kMp3 = 2, kPcmLittle = 3 };
  static constexpr int kSoundBlockTag = 19;
  static constexpr int kMp3BlockPrefix = 4;  // sample count and seek samples
  static constexpr int kTrialBlocks = 39;

  struct FrameRecord {
    int TagCode = -1;  // 19 with a sound block
    qint64 Offset = -1;
    qint64 Length = 0;
    int Index = 0;
  };

  TSwfSndStreamH();
  ~TSwfSndStreamH();

  // Reads the head (for MP3 with a trial decoding of the first blocks),
  // creates the frame converter and, with index, indexes the blocks and
  // groups the MP3 runs. The reader must outlive the handler.
  void Prepare(const TSWFStreamReader *reader, quint8 rateInteger, quint8 rateFraction, bool index);
  // The PCM, ADPCM or MP3 path by the stream type; other types give nothing.
  void Convert();
  void Stop() { stopped_ = true; }

  void SetFrameCallback(FrameCallback callback) { frameCallback_ = std::move(callback); }
  const QByteArray &WavHeader() const { return wavHeader_; }
  int StreamType() const { return streamType_; }
  int SamplesPerFrame() const { return samplesPerFrame_; }
  int FrameCount() const { return int(frames_.size()); }
  const QList<FrameRecord> &Frames() const { return frames_; }
  int FirstSoundFrame() const { return firstSoundFrame_; }
  const QList<QList<int>> &Mp3Runs() const { return runs_; }

  // The runs of frames after the first one with data: a frame without data
  // stays in its run when the frames on both sides have data (the movie's
  // last frame: when the one before has), two frames without data end it.
  static QList<QList<int>> GroupRuns(const QList<bool> &hasData, int firstSoundFrame);
  // The 44-byte header of PCM from a sound-stream head.
  static QByteArray HeaderFromHead(int compression, int rateIndex, bool stereo, bool sixteenBit);

 private:
  void readHead();
  void indexBlocks();
  QByteArray blockData(int frame) const;
  void report(int frameIndex);
  void silencePiece(int firstFrame, int lastFrame);
  // The PCM and ADPCM paths: each frame decoded (or silent) and fitted.
  void convertFrames();
  void convertMp3();
  // The MP3 path's pieces (TSwfSndStreamH_mp3.cpp).
  QByteArray decodeMp3(const QList<int> &frames) const;
  qint64 mp3Yield(const QList<int> &frames) const;
  void firstSoundFrameMp3();
  void runMp3(const QList<int> &run);

  const TSWFStreamReader *reader_ = nullptr;
  quint8 rateInteger_ = 0;
  quint8 rateFraction_ = 0;
  int streamType_ = kPcmNative;
  int samplesPerFrame_ = 0;
  int channels_ = 1;
  QByteArray wavHeader_;
  QList<FrameRecord> frames_;
  QList<QList<int>> runs_;
  int firstSoundFrame_ = -1;
  int chunkBlocks_ = 12;
  int leadInBlocks_ = 6;
  int runOutBlocks_ = 8;
  bool stopped_ = false;
  std::unique_ptr<TSwfStreamSndCvtr_Base> converter_;
  FrameCallback frameCallback_;
};
