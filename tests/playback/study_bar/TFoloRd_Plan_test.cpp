/*
 * Checks how follow-read plans are parsed, edited and stored. A time spec is either a number of
 * seconds or a multiple of the sentence length with an offset in seconds, and it has one normal
 * written form. The file tests save a plan to a temporary folder and load it into a second plan,
 * so what they compare has passed through both writing and reading. Others hand-write files to
 * show which lines become description, which become acts and which are dropped.
 */
#include "playback/study_bar/TFoloRd_Plan.h"

#include "foundation/FileUtils.h"
#include "platform/win/TextEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

#include <unistd.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so callers first
// assert that the save succeeded.
QByteArray fileBytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(FollowReadPlan, TimeSpecsReadBackWhatIsWritten) {
  struct Row {
    const char *text;
    bool ok;
    bool relative;
    int value, percent, offset;
    const char *written;
  } rows[] = {
      {"2", true, false, 2, 0, 0, "2"},
      {"1.5x", true, true, 0, 150, 0, "1.5x"},
      {"1.2x + 1", true, true, 0, 120, 1, "1.2x + 1"},
      {"1.3x-2", true, true, 0, 130, -2, "1.3x - 2"},
      {"0.3X", true, true, 0, 30, 0, "0.3x"},
      {"1.9x", true, true, 0, 190, 0, "1.9x"},  // not 189: read from the digits
      {"abc", false, false, 0, 0, 0, ""},
      {"-99", false, false, 0, 0, 0, ""},
      {"1.2x 1", false, false, 0, 0, 0, ""},
      {"1.2x + a", false, false, 0, 0, 0, ""},
      {"x", false, false, 0, 0, 0, ""},
      // Beyond what the file writes and reads back: clamped on input.
      {"9999999.99x + 1", true, true, 0, kFoloRdMaxPercent, 1, "100.0x + 1"},
      {"1.25x", true, true, 0, 120, 0, "1.2x"},
      {"-1.5x", true, true, 0, 0, 0, "0.0x"},
      {"1.0x - -2147483648", true, true, 0, 100, kFoloRdMaxOffsetSec, "1.0x + 3600"},
      {"1.0x - 2147483647", true, true, 0, 100, -kFoloRdMaxOffsetSec, "1.0x - 3600"},
      {"2147483647", true, false, kFoloRdMaxActValue, 0, 0, "3600"},
      {"-5", true, false, 0, 0, 0, "0"},
  };
  // An accepted text is parsed, written and parsed again. "1.3x-2" gives 130 percent and offset
  // -2, is written as "1.3x - 2", and that must read back as an equal act. A second decimal is
  // dropped, so 1.25x becomes 120. Note that "-99" is refused while "-5" is accepted and becomes
  // 0.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.text);
    TRec_foloRdAct act;
    ASSERT_EQ(ParseTimeSpec(row.text, act), row.ok);
    // A refused text promises nothing about the fields of act, so they are not looked at.
    if (!row.ok) continue;
    EXPECT_EQ(act.IsRelative, row.relative);
    // Only one set of fields counts: Percent and OffsetSec for a relative act, ActValue for an
    // absolute one.
    if (row.relative) {
      EXPECT_EQ(act.Percent, row.percent);
      EXPECT_EQ(act.OffsetSec, row.offset);
    } else {
      EXPECT_EQ(act.ActValue, row.value);
    }
    EXPECT_EQ(FoloRdTimeToText(act), row.written);
    TRec_foloRdAct reread;
    ASSERT_TRUE(ParseTimeSpec(FoloRdTimeToText(act), reread));
    EXPECT_TRUE(FoloRdTimeSpecEquals(reread, act));
  }
}

// An act set with any values (the editor, a copied record) is saved as text
// that reads back as the same act: the step never vanishes after a reload.
// The description keeps its blank last line.
TEST(FollowReadPlan, ExtremeActsSurviveSaveAndReload) {
  QTemporaryDir dir;
  const QString path = dir.filePath("extreme.RepPlan");
  TFoloRd_Plan plan;
  plan.Description = "Listen twice\r\n";  // a blank last line
  const qint32 extremes[] = {std::numeric_limits<qint32>::min(), -1, 999999999,
                             std::numeric_limits<qint32>::max()};
  for (const qint32 value : extremes) {
    TRec_foloRdAct rec;
    rec.ActType = kActRecord;
    // Only the act with -1 is absolute. It is written from ActValue as "0", while the other three
    // are written from Percent and OffsetSec.
    rec.IsRelative = value != -1;
    rec.ActValue = value;
    rec.Percent = value;
    rec.OffsetSec = value;
    plan.Add().SetRec(rec);
  }
  ASSERT_TRUE(plan.SaveToFile(path));
  TFoloRd_Plan reloaded;
  ASSERT_TRUE(reloaded.LoadFromFile(path));
  EXPECT_EQ(reloaded.Description, plan.Description);
  ASSERT_EQ(reloaded.Count(), plan.Count());
  // Percent and OffsetSec are limited separately: the smallest integer gives 0.0x and -3600, the
  // two large values give 100.0x and +3600.
  const QStringList written{"0.0x - 3600", "0", "100.0x + 3600", "100.0x + 3600"};
  for (int i = 0; i < plan.Count(); ++i) {
    SCOPED_TRACE(i);
    // The plan in memory already shows the limited text, so the display does not change after a
    // reload.
    EXPECT_EQ(plan.GetAct(i).GetTimeText(), written[i]);
    EXPECT_EQ(reloaded.GetAct(i).GetTimeText(), written[i]);
    EXPECT_EQ(reloaded.GetAct(i).IsRelative, plan.GetAct(i).IsRelative);
  }
}

