/*
 * Checks that saving subtitles neither loses edits nor damages the file on disk. SetUp loads a
 * three-row film.srt through the manager and keeps its bytes for comparison. Tests edit the main
 * handle, queue answers for the save and name questions, then call TSubIOMgr, the pool or the
 * manager. Failed writes are produced by FileSizeLimit, held in an inner block so that it ends
 * before the results are checked.
 */
#include "SubManagerRig.h"
#include "support/FileSizeLimit.h"

#include "foundation/ConstStrings.h"
#include "shell/subtitle_manager/TSubIOMgr.h"
#include "subtitles/TLrcHandle.h"
#include "subtitles/TSrtHandle.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class SubIOMgr : public ::testing::Test, public SubManagerRig {
 protected:
  void SetUp() override {
    WriteSrt(path("film.srt"), 3, "en");
    loadMedia();
    ASSERT_NE(pool->Main, nullptr);
    main = pool->Main;
    original = ReadAll(path("film.srt"));
  }
  // Edits that make the file much longer than the size limit below.
  void editMain() {
    // The added rows take the file well past 64 bytes, so a save under the limit must fail
    // partway.
    for (int i = 0; i < 20; ++i) main->AppendRow();
    main->SetRawText(0, "edited by the learner");
    main->SetText(0, "edited by the learner");
    main->SetModified(true);
  }
  QStringList leftovers() const {
    return QDir(dir.path())
        .entryList({"*.srt*"}, QDir::Files)
        .filter(QRegularExpression("\\.srt.+"));
  }

  // Belongs to the pool, so it is valid only while the pool keeps this handle as its main
  // subtitle.
  TSrtHandle_base *main = nullptr;
  QByteArray original;
};

TEST_F(SubIOMgr, TheQuestionIsAskedOnlyForModifiedHandles) {
  // A null handle and an unmodified one both answer "don't save" without asking, so callers can go
  // on without a check of their own.
  EXPECT_EQ(TSubIOMgr::AskSaveModified(nullptr), kSaveAnswerDontSave);
  EXPECT_EQ(TSubIOMgr::AskSaveModified(main), kSaveAnswerDontSave);
  EXPECT_TRUE(confirm.asked.isEmpty());
  main->SetModified(true);
  confirm.answers = {kSaveAnswerSaveAs};
  EXPECT_EQ(TSubIOMgr::AskSaveModified(main), kSaveAnswerSaveAs);
  EXPECT_EQ(confirm.asked, QStringList{cnts_saveSrtH_Confirm});
}

TEST_F(SubIOMgr, DontSaveClearsTheFlagAndKeepsTheRows) {
  editMain();
  confirm.answers = {kSaveAnswerDontSave};
  EXPECT_EQ(TSubIOMgr::CloseQuerySubt(main), kSaveAnswerDontSave);
  EXPECT_FALSE(main->GetModified());
  EXPECT_EQ(main->GetText(0), "edited by the learner");
  // Succeeds without writing, because the flag was cleared above. The rows still differ from the
  // file, which must keep its first content.
  EXPECT_TRUE(TSubIOMgr::SaveHandle(main, false));
  EXPECT_EQ(ReadAll(path("film.srt")), original) << "nothing to write until modified again";
}

