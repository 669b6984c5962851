/*
 * Checks the rules behind the transport controls by calling them directly, without building a
 * window. Tables of inputs and expected results cover the time labels, slider ticks, speed scale
 * and volume clicks; two further tests write small files to a temporary folder to see which path
 * or extension counts as media. Many rows sit on both sides of a limit, and the value streamed
 * after a table's expectation tells which row failed.
 */
#include "shell/main_window/MainTransportRules.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A label is six characters wide or empty: minutes are not split into hours and get a leading
// space below 100. So 6307 s is 105 * 60 + 7 and gives "105:07", while negative times and 1000
// minutes or more give no text.
TEST(MainTransportRules, TimeTextOfThePositionLabels) {
  const struct {
    qint64 seconds;
    const char *text;
  } rows[] = {{-1, ""},          {0, " 00:00"},    {59, " 00:59"},   {307, " 05:07"},
              {3600, " 60:00"},  {5999, " 99:59"}, {6000, "100:00"}, {6307, "105:07"},
              {59999, "999:59"}, {60000, ""}};
  for (const auto &row : rows) EXPECT_EQ(FormatTime(row.seconds), row.text) << row.seconds;
}

// The step grows at 2, 10, 30 and 90 minutes, and the limit itself belongs to the longer step:
// 119999 ms still gives 10, 120000 ms gives 30.
TEST(MainTransportRules, SliderTicksFollowTheDuration) {
  const struct {
    qint64 ms;
    int ticks;
  } rows[] = {{0, 10},      {60000, 10},   {119999, 10},   {120000, 30},      {599999, 30},
              {600000, 90}, {1799999, 90}, {1800000, 300}, {89 * 60000, 300}, {90 * 60000, 600}};
  for (const auto &row : rows) EXPECT_EQ(SliderTickFrequency(row.ms), row.ticks) << row.ms;
}

TEST(MainTransportRules, SpeedBarScale) {
  // The scale has rests and uneven steps. Positions 100 to 120 stay at 100 %, then each position
  // adds 1 % up to 150 % at 170, then 2 %: 195 is 150 + 25 * 2 = 200.
  const struct {
    int position;
    int percent;
    const char *label;
  } rows[] = {{0, 50, " 0.50 "},    {51, 75, " 0.75 "},   {100, 100, " 1.00 "},
              {101, 100, " 1.00 "}, {120, 100, " 1.00 "}, {121, 101, " 1.01 "},
              {170, 150, " 1.50 "}, {171, 152, " 1.52 "}, {195, 200, " 2.00 "},
              {196, 200, " 2.00 "}, {201, 300, " 3.00 "}, {255, 12800, " 128.00 "}};
  for (const auto &row : rows) {
    EXPECT_EQ(SpeedPercentAt(row.position), row.percent) << row.position;
    // The label is made from the expected percent, not from the result above, so an error in the
    // scale does not also show up as a label error.
    EXPECT_EQ(SpeedLabelText(row.percent), row.label) << row.position;
  }
}

// A release on the thumb keeps the position. Elsewhere it moves by 5 and is held within 0 to 255:
// 251 + 5 ends at 255, 3 - 5 at 0.
TEST(MainTransportRules, VolumeClicksStepByFiveWithinTheBar) {
  const struct {
    int position;
    bool offThumb;
    bool right;
    int volume;
  } rows[] = {{100, false, true, 100}, {100, true, true, 105}, {100, true, false, 95},
              {251, true, true, 255},  {255, true, true, 255}, {3, true, false, 0},
              {0, true, false, 0}};
  for (const auto &row : rows)
    EXPECT_EQ(VolumeAfterRelease(row.position, row.offThumb, row.right), row.volume)
        << row.position << (row.right ? " right" : " left");
}

TEST(MainTransportRules, CompanionFilesLeadToTheirMedia) {
  QTemporaryDir dir;
  const QString folder = dir.path() + '/';
  // The files stay empty, so only their names can lead to a match.
  for (const char *name : {"movie.mp4", "talk.v2.mp3", "song.MP3.wav", "only.srt"}) {
    QFile file(folder + QLatin1String(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const QStringList video = {".avi", ".mp4"};
  const QStringList audio = {".mp3", ".wav"};
  const struct {
    const char *given;
    const char *media;
  } rows[] = {
      {"movie.en.srt", "movie.mp4"},       // "movie.en.avi" missing, "movie.mp4" found
      {"movie.wform", "movie.mp4"},        //
      {"talk.v2.chs.ass", "talk.v2.mp3"},  // longest name first
      {"song.MP3.idx", "song.MP3.wav"},    //
      {"only.srt", "only.srt"},            // no media: the path stays
      {"movie.mp4", "movie.mp4"},          // not a companion
      {".srt", ".srt"},                    // an empty base is skipped
  };
  for (const auto &row : rows)
    EXPECT_EQ(ResolveMediaPath(folder + QLatin1String(row.given), video, audio),
              folder + QLatin1String(row.media))
        << row.given;
}

TEST(MainTransportRules, VideoByExtension) {
  QTemporaryDir dir;
  // Returns the full path. The file is closed when the lambda ends, so the bytes are on disk
  // before the rule reads them.
  const auto write = [&](const char *name, const QByteArray &bytes) {
    QFile file(dir.path() + '/' + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  };
  const QStringList video = {".mp4", ".mkv"};
  EXPECT_TRUE(HasVideoByExt("/x/a.MKV", video));
  EXPECT_FALSE(HasVideoByExt("/x/a.mp3", video));
  EXPECT_TRUE(HasVideoByExt("/x/a.vob", video));
  EXPECT_TRUE(HasVideoByExt("/x/a.dvdt", video));
  // For .rm the content decides, as the ending covers both sound and video; a file that cannot be
  // read counts as no video.
  EXPECT_TRUE(HasVideoByExt(write("v.rm", ".RMF....Video/x-pn-realvideo"), video));
  EXPECT_FALSE(HasVideoByExt(write("a.rm", ".RMF....audio/x-pn-realaudio"), video));
  EXPECT_FALSE(HasVideoByExt(dir.path() + "/missing.rm", video));
}
