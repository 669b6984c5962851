#pragma once

#include "export/flash/TSwfSndStreamH.h"
#include "platform/bass/TSWFStreamReader.h"

#include <QString>

#include <functional>

// Extracts the sound stream of a Flash movie as PCM, frame by frame on the
// movie's clock, through the stream handler's frame callback. Caller's thread.
class TExtractFlashMp3 {
 public:
  using StatusControl = std::function<void(const QString &text)>;

  // Loads the movie and prepares the stream handler; false when the file is
  // no Flash movie or can not be read.
  bool Prepare(const QString &path, bool index);
  // The same from the movie's bytes.
  bool PrepareBytes(const QByteArray &movie, bool index);

  void GetFrameInfo(int *frameCount, quint8 *rateInteger, quint8 *rateFraction) const;
  const QByteArray &GetWavHeader() const { return stream_.WavHeader(); }
  void Abort() { stream_.Stop(); }
  void Extract() { stream_.Convert(); }

  void SetStatusControl(StatusControl status) { status_ = std::move(status); }
  TSwfSndStreamH &Stream() { return stream_; }
  const SwfHeader &Header() const { return reader_.Header(); }

 private:
  void showStatus(const QString &text) const;
  bool prepareStream(bool loaded, bool index);

  TSWFStreamReader reader_;
  TSwfSndStreamH stream_;
  StatusControl status_;
};
