// Reads arbitrary bytes with every subtitle reader (the first byte picks one),
// then edits the rows: nothing may crash, hang or leave the rows unsorted.
#include "foundation/QzMessageBox.h"
#include "platform/win/TextEncoding.h"
#include "subtitles/TKSCHandle.h"
#include "subtitles/TLrcHandle_A.h"
#include "subtitles/TSSA_Base_Handle.h"
#include "subtitles/TSrtHandle_A.h"
#include "subtitles/Tsmi_Base_Handle.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace {

// Answers OK at once, so a reader that shows a message does not wait for a user.
class SilentMessageBox : public IMessageBoxPresenter {
 public:
  int Show(const QString &, int, int) override { return kIdOk; }
};

// Equal start times count as sorted, and so do handles with no row or just one.
bool sorted(const TSrtHandle_base &h) {
  for (int i = 1; i < h.GetCount(); ++i)
    if (h.GetStart(i - 1) > h.GetStart(i)) return false;
  return true;
}

// Kinds 0 to 5 parse text in memory and 6 to 8 load from a file. A first byte of 16 gives 16 % 9 =
// 7, which is TSrtHandle_A.
std::unique_ptr<TSrtHandle_base> load(uint8_t kind, const QByteArray &bytes) {
  // Only the in-memory kinds use this decoded text; the file kinds get the raw bytes, so their own
  // loading has to cope with the encoding.
  const QString text = TextEncoding::decode(bytes, 1252).text;
  switch (kind % 9) {
    case 0: {
      auto h = std::make_unique<TSrtHandle>();
      h->LoadFromText(text);
      return h;
    }
    case 1: {
      auto h = std::make_unique<TLrcHandle>();
      h->LoadFromText(text);
      return h;
    }
    case 2: {
      auto h = std::make_unique<Tsmi_Base_Handle>();
      h->LoadFromFile(QString(), &text);
      return h;
    }
    case 3: {
      auto h = std::make_unique<TSSAHandle>();
      h->LoadFromFile(QString(), &text);
      return h;
    }
    case 4: {
      auto h = std::make_unique<TASSHandle>();
      h->LoadFromFile(QString(), &text);
      return h;
    }
    case 5: {
      auto h = std::make_unique<TKSCHandle>();
      h->LoadFromFile(QString(), &text);
      return h;
    }
    default:
      break;
  }
  static QTemporaryDir dir;
  const QString path = dir.filePath("fuzz.sub");
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return nullptr;
  f.write(bytes);
  // Closing writes out buffered bytes before the handle opens the same path.
  f.close();
  std::unique_ptr<TSrtHandle_base> h;
  if (kind % 9 == 6)
    h = std::make_unique<TSrtHandle>();
  else if (kind % 9 == 7)
    h = std::make_unique<TSrtHandle_A>();
  else
    h = std::make_unique<TLrcHandle_A>();
  h->LoadFromFile(path);
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static SilentMessageBox box;
  SetMessageBoxPresenter(&box);
  if (size < 1) return 0;
  const QByteArray bytes(reinterpret_cast<const char *>(data + 1),
                         static_cast<qsizetype>(size - 1));
  std::unique_ptr<TSrtHandle_base> h = load(data[0], bytes);
  // A null handle means the temporary file could not be opened, and it traps just as unsorted rows
  // do.
  if (!h || !sorted(*h)) __builtin_trap();
  h->BuildSrtText(false, 0, false);
  h->BuildLrcText();
  h->JoinRawTexts("|", ". ", true, "<br>");
  // The time follows from the input size, so a saved input repeats exactly: 250 bytes give 249250
  // % 100000 = 49250. It stays within 0 to 99999.
  const qint32 t = static_cast<qint32>(size * 997 % 100000);
  h->IndexOfTime(t);
  h->ShiftRange(1, 3, -t, data[0] % 3, true);
  // Order after the shift is required only of handles with IsLrc set.
  if (h->IsLrc && !sorted(*h)) __builtin_trap();
  h->AddRowAtTime(t, 2000);
  h->MoveBoundary(h->GetCount() / 2, data[0] % 2 == 0, t, true, true);
  h->MergeRange(t / 2, t);
  h->DeleteRange(t, t + 5000);
  h->ShiftAll(-t, true);
  // The first byte also picked the reader, but 9 is odd, so each reader can meet both signs: 2 and
  // 11 both pick Tsmi_Base_Handle, with 100 and -100.
  h->AdjustGaps(data[0] % 2 == 0 ? 100 : -100);
  h->GetTextsAsString();
  return 0;
}
