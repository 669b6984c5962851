/*
 * Puts one set of settings and one LAME stream behind the calls the writers make. The rates are
 * set first, because StartStream adds the channel count and opens the stream with the settings as
 * they stand then.
 */
#include "export/convert/TLameCoder.h"

int TLameCoder::MappedMp3Rate(int inputRate) {
  if (inputRate <= 32000) return 32000;
  if (inputRate <= 44100) return 44100;
  return 48000;
}

void TLameCoder::SetSampleRates(int inputRate, int outputRate) {
  Settings.inputRate = inputRate;
  Settings.outputRate = outputRate;
}

bool TLameCoder::StartStream(int channels, QString *error) {
  Settings.channels = channels;
  return encoder_.beInitStream(Settings, error);
}

int TLameCoder::SamplesPerChunk() const {
  // The encoder counts the samples of all channels, so a stereo chunk of 2304 gives 1152 here; the
  // test also prevents a division by zero.
  return Settings.channels > 0 ? encoder_.samplesPerChunk() / Settings.channels : 0;
}

bool TLameCoder::EncodeChunk(const qint16 *samples, int count, QByteArray *mp3) {
  return encoder_.beEncodeChunk(samples, count, mp3);
}

bool TLameCoder::Flush(QByteArray *mp3) { return encoder_.beDeinitStream(mp3); }

bool TLameCoder::FlushSection(QByteArray *mp3) { return encoder_.beFlushSection(mp3); }

void TLameCoder::CloseStream() { encoder_.beCloseStream(); }
