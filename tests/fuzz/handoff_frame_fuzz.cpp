// Reads arbitrary bytes as what a second start sends over the hand-off socket:
// frame after frame, as the running instance does. A frame read must lie
// within the bytes, and the message and text it gave must frame and read back
// the same.
#include "platform/win/HandOffFrame.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  for (;;) {
    quint32 message = 0;
    QString text;
    qsizetype used = 0;
    if (HandOffFrame::Parse(bytes, message, text, used) != HandOffFrame::State::Complete) break;
    if (used < 8 || used > bytes.size()) abort();
    const QByteArray again = HandOffFrame::Encode(message, text);
    quint32 message2 = 0;
    QString text2;
    qsizetype used2 = 0;
    if (HandOffFrame::Parse(again, message2, text2, used2) != HandOffFrame::State::Complete ||
        message2 != message || used2 != again.size())
      abort();
    // Invalid UTF-8 became replacement characters; those frame and read back exactly.
    if (text2 != text && text.toUtf8().size() <= qsizetype(HandOffFrame::kMaxTextBytes)) abort();
    bytes.remove(0, used);
  }
  return 0;
}
