/*
 * Drives the trimmer window against a fake player and real files in a temporary folder. The
 * fixture writes a six-row subtitle, makes the window and lets it load the host's current file, so
 * a test starts with five merged lines and a running timer. Tests then edit the text through
 * document cursors, set the host's position and call Tick, Colour or SeekToCaretLine by hand, so
 * nothing waits for the timer. Results are read from the editor's formats, the host's recorded
 * seeks and the files on disk. Settings go to an ini file in the same folder, which is how a
 * second window sees what the first one stored.
 */
#include "tools/lrctrim/TFmtool_EmptyLrcTrimer.h"

#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"
#include "support/ScopedUiLanguage.h"
#include "tests/tools/ToolLanguages.h"
#include "tests/tools/ToolTestFiles.h"
#include "tools/lrctrim/ILrcTrimmerHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

// Stands in for the player: a test sets the file, the position and the save name, and reads back
// the seeks. GotoTime only records the time and leaves position alone, so a seek doesn't move the
// play by itself.
struct FakeTrimmerHost : ILrcTrimmerHost {
  QString CurrentLrcFile() override { return lrc; }
  qint32 PlayPositionMs() override { return position; }
  void GotoTime(qint32 ms) override { seeks << ms; }
  QString AskSaveFileName(const QString &, const QString &, const QString &) override {
    return saveAs;
  }
  QString lrc, saveAs;
  qint32 position = 0;
  QList<qint32> seeks;
};

// Gives empty bytes for a file that can't be opened, so a missing file and an empty one look the
// same; compare with known content first.
QByteArray readTrimmerFile(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TrimmerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    host.lrc = dir.filePath("song.lrc");
    // A row 0.4 s before the next merges into the row before it; then the gaps are 1.5 s, 4 s,
    // 10.4 s and 2.6 s.
    WriteTestFile(host.lrc, QByteArray("[00:01.00]one\r\n[00:02.50]two\r\n[00:06.50]three\r\n"
                                       "[00:16.50]four\r\n[00:16.90]four b\r\n[00:19.50]five\r\n"));
    // The host's file name has to be set before LoadCurrentLrc, which takes the path from the host
    // rather than as an argument.
    window = std::make_unique<TFmtool_EmptyLrcTrimer>(host);
    window->LoadCurrentLrc();
  }
  // A cursor reports the format of the character before it, so it steps right once from the start
  // of the block to read the line's first character.
  QTextCharFormat formatOfLine(int line) const {
    QTextCursor cursor(window->rhLrc->document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::Right);
    return cursor.charFormat();
  }
  QColor colourOfLine(int line) const { return formatOfLine(line).foreground().color(); }
  bool boldLine(int line) const { return formatOfLine(line).fontWeight() == QFont::Bold; }

  QTemporaryDir dir;
  // Declared before window and after dir: the settings file needs the folder, and the window must
  // be made while the temporary settings are in force. The window also goes before the host it was
  // given.
  ScopedToolSettings ini{dir.filePath("sets.ini")};
  FakeTrimmerHost host;
  std::unique_ptr<TFmtool_EmptyLrcTrimer> window;
};

TEST_F(TrimmerWindow, LoadsMergedLinesAndColoursTheShortAndLongOnes) {
  EXPECT_EQ(window->Lines(), QStringList({"[00:01.00]one", "[00:02.50]two", "[00:06.50]three four",
                                          "[00:16.90]four b", "[00:19.50]five"}));
  EXPECT_EQ(window->windowTitle(), host.lrc);
  EXPECT_TRUE(window->TimerRunning());
  struct Row {
    int line;
    QColor colour;
    bool bold;
  };
  for (const Row &row : {Row{0, Qt::red, true}, Row{1, Qt::black, false}, Row{2, Qt::blue, true},
                         Row{3, Qt::black, false}, Row{4, Qt::black, false}}) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(boldLine(row.line), row.bold);
    // The colour counts for bold lines alone; the black in the other rows is not compared.
    if (row.bold) {
      EXPECT_EQ(colourOfLine(row.line), row.colour);
    }
  }
}

