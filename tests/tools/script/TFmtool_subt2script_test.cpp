/*
 * Drives the window that turns a subtitle into a plain script, as a learner would: choose a
 * source, apply, change the layout, save. File names come from the fake host's open and save
 * fields, and message box answers from a scripted list that also records what was shown. The tests
 * cover both ways to give a source, a file and a handle owned by the caller, along with code page
 * detection, refused sources, the overwrite question and the caption after saving.
 */
#include "tools/script/TFmtool_subt2script.h"

#include "platform/win/CodePages.h"
#include "subtitles/TSrtHandle.h"
#include "support/ScopedUiLanguage.h"
#include "support/ScriptedMessageBox.h"
#include "tools/Big5Tool.h"
#include "tools/FakeToolHost.h"
#include "tools/ToolLanguages.h"
#include "tools/ToolTestFiles.h"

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

const QList<TQzLangOpinfo::CodePageEntry> kScriptCodePages = {{1252, "1252 Western"},
                                                              {950, "950 Big5"}};

const QString kSrt = QString::fromUtf8(
    "1\r\n00:00:01,000 --> 00:00:02,000\r\n早安<br>你好\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,000\r\n再見\r\n\r\n");

// The tool shown over a Big5 subtitle, with Big5 chosen in the options.
struct Big5Lesson : Big5Tool<TFmtool_subt2script> {
  // The tests unpack a lesson by structured binding, which needs all data members in one class, so
  // a field added here would stop them compiling.
  Big5Lesson() : Big5Tool("lesson.srt", kSrt, kScriptCodePages) {}
};

TEST(TFmtool_subt2script, FileSourceJoinedAndSaved) {
  Big5Lesson lesson;
  auto &[dir, source, host, messages, window] = lesson;
  // isVisibleTo tells whether a control would appear with the window, whether or not the window
  // itself is on screen.
  EXPECT_FALSE(window.btnApply->isVisibleTo(&window));
  EXPECT_FALSE(window.Gbox_Br->isVisibleTo(&window));
  host.open = source;
  window.BrowseSource();
  EXPECT_TRUE(window.Cbox_CP->isVisibleTo(&window));  // no byte-order mark
  window.btnApply->click();
  EXPECT_EQ(window.rhout->toPlainText(), QString::fromUtf8("早安\n你好\n\n再見"));

  window.btnAdv->click();
  EXPECT_TRUE(window.Gbox_LineN->isVisibleTo(&window));
  // The output follows these clicks without another Apply: rows are numbered and a blank replaces
  // the empty line between them, while the break inside a row stays.
  window.Cbox_LineN->click();
  window.rdoSentSep_Space->click();
  EXPECT_EQ(window.rhout->toPlainText(), QString::fromUtf8("1. 早安\n你好 2. 再見"));

  host.save = dir.filePath("script");
  window.SaveAs();
  // The proposal is the source's name with .txt, whatever the learner then types.
  EXPECT_EQ(host.proposedSave, dir.filePath("lesson.txt"));
  QFile saved(dir.filePath("script.txt"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().startsWith("\xFF\xFE"));
  EXPECT_EQ(window.windowTitle(), "done!");
  EXPECT_TRUE(messages.shown().isEmpty());
  saved.close();

  // The dialog asked about "script" only: the script.txt it becomes is
  // replaced only when the learner says so.
  const QByteArray first = ReadTestFile(dir.filePath("script.txt"));
  // No has to come first, as Yes replaces the file that the comparison needs unchanged; the
  // message list grows over both passes, hence 1 and then 2.
  for (const int answer : {kIdNo, kIdYes}) {
    SCOPED_TRACE(answer);
    window.rhout->setPlainText(QString("another script %1").arg(answer));
    messages.answer(answer);
    window.SaveAs();
    ASSERT_EQ(messages.shown().size(), answer == kIdNo ? 1 : 2);
    EXPECT_TRUE(messages.shown().last().text.endsWith(dir.filePath("script.txt")));
    EXPECT_EQ(messages.shown().last().defaultButton, kDefNo);
    EXPECT_EQ(ReadTestFile(dir.filePath("script.txt")) == first, answer == kIdNo);
    // No leaves nothing that says the script was saved.
    EXPECT_EQ(window.windowTitle() == "done!", answer == kIdYes);
  }
}

// A Big5 subtitle from the web, with no code page chosen in the options: the list offers the
// detected one rather than its first entry.
TEST(TFmtool_subt2script, ABig5SourceOpensInBig5) {
  const QString text = QString::fromUtf8(
      "1\r\n00:00:01,000 --> 00:00:02,000\r\n我們今天學習中文。\r\n\r\n"
      "2\r\n00:00:03,000 --> 00:00:04,000\r\n謝謝你，這是一個簡單的句子。\r\n\r\n");
  QTemporaryDir dir;
  const QString source = dir.filePath("big5.srt");
  WriteTestFile(source, CodePages::fromUnicode(text, 950));
  // Thai is the first entry and no page is chosen, so 950 can only come from looking at the bytes.
  FakeToolHost host({{874, "874 Thai"}, {950, "950 Big5"}}, 0);
  ScriptedMessageBox messages;
  TFmtool_subt2script window(host);
  host.open = source;
  window.BrowseSource();
  EXPECT_EQ(window.Cbox_CP->currentData().toInt(), 950);
  EXPECT_EQ(window.rhOri->toPlainText(), QString(text).replace("\r\n", "\n"));
  EXPECT_TRUE(messages.shown().isEmpty());
}

TEST(TFmtool_subt2script, GivenHandleAndBadSources) {
  QTemporaryDir dir;
  FakeToolHost host(kScriptCodePages, 950);
  ScriptedMessageBox messages;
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
  // open.srt was never written; only the name in the handle is carried over to a new window.
  EXPECT_EQ(window.edSrc->text(), dir.filePath("open.srt"));  // remembered
  window.edSrc->setText(dir.filePath("gone.srt"));
  window.SourceEntered();
  // value gives an empty string when no message came, so the check fails instead of stopping the
  // run.
  EXPECT_EQ(messages.texts().value(0),
            "The file does not exist! \r\n\r\n" + dir.filePath("gone.srt"));
  WriteTestFile(dir.filePath("song.krc"), "x");
  window.edSrc->setText(dir.filePath("song.krc"));
  window.SourceEntered();
  EXPECT_TRUE(messages.texts().value(1).contains("song.krc"));
  // song.krc exists but is refused as a source, so Apply has nothing to join.
  window.btnApply->click();
  EXPECT_EQ(window.rhout->toPlainText(), "");
}

// The caption after a save reads in the UI language.
TEST(TFmtool_subt2script, TheSavesCaptionReadsInTheUiLanguage) {
  inEachUiLanguage([](const QString &done) {
    // Each language gets its own lesson, so no earlier script.txt brings up the overwrite
    // question.
    Big5Lesson lesson;
    auto &[dir, source, host, messages, window] = lesson;
    host.open = source;
    window.BrowseSource();
    window.btnApply->click();
    host.save = dir.filePath("script.txt");
    window.SaveAs();
    ASSERT_TRUE(QFile::exists(dir.filePath("script.txt")));
    EXPECT_EQ(window.windowTitle(), done);
  });
}

}  // namespace
