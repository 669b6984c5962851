/*
 * Tests, on plain lists of line names, which input line is chosen for a device, which lines are
 * offered at all, and how a device left with no line is reported.
 */
#include "audio_analysis/followread/RecInputLines.h"

#include <gtest/gtest.h>

namespace {
// Remembered 5 lies outside a list of two, so the microphone at 1 is chosen instead; an empty list
// gives -1, and index 0 is the last resort.
TEST(RecInputLines, TheRememberedLineThenTheMicrophoneThenTheFirst) {
  struct Row {
    const char *name;
    QStringList lines;
    int remembered;
    int chosen;
  } rows[] = {
      {"no lines", {}, -1, -1},
      {"remembered", {"Line In", "Microphone", "CD Audio"}, 2, 2},
      {"remembered of another device", {"Line In", "Microphone"}, 5, 1},
      {"first preferred, without case", {"Line In", "CD Audio", "microphone"}, -1, 2},
      {"Chinese microphone", {QStringLiteral("線路輸入"), QStringLiteral("麦克风")}, -1, 1},
      {"none preferred", {"Aux", "Line In"}, -1, 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ChooseInputLine(row.lines, row.remembered), row.chosen);
  }
}

TEST(RecInputLines, LinesOfTheComputersOwnSoundAreNotOffered) {
  const QList<TOfferedInputLine> offered = OfferedInputLines(
      {"Stereo Mix", "Microphone", "line in", QStringLiteral("立體聲混音"), "Aux"});
  ASSERT_EQ(offered.size(), 2);
  // Id is the position in the device's full list, not in the offered one: Microphone is 1 and Aux
  // stays 4 although only two lines remain.
  EXPECT_EQ(offered[0].Id, 1);
  EXPECT_EQ(offered[0].Name, "Microphone");
  EXPECT_EQ(offered[1].Id, 4);
}

TEST(RecInputLines, ADeviceWithNoLineLeftIsReported) {
  const QStringList lines{"Stereo Mix", "Line In"};
  const QList<TOfferedInputLine> offered = OfferedInputLines(lines);
  EXPECT_TRUE(offered.isEmpty());
  const QString report = MissingInputLineReport(1, "USB Audio", lines, offered);
  EXPECT_TRUE(report.startsWith(QStringLiteral("No audio input Line !!!\r\n\r\n")));
  for (const char *part : {"1", "USB Audio", "Stereo Mix", "Line In"})
    EXPECT_TRUE(report.contains(QLatin1String(part))) << part;
}
}  // namespace
