#pragma once

#include "platform/dshow/Com.h"

#include <QByteArray>
#include <QtGlobal>

class TdcdspBandPass;
class TQzDxWriter_Base;

// The PCM format a decoding engine delivers.
struct EnginePcmFormat {
  quint16 channels = 0;
  quint32 rate = 0;
  quint16 bits = 0;
  quint16 blockAlign = 0;
};

// What the engine converters (BASS, Flash) share: their own band-pass filter
// object and the way a decoded block reaches the writers. Main thread.
class EngineBlockRouter {
 public:
  EngineBlockRouter();
  ~EngineBlockRouter();

  // Enabled flag, reset, then the two edges.
  void ConfigureBandPass(bool enabled, int lowHz, int highHz);
  // The engines' InsertBandpass: a stage is in place when the band-pass is on
  // or a channel is chosen (1 left, 2 right: every channel then carries that
  // one); the band-pass object is set up when it is on.
  bool InsertBandpass(bool bandPassOn, int channelChoice, int lowHz, int highHz);
  void ResetBandPass();

  // With filtering: the unfiltered block to the second writer, then the
  // block with the chosen channel in every channel, band-passed in place (unless skipNearSilent and
  // it is near-silent) to the main writer. Without: the main writer only. Writers may be null.
  void Route(const char *block, qint64 bytes, double seconds, bool filtering, bool skipNearSilent,
             const EnginePcmFormat &format, TQzDxWriter_Base *main, TQzDxWriter_Base *second);

  // 16-bit audio with fewer than 6 non-zero bytes in the block.
  static bool NearSilent(const char *block, qint64 bytes, quint16 bits);

 private:
  void filterInPlace(char *block, qint64 bytes, const EnginePcmFormat &format);
  void takeChosenChannel(char *block, qint64 bytes, const EnginePcmFormat &format) const;

  ComPtr<TdcdspBandPass> bandPass_;
  QByteArray filtered_;    // the block being filtered, its room kept from block to block
  QByteArray chosen_;      // the block with the chosen channel in every channel
  int channelChoice_ = 0;  // 0 the channels as they are, 1 left, 2 right
};
