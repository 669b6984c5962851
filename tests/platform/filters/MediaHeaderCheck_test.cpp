/*
 * Builds small RIFF, RF64, RIFX and AVI files in memory, some with an INFO list that claims far
 * more bytes than the file has, and checks how the code that reads them reacts. The first test
 * asks MediaFileClaimsFit about each file directly. The second opens the shared damaged WAVs
 * through the file source and through a reader connected to a splitter, each in a child process so
 * that its result and memory growth can be measured. Both tests go through writeFile, which reuses
 * one path in a temporary directory, so a case has to be finished before the next is written.
 */
#include "platform/filters/MediaHeaderCheck.h"

#include "platform/dshow/ClassTable.h"
#include "platform/dshow/GraphTestKit.h"
#include "platform/dshow/Interfaces.h"
#include "platform/filters/FfmpegSource.h"
#include "platform/filters/FilterClasses.h"
#include "support/DamagedMedia.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

using DamagedMedia::chunk;

namespace {

// As a signed 32-bit number this would be negative, so the size has to be handled as unsigned or
// in a wider type.
constexpr quint32 kHugeList = 0x90000000u;  // 2.4 GB

// Gives an empty path when the file can't be opened or is written short, which callers must check.
// QFile closes as the function returns, so the bytes are written out before the path is used.
// WriteOnly truncates, so nothing of a longer earlier case remains.
QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes) {
  const QString path = dir.filePath("input.wav");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  return path;
}

QByteArray infoList(quint32 claimed) { return chunk("LIST", "INFO" + chunk("INAM", "x"), claimed); }

QByteArray le32(quint32 value) {
  QByteArray out(4, '\0');
  qToLittleEndian(value, out.data());
  return out;
}

// RF64 keeps the data size in ds64; the data chunk itself says 0xFFFFFFFF.
QByteArray rf64WithListAfterData() {
  const QByteArray data = chunk("data", QByteArray(8, '\x80'), 0xFFFFFFFFu);
  // The 24 bytes are the 64-bit RIFF size (left 0), the 64-bit data size and the 64-bit sample
  // count. le32(8) is the low half of the data size and matches the 8 bytes in the data chunk.
  // Reaching the INFO list behind the data takes this size, not the chunk's own.
  const QByteArray ds64 = chunk("ds64", QByteArray(8, '\0') + le32(8) + QByteArray(12, '\0'));
  QByteArray file = chunk(
      "RIFF", "WAVE" + ds64 + chunk("fmt ", QByteArray(16, '\1')) + data + infoList(kHugeList));
  // Both tags are four bytes long, so the sizes and offsets already built stay right.
  file.replace(0, 4, "RF64");
  return file;
}

// RIFX is the big-endian WAV: its chunk sizes read backwards.
QByteArray rifxWithHugeList() {
  QByteArray list = infoList(0);
  // The size field follows the four-byte chunk id, hence offset 4.
  qToBigEndian(kHugeList, list.data() + 4);
  QByteArray file = chunk("RIFF", "WAVE" + list);
  file.replace(0, 4, "RIFX");
  return file;
}

// The INFO list sits two levels down, inside hdrl, so a check that looks at top-level chunks alone
// would miss it.
QByteArray aviWithInfoInHeaderList() {
  const QByteArray hdrl =
      chunk("LIST", "hdrl" + chunk("avih", QByteArray(56, '\0')) + infoList(kHugeList));
  return chunk("RIFF", "AVI " + hdrl + chunk("LIST", "movi"));
}

