/*
 * Checks the dialog that makes a new subtitle file from the times of an existing one. SetUp writes
 * two subtitle files beside the media path and loads one as the pool's main. Prepare sets the mode
 * and fills the lists, then CreateNewFile takes the pool's handle or reads the chosen file into a
 * temporary one and passes it to the saver callback. The name the saver returns becomes
 * ResultFileName, and an empty name means that nothing was made.
 */
#include "shell/dialogs/TFmSvSubt_new.h"

#include "subtitles/LinkNoteTestSupport.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TRxLrcLinkNoting.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TSubtitleRichText.h"
#include "subtitles/TsrtH_Pool.h"
#include "subtitles/TsubTAllFFnames.h"
#include "support/FakeUpwardServices.h"
#include "support/ScriptedMessageBox.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Two rows, from 1 to 2 and from 3 to 4 seconds; the row counts checked later rest on them. The
// words "one" and "two" let a test show that the texts are left out.
void writeSrt(const QString &path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      "1\r\n00:00:01,000 --> 00:00:02,000\r\none\r\n\r\n"
      "2\r\n00:00:03,000 --> 00:00:04,000\r\ntwo\r\n\r\n");
}

class NewSubtitleDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    writeSrt(dir.filePath("film.srt"));
    writeSrt(dir.filePath("film.cn.srt"));
    // The media file itself is not written. Its path is enough, as the subtitles are found by
    // their shared beginning "film".
    media.media = dir.filePath("film.mp4");
    ASSERT_TRUE(pool.LoadMain(dir.filePath("film.srt"), false, false));
    // The service is set globally and richText ends with the fixture, so TearDown has to put the
    // previous one back.
    previousRichText = SetSubtitleRichText(&richText);
  }
  void TearDown() override { SetSubtitleRichText(previousRichText); }

  // Writes the times beside the media as "film.new" + extension.
  TFmSvSubt_new::TimesSaver saver() {
    // The handle and its row count are noted before the name is decided, so a cancelled try is
    // recorded too. The count has to be taken here, because a temporary handle is gone once
    // CreateNewFile returns.
    return [this](TSrtHandle_base *reference, const QString &ext) {
      saved.append(reference);
      savedRows.append(reference->GetCount());
      const QString name = dir.filePath("film.new" + ext);
      return answerName && reference->SaveTimesOnlyAs(name) ? name : QString();
    };
  }

  QTemporaryDir dir;
  ScopedLinkNoteOptions options;
  TSubtitleRichText richText;
  ISubtitleRichText *previousRichText = nullptr;
  TsrtH_Pool pool;
  FakeCurrentMedia media;
  ScriptedMessageBox messages;
  // May hold handles already freed, so compare these pointers but do not follow them, unless they
  // are the pool's own.
  QList<TSrtHandle_base *> saved;
  QList<int> savedRows;
  bool answerName = true;
};

TEST_F(NewSubtitleDialog, TheModeDecidesTheFormats) {
  // Mode 0 hides the format box and allows OK at once, so its format list is not compared. Modes 1
  // and 2 show the box and wait for a choice; only 2 also offers .lrc-rtf.
  struct Row {
    quint32 mode;
    bool formatBox;
    QStringList formats;
    bool okBeforeFormat;
  } rows[] = {{0, false, {".lrc", ".srt", ".lrc-rtf"}, true},
              {1, true, {".lrc", ".srt"}, false},
              {2, true, {".lrc", ".srt", ".lrc-rtf"}, false}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.mode);
    TFmSvSubt_new dialog(saver());
    dialog.Prepare(row.mode);
    EXPECT_EQ(!dialog.Gbox_Ext->isHidden(), row.formatBox);
    QStringList formats;
    for (int i = 0; i < dialog.Cbox_Ext->count(); ++i) formats.append(dialog.Cbox_Ext->itemText(i));
    if (row.formatBox) {
      EXPECT_EQ(formats, row.formats);
    }
    EXPECT_EQ(dialog.Cbox_Ext->currentIndex(), -1);
    EXPECT_EQ(dialog.btn_AddnewOk->isEnabled(), row.okBeforeFormat);
    dialog.Cbox_Ext->setCurrentIndex(1);
    EXPECT_TRUE(dialog.btn_AddnewOk->isEnabled()) << "a chosen format enables OK";
    EXPECT_EQ(dialog.cbox_New->currentText(), ".srt") << "the pool's main is preselected";
  }
}

TEST_F(NewSubtitleDialog, NoSubtitleFilesLeaveOnlyCancel) {
  media.media = dir.filePath("other.mp4");
  // With no file in the pool and none beside other.mp4 there is no reference to take times from,
  // and choosing a format must not be enough to enable OK.
  ASSERT_TRUE(pool.LoadMain({}, false, false));
  TFmSvSubt_new dialog(saver());
  dialog.Prepare(1);
  dialog.Cbox_Ext->setCurrentIndex(0);
  EXPECT_FALSE(dialog.btn_AddnewOk->isEnabled());
  EXPECT_FALSE(dialog.CreateNewFile());
  dialog.btn_AddnewCancelClick();
  // Cancel ends with 2, not with QDialog::Rejected, which is 0. OK ends with 1.
  EXPECT_EQ(dialog.result(), 2);
  EXPECT_EQ(dialog.ResultFileName(), "");
}