TEST_F(TrimmerWindow, RefreshDropsBlankLinesAndResetsColoursThatNoLongerApply) {
  QTextCursor cursor(window->rhLrc->document()->findBlockByNumber(1));
  cursor.movePosition(QTextCursor::StartOfBlock);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText("[00:04.00]  two later");  // line 0's gap grows to 3 s
  cursor.insertText("\n   \n[00:05.00]");      // a blank line and a line of only a tag
  window->Colour();
  EXPECT_EQ(window->Lines(),
            QStringList({"[00:01.00]one", "[00:04.00]  two later", "[00:05.00]",
                         "[00:06.50]three four", "[00:16.90]four b", "[00:19.50]five"}));
  EXPECT_FALSE(boldLine(0));
  EXPECT_EQ(window->LineTimes(), QList<qint32>({1000, 4000, 5000, 6500, 16900, 19500}));
}

TEST_F(TrimmerWindow, TheTickMarksTheLineThePlayEnteredAndFollowsAnEditedTag) {
  host.position = 7000;
  window->Tick();
  EXPECT_EQ(window->MarkedLine(), 2);
  // Line 3's tag moved from 16.5 s to 8 s: the play entering 8 s marks it at the next tick.
  QTextCursor cursor(window->rhLrc->document()->findBlockByNumber(3));
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText("[00:08.00]  four b");
  host.position = 8500;
  // Colour is not called after the edit, so the tick itself must work from the changed tag. The
  // play went from 7000 to 8500 and passed the new start at 8000.
  window->Tick();
  EXPECT_EQ(window->LineTimes()[3], 8000);
  EXPECT_EQ(window->MarkedLine(), 3);
  window->Tick();  // staying inside the line marks nothing anew
  EXPECT_EQ(window->MarkedLine(), 3);
}

TEST_F(TrimmerWindow, AClickedLineSeeksToItsTimeAndALineWithoutTagDoesNot) {
  QTextCursor cursor(window->rhLrc->document()->findBlockByNumber(2));
  window->rhLrc->setTextCursor(cursor);
  window->SeekToCaretLine();
  EXPECT_EQ(host.seeks, QList<qint32>({6500}));
  EXPECT_EQ(window->MarkedLine(), 2);
  // Selects "[00" and overwrites it, which breaks the tag but keeps the caret in the same line.
  cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 3);
  cursor.insertText("[xx");  // "[xx:06.50]": no valid tag any more
  window->SeekToCaretLine();
  // Still the one seek from before: a line whose tag can't be read sends nothing to the host.
  EXPECT_EQ(host.seeks.size(), 1);
}

TEST_F(TrimmerWindow, SavesUnicodeTextInTheFilesOwnEncoding) {
  const QString path = dir.filePath("uni.lrc");
  WriteTestFile(path, Utf16WithBom(u"[00:01.00]你好\r\n[00:03.00]再見\r\n"));
  host.lrc = path;
  window->LoadCurrentLrc();
  window->Save();
  // An untouched file is written back as it was, with no blanks added after the tags.
  EXPECT_EQ(readTrimmerFile(path), Utf16WithBom(u"[00:01.00]你好\r\n[00:03.00]再見\r\n"));
  host.saveAs = dir.filePath("copy");
  window->SaveAs();
  // The name came back without an ending, so ".lrc" is added, and the window goes on with the copy
  // as its file.
  EXPECT_EQ(window->FileName(), dir.filePath("copy.lrc"));
  EXPECT_EQ(readTrimmerFile(dir.filePath("copy.lrc")), readTrimmerFile(path));
}

