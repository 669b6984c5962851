/*
 * Sets up a PCM header first, then overwrites its format fields with those of the capture format.
 */
#include "audio_analysis/followread/TWaveFmtToWavHeader.h"

void TWaveFmtToWavHeader(const WAVEFORMATEX &format, TWavHeaderRec &header) {
  InitPcmWavHeader(header);
  header.Channels = format.nChannels;
  header.SampleRate = format.nSamplesPerSec;
  header.ByteRate = format.nAvgBytesPerSec;
  header.BlockAlign = format.nBlockAlign;
  header.BitsPerSample = format.wBitsPerSample;
}
