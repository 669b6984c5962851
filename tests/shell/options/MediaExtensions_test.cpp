/*
 * Tests the path from typed extension lists to the entries of an open dialog. RebuildExtensionList
 * cleans the items and pairs them with check marks, BuildMediaFilter joins such lists into one
 * string of captions and masks separated by bars, and DialogFilters splits that string into
 * entries.
 */
#include "shell/options/MediaExtensions.h"

#include <gtest/gtest.h>

namespace {

TEST(MediaExtensions, AnExtensionNamedTwiceKeepsItsFirstItemsCheck) {
  // Item 0 is trimmed, lowercased and split, and its check goes to both parts. Empty parts vanish.
  // The .rm of item 3 is dropped, so .rm keeps 1 from item 0 instead of taking 0.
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
  // With both lists empty the first mask is empty, hence two bars in a row.
  EXPECT_TRUE(BuildMediaFilter({}, {}).startsWith("all media||*.mp3 |*.Mp3|*.avi |*.avi|"));
}

// The open dialog offers one entry per caption and mask pair, its words in the
// UI language.
TEST(MediaExtensions, TheFilterBecomesTheDialogsOwnEntries) {
  // Receives a caption without its trailing mask: "all files *.* " has to arrive as "all files" to
  // be translated.
  const auto chinese = [](const QString &words) {
    return words == "all media"   ? QString::fromUtf8("所有媒体")
           : words == "all files" ? QString::fromUtf8("所有文件")
                                  : words;
  };
  const QString filter = BuildMediaFilter({{".avi", 1}, {".divx", 0}}, {{".mp3", 1}});
  EXPECT_EQ(DialogFilters(filter, chinese),
            (QStringList{QString::fromUtf8("所有媒体 (*.avi *.divx *.mp3)"), "*.mp3", "*.avi",
                         "*.rm *.rmvb *.ra", QString::fromUtf8("所有文件 (*)")}));
  const auto same = [](const QString &words) { return words; };
  EXPECT_EQ(DialogFilters(BuildMediaFilter({}, {}), same).first(), "*.mp3")
      << "no extensions: no empty media entry";
  // A caption with an empty mask gives no entry.
  EXPECT_EQ(DialogFilters("odd|", same), QStringList());
  EXPECT_EQ(DialogFilters("subtitles|*.srt;*.lrc", same), QStringList{"subtitles (*.srt *.lrc)"});
}

TEST(MediaExtensions, TypedSuffixesGetTheirDot) {
  EXPECT_EQ(NormalizeSuffix("  srt "), ".srt");
  EXPECT_EQ(NormalizeSuffix(".en.srt"), ".en.srt");
  // Blank input stays empty instead of becoming a lone dot.
  EXPECT_EQ(NormalizeSuffix("   "), "");
}

}  // namespace
