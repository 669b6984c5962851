/*
 * Tests the list of media files a waveform run works through, on real files in a temporary folder
 * made afresh for each test. Search fills Rows, NextRow picks the next row to make under the
 * chosen mode, SetResult records an outcome and Count sums up the rows. The language test swaps
 * the global interface language and ProgramDir through a scoped object, which puts both back after
 * each case.
 */
#include "export/generator/TWaveformBatch.h"

#include "audio_analysis/waveview/ToneWaveform.h"
#include "foundation/ProgramPaths.h"
#include "foundation/UiLanguage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void touch(const QString &path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

class TWaveformBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = dir.path() + '/';
    ASSERT_TRUE(QDir(root).mkpath("sub"));
    for (const char *name : {"b.MP3", "a.mp3", "notes.txt", "sub/c.avi"}) touch(root + name);
  }
  QTemporaryDir dir;
  QString root;
};

TEST_F(TWaveformBatchTest, SearchKeepsMediaSortedAndFollowsSubfolders) {
  TWaveformBatch batch;
  // The .mp3 filter also takes b.MP3, so extensions match whatever their case; notes.txt is left
  // out.
  batch.Search(root, false, ".mp3;.avi");
  ASSERT_EQ(batch.Rows.size(), 2);
  EXPECT_EQ(batch.Rows[0].File, "a.mp3");
  EXPECT_EQ(batch.Rows[1].File, "b.MP3");
  EXPECT_TRUE(batch.Rows[0].Checked);
  batch.Search(root, true, ".mp3;.avi");
  ASSERT_EQ(batch.Rows.size(), 3);
  EXPECT_EQ(batch.Rows[2].Path(), root + "sub/c.avi");
  batch.Search(root + "missing", true, ".mp3");
  EXPECT_TRUE(batch.Rows.isEmpty());
}