TEST(FollowReadPlan, Durations) {
  TRec_foloRdAct act;
  ASSERT_TRUE(ParseTimeSpec("1.3x - 2", act));
  // 130 percent of 4000 is 5200, less 2000 leaves 3200.
  EXPECT_EQ(FoloRdActDurationMs(act, 4000), 3200);
  ASSERT_TRUE(ParseTimeSpec("3", act));
  // Plain seconds do not depend on the sentence length.
  EXPECT_EQ(FoloRdActDurationMs(act, 4000), 3000);
  ASSERT_TRUE(ParseTimeSpec("1.3x - 2", act));
  // 130 percent of 400 is 520, and less 2000 would be -1480, so the result is held at 0.
  EXPECT_EQ(FoloRdActDurationMs(act, 400), 0) << "never below zero";
}

TEST(FollowReadPlan, ActLines) {
  struct Row {
    const char *line;
    bool ok;
    quint8 type;
    const char *note;
  } rows[] = {
      {"type=Record ; time=1.2x + 1 ; showsub=0 ; note=", true, kActRecord, ""},
      {"type=PAUSE ; time=2 ; showsub=1 ; note=breathe", true, kActPause, "breathe"},
      {"TYPE=play media;time=1;note=跟讀 這句", true, kActPlayMedia, "跟讀 這句"},
      {"type=錄音 ; time=1 ; showsub=0 ; note=", false, 0, ""},
      {"type=Record ; time=abc ; showsub=0 ; note=", false, 0, ""},
      {"type=Record ; time=1", false, 0, ""},
  };
  // Type names match in any letter case, the spaces round the semicolons are optional and showsub
  // may be left out. A line with only type and time is refused, as is one with an unknown type or
  // an unreadable time.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.line);
    TRec_foloRdAct act;
    ASSERT_EQ(TFoloRd_Plan_IO::LineToAct(QString::fromUtf8(row.line), act), row.ok);
    if (!row.ok) continue;
    EXPECT_EQ(act.ActType, row.type);
    EXPECT_EQ(act.Note, QString::fromUtf8(row.note));
  }
}

TEST(FollowReadPlan, FilesRoundTripByteForByte) {
  QTemporaryDir dir;
  TFoloRd_Plan plan;
  // The blank line in the middle and the non-ASCII text are the parts that reading line by line
  // could lose.
  plan.Description = QString::fromUtf8("第一行\r\n\r\nsecond line");
  plan.Add().SetType(kActPlayMedia);
  TFoloRd_act &rec = plan.Add();
  rec.SetType(kActRecord);
  rec.Note = QString::fromUtf8("大聲說");
  rec.ShowSub = kShowSubMessageOnly;
  ASSERT_TRUE(plan.SaveToFile(dir.filePath("a.RepPlan")));

  TFoloRd_Plan loaded;
  ASSERT_TRUE(loaded.LoadFromFile(dir.filePath("a.RepPlan")));
  EXPECT_EQ(loaded.Description, plan.Description);
  ASSERT_EQ(loaded.Count(), 2);
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(FoloRdActEquals(loaded.GetAct(i).GetRec(), plan.GetAct(i).GetRec()));
  ASSERT_TRUE(loaded.SaveToFile(dir.filePath("b.RepPlan")));
  // Equal bytes alone would not reveal a field that both saves drop; the comparison of the records
  // above covers that case.
  EXPECT_EQ(fileBytes(dir.filePath("a.RepPlan")), fileBytes(dir.filePath("b.RepPlan")));
}