TEST_F(TrimmerWindow, ClosingStoresTheOptionsAndEmptiesTheWindow) {
  window->SpinCombineShort->setValue(500);
  window->spinDurMin1->setValue(2.5);
  window->spinDurMax1->setValue(8);
  // The entry is looked up by its English name, so this relies on the list being in English.
  window->Cbxmin1->setCurrentIndex(window->Cbxmin1->findText("Green"));
  window->ckbCombineShort->setChecked(false);
  window->close();
  // Joined before the check because an empty editor still has one empty block, which may come back
  // as one empty line.
  EXPECT_TRUE(window->Lines().join("").isEmpty());
  EXPECT_FALSE(window->TimerRunning());
  TFmtool_EmptyLrcTrimer again(host);
  EXPECT_EQ(again.SpinCombineShort->value(), 500);
  EXPECT_DOUBLE_EQ(again.spinDurMin1->value(), 2.5);
  EXPECT_DOUBLE_EQ(again.spinDurMax1->value(), 8);
  EXPECT_EQ(again.Cbxmin1->currentText(), "Green");
  EXPECT_FALSE(again.ckbCombineShort->isChecked());
  again.LoadCurrentLrc();  // unmerged now
  // The stored limit of 500 ms would still merge the 400 ms row, so six lines show that the
  // unticked box was obeyed.
  EXPECT_EQ(again.Lines().size(), 6);
}

// A colour list made under one UI language names its colours in the language
// the learner switches to, and keeps its choice and the entry of a stored
// colour outside the list.
TEST_F(TrimmerWindow, TheColourListsNameTheirColoursInTheNewLanguage) {
  const struct {
    int langId;
    const char *red;
  } rows[] = {{kUiLangEng, "Red"}, {kUiLangChs, "红色"}, {kUiLangCht, "紅色"}};
  const ShippedLanguageFiles languageFiles;
  {
    TIniFile ini(SetsIniFile);
    ini.WriteInteger("Fmtool_EmptyLrcTrimer", "CbxMax1.ColorValue", 0x123456);
    // Written out before any trimmer is made in the loop, since the stored colour is taken up when
    // the window is constructed.
    ini.UpdateFile();
  }
  for (const auto &made : rows) {
    std::unique_ptr<TFmtool_EmptyLrcTrimer> trimmer;
    QString ownEntry;
    {
      // This language ends with the block, before the loop below sets its own, so the two scopes
      // never overlap.
      const ScopedUiLanguage language(made.langId);
      trimmer = std::make_unique<TFmtool_EmptyLrcTrimer>(host);
      ownEntry = trimmer->CbxMax1->currentText();
    }
    for (const auto &row : rows) {
      SCOPED_TRACE(
          QStringLiteral("made in %1, now %2").arg(made.langId).arg(row.langId).toStdString());
      const ScopedUiLanguage language(row.langId);
      QEvent change(QEvent::LanguageChange);
      // sendEvent delivers at once, so the lists are already renamed when the next line reads
      // them.
      QApplication::sendEvent(trimmer.get(), &change);
      EXPECT_EQ(trimmer->Cbxmin1->currentText(), QString::fromUtf8(row.red));
      // The data holds red in the lowest byte, so red is 0x0000FF and not 0xFF0000.
      EXPECT_EQ(trimmer->Cbxmin1->currentData().toUInt(), 0x0000FFu);
      EXPECT_EQ(trimmer->CbxMax1->currentText(), ownEntry);
      EXPECT_EQ(trimmer->CbxMax1->currentData().toUInt(), 0x123456u);
    }
  }
}

TEST_F(TrimmerWindow, WithoutSubtitleTheWindowStaysEmptyAndIdle) {
  // The window still shows song.lrc from SetUp, so loading with no file must clear the text and
  // title and stop the timer. The tick by hand then finds no line to mark.
  host.lrc.clear();
  window->LoadCurrentLrc();
  EXPECT_TRUE(window->Lines().join("").isEmpty());
  EXPECT_TRUE(window->windowTitle().isEmpty());
  EXPECT_FALSE(window->TimerRunning());
  window->Tick();
  EXPECT_EQ(window->MarkedLine(), -1);
}

}  // namespace
