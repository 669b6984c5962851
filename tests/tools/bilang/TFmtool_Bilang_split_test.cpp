/*
 * Drives the window that splits a bilingual subtitle, with a fake host answering the file dialogs
 * and a scripted message box collecting what is shown. Loading a source brings up the apply
 * button, applying fills an English and a Chinese preview, and each preview is saved under a name
 * built from the source's. The tests also cover a missing source, the path kept for the next
 * window, and the code page found from the bytes when the options name none.
 */
#include "tools/bilang/TFmtool_Bilang_split.h"

#include "tools/bilang/TFmtool_subt2Bilang.h"
#include "tools/bilang/Tcoms_subt2Bilang.h"

#include "platform/win/CodePages.h"
#include "support/ScriptedMessageBox.h"
#include "tools/FakeToolHost.h"
#include "tools/ToolTestFiles.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Saving answers the proposed name typed without ".srt"; every proposal is kept.
struct SplitFakeHost : FakeToolHost {
  SplitFakeHost() : FakeToolHost({{1252, "1252 Western"}, {950, "950 Big5"}}, 950) {}
  QString AskSaveFileName(const QString &, const QString &proposed, const QString &) override {
    proposedSaves << proposed;
    // "lesson.eng.srt" comes back as "lesson.eng", so the window has to add ".srt" again and must
    // not take ".eng" for an extension that is already there.
    return proposed.chopped(4);
  }
  QStringList proposedSaves;
};

const QString kBilingual = QString::fromUtf8(
    "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello.\r\n你好。\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,000\r\nThank you.\r\n謝謝。\r\n\r\n");

TEST(TFmtool_Bilang_split, SplitsThePreviewAndSavesBothLanguages) {
  QTemporaryDir dir;
  const QString source = dir.filePath("lesson.srt");
  WriteTestFile(source, CodePages::fromUnicode(kBilingual, 950));
  SplitFakeHost host;
  ScriptedMessageBox messages;
  TFmtool_Bilang_split window(host);
  // The window is never shown, so isVisible would be false for every child; isVisibleTo tells
  // whether the child would appear with its window.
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
  EXPECT_EQ(host.proposedSaves,
            QStringList({dir.filePath("lesson.eng.srt"), dir.filePath("lesson.chi.srt")}));
  for (const char *name : {"lesson.eng.srt", "lesson.chi.srt"}) {
    QFile saved(dir.filePath(name));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << name;
    // The source was Big5, but both results begin with the UTF-16 little endian mark.
    EXPECT_TRUE(saved.readAll().startsWith("\xFF\xFE")) << name;
  }
  EXPECT_TRUE(messages.shown().isEmpty());
}

TEST(TFmtool_Bilang_split, MissingSourceAndRememberedPath) {
  QTemporaryDir dir;
  SplitFakeHost host;
  ScriptedMessageBox messages;
  {
    TFmtool_Bilang_split window(host);
    window.edSrc1->setText(dir.filePath("gone.srt"));
    // In Qt setText does not emit textEdited, which stands for typing, so the test emits it
    // itself.
    emit window.edSrc1->textEdited(window.edSrc1->text());
    window.SourceEntered();
    EXPECT_EQ(messages.texts().value(0),
              "The file does not exist! \r\n\r\n" + dir.filePath("gone.srt"));
    EXPECT_FALSE(window.rhori1->isVisibleTo(&window));
  }
  // The first window is destroyed by now, so the path was kept outside it, even though its file
  // was missing.
  TFmtool_Bilang_split again(host);
  EXPECT_EQ(again.edSrc1->text(), dir.filePath("gone.srt"));
}

}  // namespace

namespace {

// A GBK subtitle from the web, with no code page chosen in the options.
const QString kGbkBilingual = QString::fromUtf8(
    "1\r\n00:00:01,000 --> 00:00:02,000\r\nGood morning.\r\n我们今天学习中文。\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,000\r\nThank you.\r\n谢谢你，这是一个简单的句子。\r\n\r\n");

TEST(TFmtool_Bilang_split, OpensLabelledAndReadsAGbkSourceInGbk) {
  QTemporaryDir dir;
  const QString source = dir.filePath("lesson.srt");
  WriteTestFile(source, CodePages::fromUnicode(kGbkBilingual, 936));
  // The 0 stands for no choice. GBK is neither the first entry nor the last, so 936 can only be
  // selected because of the source's bytes.
  FakeToolHost host({{874, "874 Thai"}, {936, "936 GBK"}, {950, "950 Big5"}}, 0);
  ScriptedMessageBox messages;
  TFmtool_Bilang_split split(host);
  TFmtool_subt2Bilang merge(host);
  EXPECT_TRUE(split.pnl_cap_src1->isVisibleTo(&split));
  EXPECT_TRUE(merge.src1->pnl_cap_src->isVisibleTo(&merge));
  EXPECT_TRUE(merge.src2->pnl_cap_src->isVisibleTo(&merge));

  host.open = source;
  split.BrowseSource();
  EXPECT_EQ(split.Cbox_CP1->currentData().toInt(), 936);
  // QPlainTextEdit gives its lines back separated by \n alone, so the expected text is changed to
  // match.
  EXPECT_EQ(split.rhori1->toPlainText(), QString(kGbkBilingual).replace("\r\n", "\n"));
  merge.src1->BrowseSource();
  EXPECT_EQ(merge.src1->Cbox_CP->currentData().toInt(), 936);
  EXPECT_EQ(merge.src1->rhOri->toPlainText(), QString(kGbkBilingual).replace("\r\n", "\n"));
  // The learner's pick stands while the source stays the same.
  split.Cbox_CP1->setCurrentIndex(0);
  // Loading the preview again is the step where a new guess could put 936 back over the pick.
  split.LoadSourcePreview();
  EXPECT_EQ(split.Cbox_CP1->currentData().toInt(), 874);
  EXPECT_TRUE(messages.shown().isEmpty());
}

}  // namespace