// A plan's name that another user linked to a private file of the learner's is
// no plan: nothing of that file is read, and saving the plan writes the
// learner's own file there.
TEST(FollowReadPlan, AnotherUsersLinkIsNoPlan) {
  if (::geteuid() != 0) GTEST_SKIP() << "a link another user owns needs root to make";
  QTemporaryDir shared, home;
  const QString privateFile = home.filePath("private.txt");
  ASSERT_TRUE(
      SaveWideTextLines(privateFile, {"pin 4711", "type=Pause ; time=1 ; showsub=0 ; note="}));
  const QString path = shared.filePath("mine.RepPlan");
  ASSERT_TRUE(QFile::link(privateFile, path));
  // lchown changes the owner of the link itself, where chown would follow it to the private file.
  // That file keeps its owner, so only the link is foreign.
  ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), 65534, 65534), 0);
  TFoloRd_Plan plan;
  EXPECT_FALSE(plan.LoadFromFile(path));
  EXPECT_FALSE(plan.Description.contains("4711"));
  EXPECT_EQ(plan.Count(), 0);
  plan.Add().SetType(kActRecord);
  ASSERT_TRUE(plan.SaveToFile(path));
  // Saving has to replace the link with a regular file instead of writing through it.
  EXPECT_FALSE(QFileInfo(path).isSymLink());
  EXPECT_FALSE(
      fileBytes(path).contains(TextEncoding::encode("4711", TextEncoding::Kind::Utf16Le).mid(2)));
  // Finding the text here shows that the private file was not overwritten, and also that these are
  // the bytes it is stored as, so the search above would have found a copy.
  EXPECT_TRUE(fileBytes(privateFile)
                  .contains(TextEncoding::encode("4711", TextEncoding::Kind::Utf16Le).mid(2)));
}

TEST(FollowReadPlan, DescriptionEndsAtTheFirstTypeLine) {
  QTemporaryDir dir;
  const QString path = dir.filePath("p.RepPlan");
  ASSERT_TRUE(SaveWideTextLines(
      path, {"intro", "type=nonsense", "more text", "type=Pause ; time=1 ; showsub=0 ; note="}));
  TFoloRd_Plan plan;
  ASSERT_TRUE(plan.LoadFromFile(path));
  // The description ends at "type=nonsense" even though that line gives no act. "more text" comes
  // after it and so belongs neither to the description nor to an act.
  EXPECT_EQ(plan.Description, "intro");
  ASSERT_EQ(plan.Count(), 1);
  EXPECT_EQ(plan.GetAct(0).ActType, kActPause);
}

TEST(FollowReadPlan, MovesAtTheEndsChangeNothing) {
  TFoloRd_Plan plan;
  plan.Add().SetType(kActRecord);
  plan.Add().SetType(kActPause);
  plan.MoveUp(0);
  plan.MoveDown(1);
  // This also shows that Add and SetType leave PlanModified unset; only a move that changes the
  // order sets it here.
  EXPECT_FALSE(plan.PlanModified);
  EXPECT_EQ(plan.GetAct(0).ActType, kActRecord);
  plan.MoveDown(0);
  EXPECT_TRUE(plan.PlanModified);
  EXPECT_EQ(plan.GetAct(0).ActType, kActPause);
}

TEST(FollowReadPlan, DefaultPlansAreWrittenOnlyWhenMissing) {
  QTemporaryDir dir;
  // The folder does not exist yet, and its path ends in a slash because file names are appended to
  // it directly.
  const QString folder = dir.filePath("plans/");
  EnsureDefaultPlans(folder);
  TFoloRd_Plan vantrel;
  ASSERT_TRUE(vantrel.LoadFromFile(folder + "default_03_Vantrel.RepPlan"));
  ASSERT_EQ(vantrel.Count(), 6);
  EXPECT_EQ(vantrel.GetAct(4).GetTimeText(), "0.3x + 1");
  EXPECT_EQ(vantrel.GetAct(2).ShowSub, kShowSubMessageOnly);
  EXPECT_TRUE(vantrel.Description.endsWith(
      "famous method.\r\n\r\n   ----- This Plan is created by Snv system."));

  TFoloRd_Plan simple;
  ASSERT_TRUE(simple.LoadFromFile(folder + "default_01_simple.RepPlan"));
  ASSERT_EQ(simple.Count(), 2);
  EXPECT_EQ(simple.GetAct(1).GetTimeText(), "1.2x + 1");

  // This stands for a learner's own file under a default name. Its one line holds no act, so the
  // count stays 0 as long as the second call leaves the file alone.
  ASSERT_TRUE(SaveWideTextLines(folder + "default_02_simple.RepPlan", {"mine"}));
  EnsureDefaultPlans(folder);
  TFoloRd_Plan mine;
  mine.LoadFromFile(folder + "default_02_simple.RepPlan");
  EXPECT_EQ(mine.Count(), 0);
  // The name is given without its extension and is matched in any letter case.
  EXPECT_TRUE(IsFirstDefaultPlan("DEFAULT_01_SIMPLE"));
}

}  // namespace
