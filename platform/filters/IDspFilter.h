#pragma once

#include "platform/dshow/Interfaces.h"

// The DSP filter's settings and PCM tap. Settings may be changed from any
// thread; the streaming thread picks them up before its next block.

// {5B1E0C31-7A2D-4E5C-9B61-534E56445301}
inline constexpr IID IID_IDspFilter = {
    0x5B1E0C31, 0x7A2D, 0x4E5C, {0x9B, 0x61, 0x53, 0x4E, 0x56, 0x44, 0x53, 0x02}};
inline constexpr IID IID_IDspPcmCallback = {
    0x5B1E0C31, 0x7A2D, 0x4E5C, {0x9B, 0x61, 0x53, 0x4E, 0x56, 0x44, 0x53, 0x03}};

struct IDspPcmCallback : IUnknown {
  // Streaming thread: each block of interleaved 16-bit PCM after channel order
  // and band-pass, before the tempo stage; may change the samples in place.
  virtual HRESULT PCMData(int16_t *pcm, long frames, const WAVEFORMATEX *format) = 0;
  // The stream's format was set or changed (connection).
  virtual HRESULT MediaTypeChanged(const WAVEFORMATEX *format) = 0;
  // A seek or stop dropped the stream: forget any history.
  virtual HRESULT Flush() = 0;
};

constexpr long kDspTempoNormal = 1000;
constexpr long kDspTempoMin = 250;
constexpr long kDspTempoMax = 4000;

struct IDspFilter : IUnknown {
  // Off: blocks pass unchanged (no stage, no callback). On by default.
  virtual HRESULT put_DSPEnabled(bool enabled) = 0;
  virtual HRESULT get_DSPEnabled(bool *enabled) = 0;
  // Tempo in thousandths without pitch change; 1000 switches the stage off.
  // E_INVALIDARG outside kDspTempoMin..kDspTempoMax.
  virtual HRESULT put_Tempo(long thousandths) = 0;
  virtual HRESULT get_Tempo(long *thousandths) = 0;
  // Each output channel takes input channel 0 or 1; ignored for mono streams.
  virtual HRESULT put_ChannelOrder(bool enabled, int sourceOfLeft, int sourceOfRight) = 0;
  virtual HRESULT put_BandPass(bool enabled, long lowHz, long highHz) = 0;
  virtual HRESULT SetCallback(IDspPcmCallback *callback) = 0;
};