TEST_F(TWaveformBatchTest, AnUnwritableFolderUnchecksItsRows) {
  // Search itself must see the folder without write permission; it is given back straight after,
  // before an assertion can end the test, as removing the temporary folder needs it.
  ASSERT_TRUE(QFile::setPermissions(root + "sub", QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  TWaveformBatch batch;
  batch.Search(root, true, ".avi");
  QFile::setPermissions(root + "sub",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  ASSERT_EQ(batch.Rows.size(), 1);
  if (batch.Rows[0].State == TWaveformBatch::kPending)
    GTEST_SKIP() << "running with rights over every folder";
  EXPECT_FALSE(batch.Rows[0].Checked);
  EXPECT_EQ(batch.Rows[0].State, TWaveformBatch::kNotWritable);
  EXPECT_EQ(batch.Rows[0].Result, "The file can not be written!");
  EXPECT_EQ(batch.NextRow(0, TWaveformBatch::kOverwrite), -1);
}

TEST_F(TWaveformBatchTest, NextRowSkipsDoneUncheckedAndExistingInSkipMode) {
  TWaveformBatch batch;
  batch.Search(root, true, ".mp3;.avi");  // a.mp3, b.MP3, sub/c.avi
  touch(root + "a.wForm");
  // a.wForm was touched after a.mp3, so skip mode passes row 0 and gives row 1; the other modes
  // still offer row 0.
  EXPECT_EQ(batch.NextRow(0, TWaveformBatch::kSkip), 1);
  EXPECT_EQ(batch.NextRow(0, TWaveformBatch::kOverwrite), 0);
  EXPECT_EQ(batch.NextRow(0, TWaveformBatch::kNewFile), 0);
  batch.SetResult(1, 1);
  EXPECT_EQ(batch.Rows[1].Result, "Ok!");
  EXPECT_FALSE(batch.Rows[1].Checked);
  batch.SetResult(2, 0);
  EXPECT_EQ(batch.Rows[2].Result, "error!");
  EXPECT_TRUE(batch.Rows[2].Checked);
  // Row 0 has its waveform, row 1 is unchecked and row 2, though still checked, has already
  // failed, so no row is left.
  EXPECT_EQ(batch.NextRow(0, TWaveformBatch::kSkip), -1);
  batch.SetResult(0, 2);
  EXPECT_EQ(batch.Rows[0].Result, "user stop!");
}

// Skip mode keeps a lesson's waveform, but not one written before the lesson's
// media last changed (its recording replaced by another): that one is made
// again.
TEST_F(TWaveformBatchTest, SkipModeMakesAgainAWaveformOlderThanItsMedia) {
  TWaveformBatch batch;
  batch.Search(root, false, ".mp3");  // a.mp3, b.MP3
  const QDateTime earlier(QDate(2026, 3, 1), QTime(12, 0));
  const QDateTime later = earlier.addSecs(60);
  const struct {
    const char *name;
    QDateTime time;
  } files[] = {{"a.mp3", earlier}, {"a.wForm", later}, {"b.MP3", later}, {"b.wForm", earlier}};
  for (const auto &file : files) {
    if (QString(file.name).endsWith(".wForm")) {
      ASSERT_FALSE(WriteToneWaveform(root + file.name, 1).isEmpty());
    }
    QFile written(root + file.name);
    // ReadWrite keeps the waveform's bytes, and the time is set after they are written because
    // writing would move it.
    ASSERT_TRUE(written.open(QIODevice::ReadWrite));
    ASSERT_TRUE(written.setFileTime(file.time, QFileDevice::FileModificationTime));
  }
  // a.wForm is a minute newer than a.mp3 and is kept; b.wForm is a minute older than b.MP3, so row
  // 1 is made again.
  EXPECT_EQ(batch.NextRow(0, TWaveformBatch::kSkip), 1);
  EXPECT_FALSE(batch.Replaces(0, TWaveformBatch::kSkip));
  EXPECT_TRUE(batch.Replaces(1, TWaveformBatch::kSkip));
  EXPECT_EQ(batch.Count(TWaveformBatch::kSkip).Skipped, 1);
}

// The interface language without forms: only the run-time texts are asked for.
class LanguageOnly : public IUiLanguage {
 public:
  explicit LanguageOnly(int id) : m_id(id), m_previous(SetUiLanguage(this)) {
    ProgramDir = QStringLiteral(SONVERA_PROGRAM_DIR "/");
  }
  ~LanguageOnly() override {
    SetUiLanguage(m_previous);
    ProgramDir = m_programDir;
  }
  int UiLangId() override { return m_id; }
  void ApplyLangToForm(QWidget *) override {}

 private:
  int m_id;
  IUiLanguage *m_previous;
  // Initialised before the constructor body changes ProgramDir, so it holds the old value for the
  // destructor.
  QString m_programDir = ProgramDir;
};

TEST_F(TWaveformBatchTest, ResultsAreShownInTheInterfaceLanguage) {
  const struct {
    int language;
    int result;
    const char *shown;
  } rows[] = {
      {kUiLangEng, 1, "Ok!"},
      {kUiLangEng, 0, "error! no audio"},
      {kUiLangChs, 1, "完成！"},
      {kUiLangChs, 0, "错误！ no audio"},
      {kUiLangChs, 2, "已被用户停止！"},
      {kUiLangCht, 1, "完成！"},
      {kUiLangCht, 2, "已被使用者停止！"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.shown);
    const LanguageOnly language(row.language);
    TWaveformBatch batch;
    batch.Search(root, false, ".mp3");
    // The line break in the reason becomes a space, and the reason is shown for result 0 but not
    // for 1 or 2.
    batch.SetResult(0, row.result, "no\naudio");
    EXPECT_EQ(batch.Rows[0].Result, QString::fromUtf8(row.shown));
    // What a run left is told by the outcome, whatever the language.
    const TWaveformBatch::Tally tally = batch.Count(TWaveformBatch::kOverwrite);
    EXPECT_EQ(tally.Written, row.result == 1 ? 1 : 0);
    EXPECT_EQ(tally.Failed, row.result == 0 ? QStringList{"a.mp3: no audio"} : QStringList{});
  }
}

TEST(RestDueTest, RestsAfterTheWorkMinutes) {
  // 9 minutes is short of 10, exactly 10 is due, and a setting of 0 minutes turns rests off, even
  // after 100.
  EXPECT_FALSE(RestDue(9 * 60000, 10));
  EXPECT_TRUE(RestDue(10 * 60000, 10));
  EXPECT_FALSE(RestDue(100 * 60000, 0));
}

}  // namespace
