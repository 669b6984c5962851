#include "tools/script/TFmtool_subt2script.h"

#include "foundation/QzMessageBox.h"
#include "platform/win/CodePages.h"
#include "subtitles/TSrtHandle.h"
#include "tools/codepage/ISubtitleToolHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct FakeHost : ISubtitleToolHost {
  QList<TQzLangOpinfo::CodePageEntry> CodePageList() override {
    return {{1252, "1252 Western"}, {950, "950 Big5"}};
  }
  int SubtitleCodePage() override { return 950; }
  QString MainSubtitleFileName() override { return {}; }
  QString MediaFileName() override { return {}; }
  QString AskOpenFileName(const QString &, const QString &, const QString &) override {
    return open;
  }
  QString AskSaveFileName(const QString &, const QString &proposed, const QString &) override {
    proposedSave = proposed;
    return save;
  }
  QString open, save, proposedSave;
};

struct Messages : IMessageBoxPresenter {
  Messages() : previous(SetMessageBoxPresenter(this)) {}
  ~Messages() override { SetMessageBoxPresenter(previous); }
  int Show(const QString &text, int, int) override {
    shown << text;
    return kIdOk;
  }
  IMessageBoxPresenter *previous;
  QStringList shown;
};

const QString kSrt = QString::fromUtf8(
    "1\r\n00:00:01,000 --> 00:00:02,000\r\n早安<br>你好\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,000\r\n再見\r\n\r\n");

TEST(TFmtool_subt2script, FileSourceJoinedAndSaved) {
  QTemporaryDir dir;
  const QString source = dir.filePath("lesson.srt");
  {
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(CodePages::fromUnicode(kSrt, 950));
  }
  FakeHost host;
  Messages messages;
  TFmtool_subt2script window(host);
  EXPECT_FALSE(window.btnApply->isVisibleTo(&window));
  EXPECT_FALSE(window.Gbox_Br->isVisibleTo(&window));
  host.open = source;
  window.BrowseSource();
  EXPECT_TRUE(window.Cbox_CP->isVisibleTo(&window));  // no byte-order mark
  window.btnApply->click();
  EXPECT_EQ(window.rhout->toPlainText(), QString::fromUtf8("早安\n你好\n\n再見"));

  window.btnAdv->click();
  EXPECT_TRUE(window.Gbox_LineN->isVisibleTo(&window));
  window.Cbox_LineN->click();
  window.rdoSentSep_Space->click();
  EXPECT_EQ(window.rhout->toPlainText(), QString::fromUtf8("1. 早安\n你好 2. 再見"));

  host.save = dir.filePath("script");
  window.SaveAs();
  EXPECT_EQ(host.proposedSave, dir.filePath("lesson.txt"));
  QFile saved(dir.filePath("script.txt"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().startsWith("\xFF\xFE"));
  EXPECT_EQ(window.windowTitle(), "done!");
  EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(TFmtool_subt2script, GivenHandleAndBadSources) {
  QTemporaryDir dir;
  FakeHost host;
  Messages messages;
  TSrtHandle handle;
  ASSERT_TRUE(handle.LoadFromText(kSrt));
  handle.FileName = dir.filePath("open.srt");
  {
    TFmtool_subt2script window(host);
    window.SetSourceHandle(&handle);
    EXPECT_FALSE(window.Pnl_src->isVisibleTo(&window));
    window.btnApply->click();
    EXPECT_EQ(window.rhout->toPlainText(), QString::fromUtf8("早安\n你好\n\n再見"));
  }
  EXPECT_EQ(handle.GetCount(), 2);  // not freed with the window

  TFmtool_subt2script window(host);
  EXPECT_EQ(window.edSrc->text(), dir.filePath("open.srt"));  // remembered
  window.edSrc->setText(dir.filePath("gone.srt"));
  window.SourceEntered();
  EXPECT_EQ(messages.shown.value(0),
            "The file does not exist! \r\n\r\n" + dir.filePath("gone.srt"));
  QFile krc(dir.filePath("song.krc"));
  ASSERT_TRUE(krc.open(QIODevice::WriteOnly));
  krc.write("x");
  krc.close();
  window.edSrc->setText(dir.filePath("song.krc"));
  window.SourceEntered();
  EXPECT_TRUE(messages.shown.value(1).contains("song.krc"));
  window.btnApply->click();
  EXPECT_EQ(window.rhout->toPlainText(), "");
}

}  // namespace
