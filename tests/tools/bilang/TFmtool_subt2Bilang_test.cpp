#include "tools/bilang/TFmtool_subt2Bilang.h"

#include "foundation/QzMessageBox.h"
#include "tools/bilang/Tcoms_subt2Bilang.h"
#include "tools/codepage/ISubtitleToolHost.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct MergeFakeHost : ISubtitleToolHost {
  QList<TQzLangOpinfo::CodePageEntry> CodePageList() override { return {{950, "950 Big5"}}; }
  int SubtitleCodePage() override { return 950; }
  QString MainSubtitleFileName() override { return {}; }
  QString MediaFileName() override { return {}; }
  QString AskOpenFileName(const QString &, const QString &, const QString &) override {
    return open.takeFirst();
  }
  QString AskSaveFileName(const QString &, const QString &proposed, const QString &) override {
    proposedSave = proposed;
    return proposed;
  }
  QStringList open;
  QString proposedSave;
};

struct MergeMessages : IMessageBoxPresenter {
  MergeMessages() : previous(SetMessageBoxPresenter(this)) {}
  ~MergeMessages() override { SetMessageBoxPresenter(previous); }
  int Show(const QString &text, int, int) override {
    shown << text;
    return kIdOk;
  }
  IMessageBoxPresenter *previous;
  QStringList shown;
};

void write(const QString &path, const QString &text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("\xFF\xFE");
  file.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

TEST(TFmtool_subt2Bilang, MergesTwoSourcesAndSaves) {
  QTemporaryDir dir;
  write(dir.filePath("en.srt"),
        "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello.\r\n\r\n"
        "2\r\n00:00:05,000 --> 00:00:06,000\r\nBye.\r\n\r\n");
  write(dir.filePath("zh.lrc"), QString::fromUtf8("[00:01.10]你好。\r\n"));
  MergeFakeHost host;
  MergeMessages messages;
  host.open = {dir.filePath("en.srt"), dir.filePath("zh.lrc")};
  TFmtool_subt2Bilang window(host);
  window.src1->BrowseSource();
  EXPECT_FALSE(window.btnaPPly->isVisibleTo(&window));  // one source only
  window.src2->BrowseSource();
  EXPECT_TRUE(window.btnaPPly->isVisibleTo(&window));
  EXPECT_FALSE(window.src1->Cbox_CP->isVisibleTo(&window));  // marked text: no code page
  window.btnaPPly->click();
  EXPECT_EQ(window.rhout->toPlainText(),
            QString::fromUtf8("1\n00:00:01,000 --> 00:00:02,000\nHello.\n你好。\n  \n"
                              "2\n00:00:05,000 --> 00:00:06,000\nBye.\n\n  "));
  window.btnSaveAs->click();
  EXPECT_EQ(host.proposedSave, dir.filePath("en.biL.srt"));
  EXPECT_TRUE(QFile::exists(dir.filePath("en.biL.srt")));
  EXPECT_EQ(window.windowTitle(), "done!");
  EXPECT_FALSE(window.src1->rhOri->isVisibleTo(&window));
  EXPECT_TRUE(messages.shown.isEmpty());

  TFmtool_subt2Bilang again(host);  // the paths are remembered
  EXPECT_EQ(again.src2->edSrc->text(), dir.filePath("zh.lrc"));
}

}  // namespace
