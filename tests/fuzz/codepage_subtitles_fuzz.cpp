// Reads arbitrary bytes as a subtitle file without a byte-order mark, the way
// the program and the code-page tools do (UTF-8, unmarked UTF-16, a chosen,
// detected or system code page; the first byte picks the chosen one), then
// saves it in the form it was read in and reads the save back: nothing may
// crash or hang, and a save must read back.
#include "FuzzSupport.h"
#include "foundation/QzMessageBox.h"
#include "platform/win/TextEncoding.h"
#include "subtitles/TSrtHandle.h"
#include "tools/codepage/TAnsiSubtitleFile.h"

#include <cstdint>
#include <iterator>

namespace {

class SilentMessageBox : public IMessageBoxPresenter {
 public:
  int Show(const QString &, int, int) override { return kIdOk; }
};

constexpr quint16 kChosen[] = {0, 936, 950, 932, 949, 1252, 1251, 874, 54936};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static SilentMessageBox box;
  SetMessageBoxPresenter(&box);
  if (size < 1) return 0;
  const quint16 chosen = kChosen[data[0] % std::size(kChosen)];
  const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
  TextEncoding::decodeUnmarked(bytes, chosen);

  const QString path = WriteFuzzFile("fuzz.srt", data + 1, size - 1);
  TAnsiSubtitleFile tool;
  if (tool.Load(path)) {
    const int guessed = tool.GuessedCodePage(chosen);
    tool.Decoded(guessed);
    tool.DecodesWhole(guessed);
  }

  TSrtHandle read;
  read.UseCodePage = true;
  read.CodePage = chosen;
  if (!read.LoadFromFile(path)) return 0;
  const QString saved = FuzzPath("saved.srt");
  if (!read.SaveAs(saved)) return 0;
  TSrtHandle back;
  back.UseCodePage = true;
  back.CodePage = chosen;
  if (!back.LoadFromFile(saved)) __builtin_trap();
  return 0;
}
