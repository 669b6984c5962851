// Opens arbitrary bytes as a Flash movie by its path, as the Flash engine
// does: the header for the frame clock, the whole movie, and its sound stream
// decoded through the audio-stream library.
#include "platform/bass/Bass.h"
#include "platform/bass/TSWFStreamReader.h"
#include "playback/engines/SwfFrames.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstring>

namespace {

// The bytes and the read position that the callbacks below share; the position stays between 0 and
// the size.
struct Memory {
  QByteArray bytes;
  qint64 at = 0;
};

// Nothing to release: the Memory belongs to the caller that created the stream.
void closeMemory(void *) {}
quint64 lengthOfMemory(void *user) { return quint64(static_cast<Memory *>(user)->bytes.size()); }
quint32 readMemory(void *buffer, quint32 length, void *user) {
  auto *memory = static_cast<Memory *>(user);
  // Limits a read to what is left: with 100 bytes and the position at 90, a request for 16 gives
  // 10, and the next one gives 0.
  const qint64 n = qMin<qint64>(length, memory->bytes.size() - memory->at);
  if (n <= 0) return 0;
  std::memcpy(buffer, memory->bytes.constData() + memory->at, size_t(n));
  memory->at += n;
  return quint32(n);
}
bool seekMemory(quint64 offset, void *user) {
  auto *memory = static_cast<Memory *>(user);
  // Compared unsigned before the cast, so a huge offset cannot become a negative position. An
  // offset equal to the size is accepted, and the next read returns 0.
  if (offset > quint64(memory->bytes.size())) return false;
  memory->at = qint64(offset);
  return true;
}
const BASS_FILEPROCS kMemoryProcs{closeMemory, lengthOfMemory, readMemory, seekMemory};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString path = WriteFuzzFile("input.swf", data, size);
  SwfHeader header;
  if (ReadSwfHeaderInfo(path, &header))
    SwfFramesToMs(header.frameCount, header.rateInteger, header.rateFraction);
  TSWFStreamReader reader;
  if (!reader.Load(path)) return 0;
  SwfSoundStreamHead head;
  reader.SoundStreamHead(&head);
  // The stream keeps the address of this object for its callbacks, so it must live until
  // BASS_StreamFree.
  Memory sound{reader.SoundStreamMp3()};
  if (sound.bytes.isEmpty()) return 0;
  // A decoding stream plays nothing itself; its data is pulled by the loop below.
  const HSTREAM stream = BASS_StreamCreateFileUser(
      STREAMFILE_NOBUFFER, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN, &kMemoryProcs, &sound);
  if (stream == 0) return 0;
  char block[16384];
  while (BASS_ChannelGetData(stream, block, sizeof block) > 0) {
  }
  BASS_StreamFree(stream);
  return 0;
}
