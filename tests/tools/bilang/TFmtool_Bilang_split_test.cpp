#include "tools/bilang/TFmtool_Bilang_split.h"

#include "foundation/QzMessageBox.h"
#include "platform/win/CodePages.h"
#include "tools/codepage/ISubtitleToolHost.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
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
    proposedSave << proposed;
    return proposed.chopped(4);  // typed without ".srt"
  }
  QString open;
  QStringList proposedSave;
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

const QString kBilingual = QString::fromUtf8(
    "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello.\r\n你好。\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,000\r\nThank you.\r\n謝謝。\r\n\r\n");

TEST(TFmtool_Bilang_split, SplitsThePreviewAndSavesBothLanguages) {
  QTemporaryDir dir;
  const QString source = dir.filePath("lesson.srt");
  {
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(CodePages::fromUnicode(kBilingual, 950));
  }
  FakeHost host;
  Messages messages;
  TFmtool_Bilang_split window(host);
  EXPECT_FALSE(window.btnaPPly->isVisibleTo(&window));
  host.open = source;
  window.BrowseSource();
  EXPECT_TRUE(window.btnaPPly->isVisibleTo(&window));
  window.btnaPPly->click();
  EXPECT_TRUE(window.rhOutE->toPlainText().contains("Thank you."));
  EXPECT_FALSE(window.rhOutE->toPlainText().contains(QString::fromUtf8("謝謝")));
  EXPECT_TRUE(window.rhoutC->toPlainText().contains(QString::fromUtf8("謝謝。")));

  window.btnSaveAsE->click();
  window.btnSaveAsC->click();
  EXPECT_EQ(host.proposedSave,
            QStringList({dir.filePath("lesson.eng.srt"), dir.filePath("lesson.chi.srt")}));
  for (const char *name : {"lesson.eng.srt", "lesson.chi.srt"}) {
    QFile saved(dir.filePath(name));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << name;
    EXPECT_TRUE(saved.readAll().startsWith("\xFF\xFE")) << name;
  }
  EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(TFmtool_Bilang_split, MissingSourceAndRememberedPath) {
  QTemporaryDir dir;
  FakeHost host;
  Messages messages;
  {
    TFmtool_Bilang_split window(host);
    window.edSrc1->setText(dir.filePath("gone.srt"));
    emit window.edSrc1->textEdited(window.edSrc1->text());
    window.SourceEntered();
    EXPECT_EQ(messages.shown.value(0),
              "The file does not exist! \r\n\r\n" + dir.filePath("gone.srt"));
    EXPECT_FALSE(window.rhori1->isVisibleTo(&window));
  }
  TFmtool_Bilang_split again(host);
  EXPECT_EQ(again.edSrc1->text(), dir.filePath("gone.srt"));
}

}  // namespace
