// Reads the input as a VobSub index or as ".sub" packs of a substream chosen by the
// first byte, answering every bad-pack question from the input: no read may leave a
// pack or the gathered subpicture, and no name may carry a path separator.
#include "tools/vobsub/IVobSubPrompts.h"
#include "tools/vobsub/TFmSubR_01.h"
#include "tools/vobsub/VobSubIndex.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

struct InputPrompts : IVobSubPrompts {
  explicit InputPrompts(uint8_t answers) : answers(answers) {}
  void ShowError(const QString &) override {}
  Answer AskContinue(const QString &) override {
    const Answer answer = Answer(answers % 3);
    answers = uint8_t(answers / 3 + 1);
    return answer;
  }
  uint8_t answers;
};

void readIndex(const QByteArray &bytes) {
  const VobSubIndex index = ParseVobSubIndex(bytes.split('\n'));
  for (const QString &item : VobSubStreamItems(index)) {
    const QString name = VobSubOutputName("/m/film.srt", item);
    if (name.count('/') != 2 || name.contains('\\')) abort();
    if (VobSubStreamIndex(item) < 0 || VobSubStreamIndex(item) >= kVobSubStreams) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  const QByteArray bytes(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
  if (data[0] & 0x80) {
    readIndex(bytes);
    return 0;
  }
  InputPrompts prompts(data[1]);
  TFmSubR_01 work(&prompts);
  work.Reset(0x20 + data[0] % 32);
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  work.ReadVobSubStream(buffer);
  return 0;
}
