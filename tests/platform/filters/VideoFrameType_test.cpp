/*
 * Checks that the video type built by make passes accepts, and that changing one property at a
 * time gets it refused. The good type is also the base for the two copies with a wrong subtype or
 * major type.
 */
#include "platform/filters/VideoFrameType.h"

#include "platform/dshow/Uuids.h"

#include <gtest/gtest.h>

namespace {

// What the decoder makes, the subtitle filter and the renderer take: top-down RGB32 within
// the size limit, nothing else.
TEST(VideoFrameType, AcceptsOnlyTopDownRgb32WithinTheLimit) {
  const CMediaType made = VideoFrameType::make(640, 360, 400000);
  EXPECT_TRUE(VideoFrameType::accepts(made));
  ASSERT_TRUE(made.videoInfo());
  // A negative height marks rows stored from the top down. make negates the height it is given, so
  // -16 below yields a bottom-up picture.
  EXPECT_EQ(made.videoInfo()->bmiHeader.biHeight, -360);
  EXPECT_EQ(made.lSampleSize, 640u * 360u * 4u);

  const struct {
    const char *name;
    CMediaType type;
  } refused[] = {
      {"too wide", VideoFrameType::make(VideoFrameType::kMaxSide + 1, 16, 400000)},
      {"too tall", VideoFrameType::make(16, VideoFrameType::kMaxSide + 1, 400000)},
      {"no width", VideoFrameType::make(0, 16, 400000)},
      {"bottom-up", VideoFrameType::make(16, -16, 400000)},
      {"no format block", CMediaType()},
  };
  for (const auto &row : refused) EXPECT_FALSE(VideoFrameType::accepts(row.type)) << row.name;

  CMediaType otherSubtype = made;
  otherSubtype.subtype = MEDIASUBTYPE_PCM;
  EXPECT_FALSE(VideoFrameType::accepts(otherSubtype));
  CMediaType otherMajor = made;
  otherMajor.majortype = MEDIATYPE_Audio;
  EXPECT_FALSE(VideoFrameType::accepts(otherMajor));
  // The limit itself is still allowed, and so are a height of one row and a last argument of 0.
  EXPECT_TRUE(VideoFrameType::accepts(VideoFrameType::make(VideoFrameType::kMaxSide, 1, 0)));
}

}  // namespace
