#include "shell/options/MediaExtensions.h"

#include <gtest/gtest.h>

namespace {

TEST(MediaExtensions, AnExtensionNamedTwiceKeepsItsFirstItemsCheck) {
  const QStringList items{" .RMVB;.rm ", "", ".mkv; ;", ".rm"};
  const TMediaExtList list = RebuildExtensionList(items, {true, false, false, false});
  const TMediaExtList expected{{".rmvb", 1}, {".rm", 1}, {".mkv", 0}};
  EXPECT_EQ(list, expected);
  // Items beyond the check marks count as unchecked.
  EXPECT_EQ(RebuildExtensionList({".avi", ".mp4"}, {true}),
            (TMediaExtList{{".avi", 1}, {".mp4", 0}}));
}

TEST(MediaExtensions, TheFilterAlwaysOffersMp3AndAviAndIgnoresChecks) {
  const QString filter = BuildMediaFilter({{".mkv", 1}}, {{".ogg", 0}, {".flac", 1}});
  EXPECT_EQ(filter,
            "all media|*.mkv;*.ogg;*.flac|*.mp3 |*.Mp3|*.avi |*.avi|*.rm;*.rmvb;*.ra|"
            "*.rm;*.rmvb;*.ra|all files *.* |*.*");
  EXPECT_TRUE(BuildMediaFilter({}, {}).startsWith("all media||*.mp3 |*.Mp3|*.avi |*.avi|"));
}

TEST(MediaExtensions, TypedSuffixesGetTheirDot) {
  EXPECT_EQ(NormalizeSuffix("  srt "), ".srt");
  EXPECT_EQ(NormalizeSuffix(".en.srt"), ".en.srt");
  EXPECT_EQ(NormalizeSuffix("   "), "");
}

}  // namespace
