/*
 * Drives the window that shows a subtitle in a chosen code page and saves it as Unicode. A source
 * is loaded through the faked dialog or from the path field, the code-page box decides how the
 * preview is decoded, and SaveAs writes the last decoding. The tests cover the code page found
 * from the bytes when the options name none, the messages for sources that cannot be converted,
 * the overwrite question, the path kept for the next window, and the filling of the box.
 */
#include "tools/codepage/TFmtool_ansi2Uni.h"

#include "platform/win/CodePages.h"
#include "support/LegacyTexts.h"
#include "support/ScopedUiLanguage.h"
#include "support/ScriptedMessageBox.h"
#include "tools/Big5Tool.h"
#include "tools/FakeToolHost.h"
#include "tools/ToolLanguages.h"
#include "tools/ToolTestFiles.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The order matters: the tests pick by index, 1 for GBK and 2 for Big5.
const QList<TQzLangOpinfo::CodePageEntry> kAnsiCodePages = {
    {1252, "1252 Western"}, {936, "936 GBK"}, {950, "950 Big5"}};

const QString kText = QString::fromUtf8("1\r\n00:00:01,000 --> 00:00:02,000\r\n中文字幕\r\n");

// The tool shown over a Big5 subtitle, with Big5 chosen in the options.
struct Big5Source : Big5Tool<TFmtool_ansi2Uni> {
  Big5Source() : Big5Tool("big5.srt", kText, kAnsiCodePages) {}
};

TEST(TFmtool_ansi2Uni, PreviewInTheChosenCodePageAndSaveTheLastDecoding) {
  Big5Source big5;
  // The names are bound by reference to the members of big5, so setting host.open or host.save
  // below reaches the host the window uses.
  auto &[dir, source, host, messages, window] = big5;
  EXPECT_EQ(window.Cbox_CP->count(), 3);
  EXPECT_EQ(window.SelectedCodePage(), 950);  // the options' choice
  EXPECT_FALSE(window.rh1->isVisibleTo(&window));

  host.open = source;
  window.BrowseSource();
  EXPECT_TRUE(window.rh1->isVisibleTo(&window));
  EXPECT_EQ(window.rh1->toPlainText(), QString(kText).replace("\r\n", "\n"));
  window.Cbox_CP->setCurrentIndex(1);  // 936: other characters
  window.LoadPreview();
  EXPECT_NE(window.rh1->toPlainText(), QString(kText).replace("\r\n", "\n"));
  // Back to Big5 before saving: the file gets the decoding shown last, so with 936 still selected
  // the comparison with kText would fail.
  window.Cbox_CP->setCurrentIndex(2);
  window.LoadPreview();

  // The source is an .srt, so the name is completed to out.txt.srt and not taken as it is.
  host.save = dir.filePath("out.txt");
  window.SaveAs();
  EXPECT_EQ(host.proposedSave, source);
  EXPECT_EQ(host.saveFilter, "*.srt|*.srt");
  QFile saved(dir.filePath("out.txt.srt"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray bytes = saved.readAll();
  EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE"));
  // The text starts after the two bytes of the mark, and each UTF-16 unit takes two bytes, hence
  // the halved length. Reading the units in place relies on a little endian machine, the order the
  // mark announces.
  EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                               (bytes.size() - 2) / 2),
            kText);
  EXPECT_EQ(window.windowTitle(), "done!");
  EXPECT_TRUE(messages.shown().isEmpty());
  saved.close();

  // Saved once more over the same file, the learner says No: nothing says it was saved.
  messages.answer(kIdNo);
  // host.save is still out.txt, which again becomes out.txt.srt, a file that now exists, so the
  // window has to ask.
  window.SaveAs();
  ASSERT_EQ(messages.shown().size(), 1);
  EXPECT_EQ(ReadTestFile(dir.filePath("out.txt.srt")), bytes);
  EXPECT_NE(window.windowTitle(), "done!");
}

// A GBK subtitle from the web, with no code page chosen in the options.
TEST(TFmtool_ansi2Uni, OpensLabelledAndReadsAGbkSourceInGbk) {
  const QString text = QString::fromUtf8(
      "1\r\n00:00:01,000 --> 00:00:02,000\r\n我们今天学习中文。\r\n\r\n"
      "2\r\n00:00:03,000 --> 00:00:04,000\r\n谢谢你，这是一个简单的句子。\r\n\r\n");
  QTemporaryDir dir;
  const QString source = dir.filePath("gbk.srt");
  WriteTestFile(source, CodePages::fromUnicode(text, 936));
  // With 0 as the choice and Thai as the first entry, neither the options nor the order of the
  // list leads to 936; it has to come from the source's bytes.
  FakeToolHost host({{874, "874 Thai"}, {936, "936 GBK"}, {950, "950 Big5"}}, 0);
  ScriptedMessageBox messages;
  TFmtool_ansi2Uni window(host);
  EXPECT_TRUE(window.LbSrc->isVisibleTo(&window));
  host.open = source;
  window.BrowseSource();
  EXPECT_EQ(window.SelectedCodePage(), 936);
  EXPECT_EQ(window.rh1->toPlainText(), QString(text).replace("\r\n", "\n"));
  EXPECT_TRUE(messages.shown().isEmpty());
}

