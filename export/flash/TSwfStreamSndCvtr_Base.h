#pragma once

#include <QByteArray>

// Turns the sound block of one movie frame into PCM and fits it to the
// frame's time on the movie's clock: the output after frame i ends exactly at
// the end time of frame i, rounded down to whole sample frames. The base
// copies uncompressed blocks as they are. Caller's thread.
class TSwfStreamSndCvtr_Base {
 public:
  static constexpr int kSilenceBlockBytes = 8192;

  // wavHeader: the 44-byte header of the output PCM.
  TSwfStreamSndCvtr_Base(const QByteArray &wavHeader, int frameCount, quint8 rateInteger,
                         quint8 rateFraction, int bits);
  virtual ~TSwfStreamSndCvtr_Base();

  // The frame's PCM from its sound block's data.
  virtual void Decode(const char *data, qint64 length);
  // The frame's PCM as silence of about ms (fitting sets its length).
  void MakeSilence(qint64 ms);
  void SetPcm(QByteArray pcm) { pcm_ = std::move(pcm); }
  // Pads with silence or cuts the PCM so the output ends at the end of the
  // frame with that index; counts it as output.
  void FitToFrame(int frameIndex);
  // Output bytes that end at the end of frame index i.
  qint64 FrameEndBytes(int frameIndex) const;

  const QByteArray &Pcm() const { return pcm_; }
  qint64 BytesWritten() const { return written_; }
  quint16 Channels() const { return channels_; }
  quint32 SampleRate() const { return rate_; }
  quint16 BlockAlign() const { return blockAlign_; }
  quint32 BytesPerSecond() const { return bytesPerSecond_; }
  int FrameCount() const { return frameCount_; }

 protected:
  QByteArray pcm_;

 private:
  int frameCount_;
  quint8 rateInteger_;
  quint8 rateFraction_;
  quint16 channels_ = 0;
  quint32 rate_ = 0;
  quint16 blockAlign_ = 0;
  quint32 bytesPerSecond_ = 0;
  QByteArray silence_;
  qint64 written_ = 0;
};

// The MP3 path's converter: the MP3 path decodes whole chunks itself and
// uses only the fitting.
class TSwfStreamSndCvtr_Mp3 : public TSwfStreamSndCvtr_Base {
 public:
  using TSwfStreamSndCvtr_Base::TSwfStreamSndCvtr_Base;
};
