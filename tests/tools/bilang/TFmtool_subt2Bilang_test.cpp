/*
 * Drives the window that merges two subtitles into one bilingual file. Each source is opened
 * through a faked file dialog; the apply button appears only when both are loaded, applying fills
 * the result preview, and saving writes that preview and puts a caption in the window title. The
 * tests also cover a refused overwrite, the paths kept for the next window, and the caption in
 * each UI language.
 */
#include "tools/bilang/TFmtool_subt2Bilang.h"

#include "support/ScopedUiLanguage.h"
#include "support/ScriptedMessageBox.h"
#include "tools/FakeToolHost.h"
#include "tools/ToolLanguages.h"
#include "tools/ToolTestFiles.h"
#include "tools/bilang/Tcoms_subt2Bilang.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The open dialog answers the queued files in turn.
struct MergeFakeHost : FakeToolHost {
  MergeFakeHost() : FakeToolHost({{950, "950 Big5"}}, 950) {}
  QString AskOpenFileName(const QString &, const QString &, const QString &) override {
    // The queue needs one path for each dialog that will open, since takeFirst must not be called
    // on an empty list.
    return opens.takeFirst();
  }
  QStringList opens;
};

TEST(TFmtool_subt2Bilang, MergesTwoSourcesAndSaves) {
  QTemporaryDir dir;
  WriteTestFile(dir.filePath("en.srt"),
                Utf16WithBom(u"1\r\n00:00:01,000 --> 00:00:02,000\r\nHello.\r\n\r\n"
                             u"2\r\n00:00:05,000 --> 00:00:06,000\r\nBye.\r\n\r\n"));
  // The two sources are of different kinds, and 1.10 s falls inside the first row's 1 to 2 s, so
  // 你好。 joins Hello. while Bye. stays alone.
  WriteTestFile(dir.filePath("zh.lrc"), Utf16WithBom(u"[00:01.10]你好。\r\n"));
  MergeFakeHost host;
  ScriptedMessageBox messages;
  host.opens = {dir.filePath("en.srt"), dir.filePath("zh.lrc")};
  host.save = dir.filePath("en.biL.srt");  // the proposed name taken
  TFmtool_subt2Bilang window(host);
  window.show();
  window.src1->BrowseSource();
  EXPECT_FALSE(window.btnaPPly->isVisibleTo(&window));  // one source only
  window.src2->BrowseSource();
  EXPECT_TRUE(window.btnaPPly->isVisibleTo(&window));
  EXPECT_FALSE(window.src1->Cbox_CP->isVisibleTo(&window));  // marked text: no code page
  window.btnaPPly->click();
  EXPECT_EQ(window.rhout->toPlainText(),
            QString::fromUtf8("1\n00:00:01,000 --> 00:00:02,000\nHello.\n你好。\n\n"
                              "2\n00:00:05,000 --> 00:00:06,000\nBye.\n\n"));
  window.btnSaveAs->click();
  EXPECT_EQ(host.proposedSave, dir.filePath("en.biL.srt"));
  EXPECT_TRUE(QFile::exists(dir.filePath("en.biL.srt")));
  EXPECT_EQ(window.windowTitle(), "done!");
  EXPECT_FALSE(window.src1->rhOri->isVisibleTo(&window));
  EXPECT_TRUE(messages.shown().isEmpty());
  // Saved once more over the same file, the learner says No: nothing says it was saved.
  const QByteArray merged = ReadTestFile(dir.filePath("en.biL.srt"));
  // The preview now differs from the file, so an overwrite in spite of the No would show in the
  // bytes compared below.
  window.rhout->setPlainText(QStringLiteral("another merge"));
  host.save = dir.filePath("en.biL");  // the name it becomes was not asked about
  // The answer is set before the click because the question comes up while the click is being
  // handled.
  messages.answer(kIdNo);
  window.btnSaveAs->click();
  ASSERT_EQ(messages.shown().size(), 1);
  EXPECT_EQ(ReadTestFile(dir.filePath("en.biL.srt")), merged);
  // The title read "done!" after the first save, so a refused save has to take that caption away
  // and not just leave the title alone.
  EXPECT_NE(window.windowTitle(), "done!");

  TFmtool_subt2Bilang again(host);  // the paths are remembered
  EXPECT_EQ(again.src2->edSrc->text(), dir.filePath("zh.lrc"));
}

// The caption after a save reads in the UI language.
TEST(TFmtool_subt2Bilang, TheSavesCaptionReadsInTheUiLanguage) {
  inEachUiLanguage([](const QString &done) {
    // The folder, host and window are made anew in each round, so no file from an earlier language
    // is there to bring up the overwrite question.
    QTemporaryDir dir;
    WriteTestFile(dir.filePath("en.srt"),
                  Utf16WithBom(u"1\r\n00:00:01,000 --> 00:00:02,000\r\nHello.\r\n\r\n"));
    WriteTestFile(dir.filePath("zh.lrc"), Utf16WithBom(u"[00:01.10]你好。\r\n"));
    MergeFakeHost host;
    ScriptedMessageBox messages;
    host.opens = {dir.filePath("en.srt"), dir.filePath("zh.lrc")};
    host.save = dir.filePath("en.biL.srt");
    TFmtool_subt2Bilang window(host);
    window.show();
    window.src1->BrowseSource();
    window.src2->BrowseSource();
    window.btnaPPly->click();
    window.btnSaveAs->click();
    ASSERT_TRUE(QFile::exists(dir.filePath("en.biL.srt")));
    EXPECT_EQ(window.windowTitle(), done);
  });
}

}  // namespace