// Subtitles from the web in the legacy code pages of their languages, with no
// code page chosen in the options: each opens in the code page it reads right in.
TEST(TFmtool_ansi2Uni, OpensEveryLegacySourceInItsCodePage) {
  // 1252 leads the list, and the box falls back to its first entry when there is no choice, so a
  // source that is not recognized would be read as Western.
  QList<TQzLangOpinfo::CodePageEntry> pages = {{1252, "1252 Western"}};
  for (const LegacyTexts::Encoded &row : LegacyTexts::kEncoded)
    pages.append({row.codePage, QString::number(row.codePage)});
  FakeToolHost host(pages, 0);
  ScriptedMessageBox messages;
  QTemporaryDir dir;
  // One window serves all the sources in turn, so the code page found for one must not stay for
  // the next.
  TFmtool_ansi2Uni window(host);
  for (const LegacyTexts::Encoded &row : LegacyTexts::kEncoded) {
    // Names the language and encoding in each failure message of this round.
    SCOPED_TRACE(std::string(row.language.name) + " in " + row.iconv);
    const QString text = LegacyTexts::Srt(LegacyTexts::Lines(row.language));
    host.open = dir.filePath(QStringLiteral("%1-%2.srt").arg(row.language.name, row.iconv));
    WriteTestFile(host.open, LegacyTexts::IconvEncode(text, row.iconv));
    window.BrowseSource();
    // The same accented letter can be one character or a base letter with a combining mark. Both
    // sides are composed first, so only a really different character fails.
    EXPECT_EQ(window.rh1->toPlainText().normalized(QString::NormalizationForm_C),
              QString(text).replace("\r\n", "\n").normalized(QString::NormalizationForm_C));
  }
  EXPECT_TRUE(messages.shown().isEmpty());
}

TEST(TFmtool_ansi2Uni, MessagesAndTheRememberedPath) {
  QTemporaryDir dir;
  FakeToolHost host(kAnsiCodePages, 950);
  ScriptedMessageBox messages;
  {
    TFmtool_ansi2Uni window(host);
    window.edSrc->setText(dir.filePath("gone.srt"));
    emit window.edSrc->textEdited(window.edSrc->text());
    window.SourceEntered();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.texts()[0], "The file does not exist! \r\n\r\n" + dir.filePath("gone.srt"));
    EXPECT_FALSE(window.btnSaveAs->isVisibleTo(&window));

    const QString wide = dir.filePath("wide.srt");
    // The UTF-16 mark and one letter. The length is given because the letter's second byte is
    // zero, and the literal is cut in two so that the a is not read as another hex digit of \xFE.
    WriteTestFile(wide, QByteArray("\xFF\xFE"
                                   "a\0",
                                   4));
    window.edSrc->setText(wide);
    window.SourceEntered();
    // value(1) is the second message, as the one about the missing file is still in the list; it
    // gives an empty string if no second one came.
    EXPECT_EQ(messages.texts().value(1), " This file is already an Unicode file.");
    EXPECT_FALSE(window.btnSaveAs->isVisibleTo(&window));
  }
  TFmtool_ansi2Uni again(host);
  // wide.srt was the last path in the field, but it was set without textEdited. The path kept is
  // the one that was announced as typed.
  EXPECT_EQ(again.edSrc->text(), dir.filePath("gone.srt"));  // remembered within the run
}

// Return or Enter in the source field loads the typed path; other keys stay with the field.
TEST(TFmtool_ansi2Uni, EnterInTheSourceFieldLoadsTheTypedPath) {
  QTemporaryDir dir;
  FakeToolHost host(kAnsiCodePages, 950);
  ScriptedMessageBox messages;
  TFmtool_ansi2Uni window(host);
  window.edSrc->setText(dir.filePath("gone.srt"));
  for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Return, Qt::Key_Enter}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so any message is already recorded when the
    // loop ends.
    QCoreApplication::sendEvent(window.edSrc, &press);
  }
  const QString missing = "The file does not exist! \r\n\r\n" + dir.filePath("gone.srt");
  // Three keys but two messages: Return and Enter each tried the load, Right did not.
  EXPECT_EQ(messages.texts(), QStringList({missing, missing}));
}

TEST(FillCodePageCombo, SelectsTheChoiceOrTheFirst) {
  QComboBox combo;
  FillCodePageCombo(combo, {{1252, "1252"}, {950, "950"}}, 950);
  EXPECT_EQ(combo.currentData().toInt(), 950);
  // The second fill must replace the entries, giving 2 and not 4. No entry has the number 0, so
  // the first one is selected, although 950 was selected before.
  FillCodePageCombo(combo, {{1252, "1252"}, {950, "950"}}, 0);
  EXPECT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.currentData().toInt(), 1252);
}

// The caption after a save reads in the UI language.
TEST(TFmtool_ansi2Uni, TheSavesCaptionReadsInTheUiLanguage) {
  inEachUiLanguage([](const QString &done) {
    // A new source and window for each language, so the title cannot be left over from the round
    // before.
    Big5Source big5;
    auto &[dir, source, host, messages, window] = big5;
    host.open = source;
    window.BrowseSource();
    host.save = dir.filePath("out.srt");
    window.SaveAs();
    ASSERT_TRUE(QFile::exists(dir.filePath("out.srt")));
    EXPECT_EQ(window.windowTitle(), done);
  });
}

}  // namespace
