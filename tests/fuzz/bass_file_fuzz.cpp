// Opens arbitrary bytes as a media file through the audio-stream library, as
// the BASS engine and the converters do: decodes it whole, seeks, asks for
// file positions and decodes through a tempo stream. Decoding never gives
// more than the length the open reported.
#include "platform/bass/Bass.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <vector>

namespace {

qint64 decodeAll(HSTREAM stream, qint64 limit) {
  std::vector<char> block(16384);
  qint64 total = 0;
  for (qint32 got; (got = BASS_ChannelGetData(stream, block.data(), quint32(block.size()))) > 0;) {
    total += got;
    if (total > limit) break;
  }
  return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString path = WriteFuzzFile("input.mp3", data, size);
  const HSTREAM stream =
      BASS_StreamCreateFile(path, 0, 0, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
  if (stream == 0) {
    if (BASS_ErrorGetCode() == BASS_OK) abort();
    return 0;
  }
  const qint64 length = BASS_ChannelGetLength(stream, BASS_POS_BYTE);
  if (length < 0 || decodeAll(stream, length) > length) abort();
  BASS_StreamGetFilePosition(stream, BASS_FILEPOS_START);
  BASS_CHANNELINFO info;
  if (!BASS_ChannelGetInfo(stream, &info) || info.chans == 0) abort();
  const qint64 frameBytes = 2 * qint64(info.chans);
  for (const qint64 pos : {length / 2 / frameBytes * frameBytes, length, qint64(0)}) {
    if (!BASS_ChannelSetPosition(stream, pos, BASS_POS_BYTE)) abort();
    BASS_StreamGetFilePosition(stream, BASS_FILEPOS_CURRENT);
    if (decodeAll(stream, length) > length - pos) abort();
  }
  const HSTREAM tempo = BASS_FX_TempoCreate(stream, BASS_STREAM_DECODE | BASS_FX_FREESOURCE);
  if (tempo != 0) {
    BASS_ChannelSetAttribute(tempo, BASS_ATTRIB_TEMPO, 50);
    char block[4096];
    BASS_ChannelGetData(tempo, block, sizeof block);
    BASS_StreamFree(tempo);
  } else {
    BASS_StreamFree(stream);
  }
  return 0;
}