TEST_F(NewSubtitleDialog, ThePoolsHandleServesWithItsUnsavedEdits) {
  // Moves the first start from 1000 to 500 ms in memory only. The file on disk still says one
  // second, so 00:00:00,500 in the result proves that the pool's handle was used and the file not
  // read again.
  pool.Main->SetStart(0, 500);
  TFmSvSubt_new dialog(saver());
  dialog.Prepare(1);
  dialog.Cbox_Ext->setCurrentText(".srt");
  dialog.btn_AddnewOkClick();
  EXPECT_EQ(dialog.result(), 1);
  ASSERT_EQ(saved.size(), 1);
  EXPECT_EQ(saved[0], pool.Main);
  EXPECT_EQ(dialog.ResultFileName(), dir.filePath("film.new.srt"));
  QFile out(dialog.ResultFileName());
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  const QByteArray bytes = out.readAll();
  // Written in the encoding of the file the pool's handle was read from.
  const QString text = QString::fromUtf8(bytes);
  EXPECT_TRUE(text.contains("00:00:00,500")) << text.toStdString();
  EXPECT_FALSE(text.contains("one"));
}

TEST_F(NewSubtitleDialog, AnotherFileIsReadIntoATemporaryHandle) {
  // A temporary handle left behind would show as one more child of the pool.
  const int childrenBefore = pool.children().size();
  TFmSvSubt_new dialog(saver());
  dialog.Prepare(0);
  dialog.cbox_New->setCurrentText(".cn.srt");
  ASSERT_TRUE(dialog.CreateNewFile());
  EXPECT_NE(saved[0], pool.Main);
  EXPECT_EQ(savedRows[0], 2);
  EXPECT_TRUE(dialog.ResultFileName().endsWith(".lrc-rtf")) << "mode 0 writes a dictation";
  EXPECT_EQ(pool.children().size(), childrenBefore) << "the temporary handle was freed";
}

TEST_F(NewSubtitleDialog, CancelledNamesAndVanishedFilesOpenNothing) {
  TFmSvSubt_new dialog(saver());
  dialog.Prepare(2);
  dialog.Cbox_Ext->setCurrentIndex(0);
  answerName = false;
  EXPECT_FALSE(dialog.CreateNewFile());
  EXPECT_EQ(dialog.ResultFileName(), "");

  answerName = true;
  dialog.cbox_New->setCurrentText(".cn.srt");
  // Removed after it was chosen, so the dialog still lists it. The saver must not be asked in this
  // case; saved is cleared first because the cancelled try above was recorded.
  QFile::remove(dir.filePath("film.cn.srt"));
  saved.clear();
  EXPECT_FALSE(dialog.CreateNewFile());
  EXPECT_TRUE(saved.isEmpty());
  ASSERT_EQ(messages.shown().size(), 1);
  EXPECT_EQ(messages.shown()[0].text, "can not find the file: \r\n" + dir.filePath("film.cn.srt"));
}

TEST_F(NewSubtitleDialog, TheCaptionFollowsTheReference) {
  TFmSvSubt_new dialog(saver());
  dialog.Prepare(1);
  EXPECT_EQ(dialog.windowTitle(), ".srt");
  dialog.cbox_New->setCurrentText(".cn.srt");
  EXPECT_EQ(dialog.windowTitle(), ".cn.srt");
  // A foreign title, so that the next check can pass only if the format change sets the caption
  // again.
  dialog.setWindowTitle("x");
  dialog.Cbox_Ext->setCurrentIndex(1);
  EXPECT_EQ(dialog.windowTitle(), ".cn.srt") << "a format change sets it again";
  dialog.cbox_New->setCurrentIndex(-1);
  EXPECT_EQ(dialog.windowTitle(), "");
}

TEST_F(NewSubtitleDialog, ADictationReferenceIsReadThroughItsEditor) {
  // The text opens with an empty line, then come rows at 1000 and 2500 ms. Two rows are expected,
  // so the empty line does not count.
  const QString rows = "\r" + TRxLrcLinkNoting::FormatTimeTag(1000, true) + " a\r" +
                       TRxLrcLinkNoting::FormatTimeTag(2500, true) + " b";
  ASSERT_TRUE(TLrcRtfHandle::SaveLrcRtfDocument(dir.filePath("film.lrc-rtf"), rows));
  TFmSvSubt_new dialog(saver());
  dialog.Prepare(1);
  dialog.cbox_New->setCurrentText(".lrc-rtf");
  dialog.Cbox_Ext->setCurrentText(".lrc");
  EXPECT_TRUE(dialog.CreateNewFile());
  // value(0) gives 0 if the saver was not reached, where an index would go past the end of the
  // list.
  EXPECT_EQ(savedRows.value(0), 2);
}

}  // namespace
