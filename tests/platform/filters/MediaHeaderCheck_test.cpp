#include "platform/filters/MediaHeaderCheck.h"

#include "platform/dshow/Interfaces.h"
#include "platform/filters/FfmpegSource.h"
#include "platform/filters/FilterClasses.h"
#include "support/DamagedMedia.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using DamagedMedia::chunk;
using DamagedMedia::wavWithInfo;

namespace {

constexpr quint32 kHugeList = 0x90000000u;   // 2.4 GB
constexpr quint32 kHugeEntry = 0x60000000u;  // 1.6 GB: under libavutil's 2 GB allocation limit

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
  const QByteArray ds64 = chunk("ds64", QByteArray(8, '\0') + le32(8) + QByteArray(12, '\0'));
  QByteArray file = chunk(
      "RIFF", "WAVE" + ds64 + chunk("fmt ", QByteArray(16, '\1')) + data + infoList(kHugeList));
  file.replace(0, 4, "RF64");
  return file;
}

// RIFX is the big-endian WAV: its chunk sizes read backwards.
QByteArray rifxWithHugeList() {
  QByteArray list = infoList(0);
  qToBigEndian(kHugeList, list.data() + 4);
  QByteArray file = chunk("RIFF", "WAVE" + list);
  file.replace(0, 4, "RIFX");
  return file;
}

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
  const Row rows[] = {
      {"plain WAV",
       chunk("RIFF", "WAVE" + chunk("fmt ", QByteArray(16, '\1')) +
                         chunk("data", QByteArray(100, '\x80')) + infoList({})),
       true},
      {"INFO list of 2.4 GB before the data", wavWithInfo(true, kHugeList, kHugeEntry), false},
      {"INFO list of 2.4 GB after the data", wavWithInfo(false, kHugeList, kHugeEntry), false},
      {"INFO list cut short at the end", wavWithInfo(false, 25 + 100, 13 + 100), true},
      {"INFO list in an AVI header list", aviWithInfoInHeaderList(), false},
      {"RF64 with the INFO list after ds64-sized data", rf64WithListAfterData(), false},
      {"RIFX with a big-endian INFO list size", rifxWithHugeList(), false},
      {"another list claiming past the end",
       chunk("RIFF", "WAVE" + chunk("LIST", "adtl", kHugeList)), true},
      {"not a RIFF file", QByteArray("ID3\4\0\0\0\0\0\0") + QByteArray(200, '\xff'), true},
  };
  QTemporaryDir dir;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const QString path = writeFile(dir, row.bytes);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(MediaFileClaimsFit(path), row.fits);
  }
  EXPECT_FALSE(MediaFileClaimsFit(dir.filePath("missing.wav")));
}

// Opening such a file through the file source gives the source's error for a
// damaged file without the demuxer holding gigabytes; one cut short still plays.
TEST(MediaHeaderCheck, FileSourceOpensDamagedHeadersInBoundedMemory) {
  struct Row {
    const char *name;
    QByteArray bytes;
    HRESULT result;
  };
  const Row rows[] = {
      {"INFO list of 2.4 GB before the data", wavWithInfo(true, kHugeList, kHugeEntry),
       VFW_E_INVALID_FILE_FORMAT},
      {"INFO list of 2.4 GB after the data", wavWithInfo(false, kHugeList, kHugeEntry),
       VFW_E_INVALID_FILE_FORMAT},
      {"INFO list cut short at the end", wavWithInfo(false, 25 + 100, 13 + 100), S_OK},
  };
  QTemporaryDir dir;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const QString path = writeFile(dir, row.bytes);
    ASSERT_FALSE(path.isEmpty());
    const DamagedMedia::ChildRun run = DamagedMedia::runInChild([&] {
      const auto source =
          ComPtr<CFfmpegSource>::adopt(new CFfmpegSource(CLSID_SnvFileSource, u"File Source", {}));
      return int(source->Load(path.toStdU16String().c_str(), nullptr));
    });
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(HRESULT(run.result), row.result);
    EXPECT_LT(run.peakGrowthKb, 64 * 1024);
  }
}

}  // namespace
