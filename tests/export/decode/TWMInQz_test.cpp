#include "export/decode/TWMInQz.h"

#include "support/DamagedMedia.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// A WAV whose INFO list claims gigabytes decodes to nothing, without the
// demuxer holding gigabytes; one whose list is cut short still decodes.
TEST(TWMInQz, DamagedWavHeadersDecodeToNothingInBoundedMemory) {
  struct Row {
    const char *name;
    QByteArray bytes;
    bool decodes;
  };
  const Row rows[] = {
      {"INFO list of 2.4 GB before the data",
       DamagedMedia::wavWithInfo(true, 0x90000000u, 0x60000000u), false},
      {"INFO list of 2.4 GB after the data",
       DamagedMedia::wavWithInfo(false, 0x90000000u, 0x60000000u), false},
      {"INFO list cut short at the end", DamagedMedia::wavWithInfo(false, 25 + 100, 13 + 100),
       true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const DamagedMedia::ChildRun run = DamagedMedia::runInChild([&] {
      QByteArray bytes = row.bytes;
      QBuffer stream(&bytes);
      stream.open(QIODevice::ReadOnly);
      TWMInQz input;
      input.SetStream(&stream);
      return int(input.GetPcmSize() > 0);
    });
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(run.result != 0, row.decodes);
    EXPECT_LT(run.peakGrowthKb, 64 * 1024);
  }
}

}  // namespace
