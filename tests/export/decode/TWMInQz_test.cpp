#include "export/decode/TWMInQz.h"

#include "support/DamagedMedia.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// A WAV whose INFO list claims gigabytes decodes to nothing, without the
// demuxer holding gigabytes; one whose list is cut short still decodes.
TEST(TWMInQz, DamagedWavHeadersDecodeToNothingInBoundedMemory) {
  for (const DamagedMedia::InfoCase &row : DamagedMedia::wavInfoCases()) {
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
    EXPECT_EQ(run.result != 0, row.opens);
    EXPECT_LT(run.peakGrowthKb, 64 * 1024);
  }
}

}  // namespace