TEST(MediaHeaderCheck, RefusesInfoListsClaimingFarPastTheFileEnd) {
  struct Row {
    const char *name;
    QByteArray bytes;
    bool fits;
  };
  // Only an INFO list makes a file fail here: the adtl list with the same huge size still counts
  // as fitting, and so does a file that is no RIFF at all.
  std::vector<Row> rows = {
      {"plain WAV",
       chunk("RIFF", "WAVE" + chunk("fmt ", QByteArray(16, '\1')) +
                         chunk("data", QByteArray(100, '\x80')) + infoList({})),
       true},
      {"INFO list in an AVI header list", aviWithInfoInHeaderList(), false},
      {"RF64 with the INFO list after ds64-sized data", rf64WithListAfterData(), false},
      {"RIFX with a big-endian INFO list size", rifxWithHugeList(), false},
      {"another list claiming past the end",
       chunk("RIFF", "WAVE" + chunk("LIST", "adtl", kHugeList)), true},
      {"not a RIFF file", QByteArray("ID3\4\0\0\0\0\0\0") + QByteArray(200, '\xff'), true},
  };
  for (const DamagedMedia::InfoCase &wav : DamagedMedia::wavInfoCases())
    rows.push_back({wav.name, wav.bytes, wav.opens});
  QTemporaryDir dir;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const QString path = writeFile(dir, row.bytes);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(MediaFileClaimsFit(path), row.fits);
  }
  // A file that can't be opened is refused, not passed as having no bad claims.
  EXPECT_FALSE(MediaFileClaimsFit(dir.filePath("missing.wav")));
}

int openWithFileSource(const QString &path) {
  const auto source =
      ComPtr<CFfmpegSource>::adopt(new CFfmpegSource(CLSID_SnvFileSource, u"File Source", {}));
  return int(source->Load(path.toStdU16String().c_str(), nullptr));
}

// The splitter gets its bytes from the reader's output pin, so the result of opening is that of
// ConnectDirect. It is kept before the filters leave the graph. E_FAIL stands for a reader that
// could not be made or could not load the file.
int openWithSplitter(const QString &path) {
  ComPtr<IBaseFilter> reader;
  CoCreateInstance(CLSID_AsyncReader, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                   reader.putVoid());
  if (!reader || reader.as<IFileSourceFilter>(IID_IFileSourceFilter)
                         ->Load(path.toStdU16String().c_str(), nullptr) != S_OK)
    return E_FAIL;
  const auto splitter = ComPtr<IBaseFilter>::adopt(
      new CFfmpegSource(CLSID_SnvFileSource, u"Splitter", {}, CFfmpegSource::Splitter));
  ComPtr<IFilterGraph2> graph = NewGraph();
  graph->AddFilter(reader.get(), u"Reader");
  graph->AddFilter(splitter.get(), u"Splitter");
  const HRESULT hr =
      graph->ConnectDirect(FindPinByDirection(reader.get(), PINDIR_OUTPUT).get(),
                           FindPinByDirection(splitter.get(), PINDIR_INPUT).get(), nullptr);
  for (IBaseFilter *f : {splitter.get(), reader.get()}) graph->RemoveFilter(f);
  return int(hr);
}

// The damaged WAVs fail to open through the file source (saying the file is
// damaged) and the splitter, without the demuxer holding gigabytes; one cut
// short still opens.
TEST(MediaHeaderCheck, SourcesOpenDamagedHeadersInBoundedMemory) {
  QTemporaryDir dir;
  for (const DamagedMedia::InfoCase &row : DamagedMedia::wavInfoCases()) {
    const QString path = writeFile(dir, row.bytes);
    ASSERT_FALSE(path.isEmpty());
    for (const auto &[how, open] : {std::pair{"file source", &openWithFileSource},
                                    std::pair{"splitter", &openWithSplitter}}) {
      SCOPED_TRACE(QString("%1 through the %2").arg(row.name, how).toStdString());
      const DamagedMedia::ChildRun run = DamagedMedia::runInChild([&] { return open(path); });
      ASSERT_TRUE(run.ran);
      EXPECT_EQ(SUCCEEDED(HRESULT(run.result)), row.opens);
      // The exact error is required of the file source alone; for the splitter a failure of any
      // kind will do.
      if (open == &openWithFileSource && !row.opens) {
        EXPECT_EQ(HRESULT(run.result), VFW_E_INVALID_FILE_FORMAT);
      }
      // 64 MB, far below the 2.4 GB a list may claim, so a buffer sized from the claim would show.
      EXPECT_LT(run.peakGrowthKb, 64 * 1024);
    }
  }
}

}  // namespace