TEST_F(SubIOMgr, SaveAsTakesTheNameAskedFor) {
  // The question offers the file's own extension. If that equals the default apart from case, the
  // default's spelling is used: "film.EN.SRT" is asked for as ".srt", "film.lrc" as ".lrc".
  struct Row {
    const char *name;
    const char *file;
    QString defaultExt;
    const char *askedExt;
  } rows[] = {
      {"default extension", "film.srt", ".srt", ".srt"},
      {"default extension in capitals", "film.EN.SRT", ".srt", ".srt"},
      {"the file's own extension", "film.lrc", ".srt", ".lrc"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    main->FileName = path(row.file);
    main->DefaultExt = row.defaultExt;
    saveName.requests.clear();
    saveName.answers = {path("film.mine.srt")};
    EXPECT_TRUE(TSubIOMgr::SaveHandle(main, true));
    ASSERT_EQ(saveName.requests.size(), 1);
    EXPECT_TRUE(saveName.requests[0].endsWith(QString("*") + row.askedExt));
    EXPECT_EQ(main->FileName, path("film.mine.srt"));
    EXPECT_FALSE(main->GetModified());
    EXPECT_FALSE(ReadAll(path("film.mine.srt")).isEmpty());
    // Removed so that the next row's check for content proves a new write and not this one.
    QFile::remove(path("film.mine.srt"));
  }
  // The loop used up the queued name, so this question counts as cancelled. The name stays the one
  // from the last row and the flag stays set.
  main->SetModified(true);
  EXPECT_FALSE(TSubIOMgr::SaveHandle(main, true)) << "the name question cancelled";
  EXPECT_TRUE(main->GetModified());
  EXPECT_EQ(main->FileName, path("film.mine.srt"));
  EXPECT_TRUE(messages.shown().isEmpty()) << "a cancel is not a failure";
}

TEST_F(SubIOMgr, AFailedWriteKeepsTheEditsAndTheOldFile) {
  editMain();
  bool saved = true;
  int answer = 0;
  {
    // The limit covers both attempts, the direct save and the one chosen in the close question,
    // which is why two messages are expected below.
    FileSizeLimit limit(64);
    saved = TSubIOMgr::SaveHandle(main, false);
    confirm.answers = {kSaveAnswerSave};
    answer = TSubIOMgr::CloseQuerySubt(main);
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(answer, kSaveAnswerCancel) << "callers act as on Cancel";
  EXPECT_TRUE(main->GetModified());
  EXPECT_EQ(main->GetText(0), "edited by the learner");
  EXPECT_EQ(main->FileName, path("film.srt"));
  EXPECT_EQ(ReadAll(path("film.srt")), original);
  EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
  ASSERT_EQ(messages.shown().size(), 2);
  EXPECT_EQ(messages.shown()[0].text, "Can't save " + path("film.srt") + ": File too large")
      << "the file named once, with the system's reason";

  // The failures left rows, name and flag alone, so the same handle can simply be saved again.
  EXPECT_TRUE(TSubIOMgr::SaveHandle(main, false)) << "room again: the edits are saved";
  EXPECT_TRUE(ReadAll(path("film.srt")).size() > original.size());
}

TEST_F(SubIOMgr, AFailedSaveAsKeepsTheOldName) {
  editMain();
  saveName.answers = {path("film.mine.srt")};
  confirm.answers = {kSaveAnswerSaveAs};
  int answer = 0;
  {
    FileSizeLimit limit(64);
    answer = TSubIOMgr::CloseQuerySubt(main);
  }
  EXPECT_EQ(answer, kSaveAnswerCancel);
  // The new name may be taken over only after a successful write. Otherwise the next plain save
  // would go to a file that was never made.
  EXPECT_EQ(main->FileName, path("film.srt"));
  EXPECT_TRUE(main->GetModified());
  EXPECT_FALSE(QFile::exists(path("film.mine.srt")));
}

TEST_F(SubIOMgr, AFailedSaveStopsTheSwitchOfTheMainSubtitle) {
  WriteLrc(path("film.lrc"), 2, "x");
  editMain();
  confirm.answers = {kSaveAnswerSave};
  {
    FileSizeLimit limit(64);
    manager->OpenSubtFile(path("film.lrc"), true);
  }
  // Opening the other file first has to close this one. The failed save counts as Cancel, so the
  // very same handle must still be the main subtitle.
  EXPECT_EQ(pool->Main, main);
  EXPECT_TRUE(main->GetModified());
}

TEST_F(SubIOMgr, ThePoolsSavesReportFailuresThroughTheManager) {
  editMain();
  bool saved = true;
  {
    FileSizeLimit limit(64);
    // Goes through the pool and not through TSubIOMgr directly, yet must return false and leave
    // flag and file alone in the same way.
    saved = pool->SaveAllIfModified();
  }
  EXPECT_FALSE(saved);
  EXPECT_TRUE(main->GetModified());
  EXPECT_EQ(ReadAll(path("film.srt")), original);
  // 936 is FakeHost's answer, so the global function reaches the host through the registered
  // manager.
  EXPECT_EQ(SubtitleCodePageChoice(), 936);
}

TEST_F(SubIOMgr, TheMainQuestionLetsTheEditorFinishItsLine) {
  attachViews();
  struct Row {
    const char *name;
    bool visible;
    int rows;
    bool modified;
    int answer;
    bool cancelled;
    const char *log;
  } rows[] = {
      {"editor shown with rows, cancel", true, 3, true, kSaveAnswerCancel, true,
       "editor.ConfirmLine(-1)"},
      {"editor hidden, don't save", false, 3, true, kSaveAnswerDontSave, false, ""},
      {"empty grid, unmodified", true, 0, false, kSaveAnswerCancel, false, ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    editor.visible = row.visible;
    editor.rows = row.rows;
    main->SetModified(row.modified);
    // Assignment replaces the list, so an answer left unused by one row cannot reach the next.
    confirm.answers = {row.answer};
    log.calls.clear();
    EXPECT_EQ(TSubIOMgr::QueryCloseMainSubt(), row.cancelled);
    EXPECT_EQ(log.joined(), row.log);
  }
}

TEST_F(SubIOMgr, TimesAreWrittenWithBlankTexts) {
  saveName.answers = {path("film.times.lrc")};
  EXPECT_EQ(TSubIOMgr::SaveTimesAs(main, ".lrc"), path("film.times.lrc"));
  const QByteArray lrc = ReadAll(path("film.times.lrc"));
  EXPECT_FALSE(lrc.isEmpty());
  // Skips the two-byte mark at the start and reads the rest as UTF-16, two bytes per unit: 102
  // bytes give 50 units. "en 1" is the text SetUp wrote into the second row.
  EXPECT_FALSE(QString::fromUtf16(reinterpret_cast<const char16_t *>(lrc.constData() + 2),
                                  (lrc.size() - 2) / 2)
                   .contains("en 1"));

  // The one queued name is used up, so this question is cancelled and gives an empty name.
  EXPECT_EQ(TSubIOMgr::SaveTimesAs(main, ".lrc"), "") << "cancelled";
  EXPECT_EQ(TSubIOMgr::SaveTimesAs(nullptr, ".srt"), "");

  saveName.answers = {path("film.full.srt")};
  // Starts as a text the call cannot return, so the empty result below must come from the call
  // itself.
  QString written = "not asked";
  {
    // Even a single SRT time line takes 29 characters, so 16 bytes are too few for the first row.
    FileSizeLimit limit(16);
    written = TSubIOMgr::SaveTimesAs(main, ".srt");
  }
  EXPECT_EQ(written, "") << "a failed write gives no name";
  // Counts the whole test, so the cancelled question and the null handle above must have shown no
  // message.
  ASSERT_EQ(messages.shown().size(), 1);
  EXPECT_EQ(messages.shown()[0].text, "Can't save " + path("film.full.srt") + ": File too large");
}

}  // namespace
