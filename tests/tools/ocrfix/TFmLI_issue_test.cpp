/*
 * Exercises the subtitle repair window on two small files, one with a misread "lt" and a bracketed
 * remark, the other correct. A search or a drop fills the trouble list, and the preview and the
 * repair work from that list. Message boxes are answered from a script, so a test queues its
 * answer before the click that asks. Rules and paths are stored when the window closes and read
 * when the next one is made, through an ini file in the temporary folder.
 */
#include "tools/ocrfix/TFmLI_issue.h"

#include "foundation/ProgramPaths.h"
#include "foundation/TQzLang.h"
#include "support/ScriptedMessageBox.h"
#include "tools/ToolTestFiles.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray ocrFileBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Number and time line of one subtitle; a test adds the text line.
const QByteArray kTimeLine = "1\r\n00:00:01,000 --> 00:00:02,000\r\n";

class OcrWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    root = dir.filePath("subs");
    WriteTestFile(root + "/a.srt", kTimeLine + "lt is [door opens] late.\r\n");
    WriteTestFile(root + "/b.srt", kTimeLine + "It is fine.\r\n");
    window.edpath->setText(root);
  }
  QStringList troubleList() const {
    QStringList items;
    // Cuts the folder and the slash after it, so lists compare by bare file name.
    for (int i = 0; i < window.clbTrouble->count(); ++i)
      items << window.clbTrouble->item(i)->text().mid(root.size() + 1);
    return items;
  }

  QTemporaryDir dir;
  // Comes before window, which reads its settings while it is being made.
  ScopedToolSettings ini{dir.filePath("sets.ini")};
  QString root;
  TFmLI_issue window;
  ScriptedMessageBox messages;
};

TEST_F(OcrWindow, TheSearchListsTroubleFilesCheckedWithTheirReports) {
  window.btnFindAllTroubleClick();
  // The search puts a slash on the end of the typed folder.
  EXPECT_EQ(window.edpath->text(), root + "/");
  EXPECT_EQ(troubleList(), QStringList({"a.srt"}));
  EXPECT_EQ(window.clbTrouble->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(window.windowTitle(), "  over !  There are  1 trouble srts ");
  EXPECT_EQ(window.rhf->toPlainText().split('\n').size(), 2);
  // The window is never shown, so isVisible would be false anyway; isVisibleTo asks whether the
  // box would appear with it.
  EXPECT_FALSE(window.rhf->isVisibleTo(&window));
  window.ShowPreview(window.clbTrouble->item(0));
  EXPECT_TRUE(window.rhOriW->toPlainText().contains("lt is [door opens] late."));
  // The bracket box is not ticked, so the preview repairs "lt" and leaves the remark in place.
  EXPECT_TRUE(window.rhendW->toPlainText().contains("It is [door opens] late."));
}

TEST_F(OcrWindow, DroppedFilesJoinTheListOnce) {
  // Covers both ways to get a duplicate: twice in one drop, and again in a later one. A dropped
  // file is listed although it has no trouble.
  window.AddDroppedFiles({root + "/b.srt", root + "/b.srt"});
  window.AddDroppedFiles({root + "/b.srt"});
  EXPECT_EQ(troubleList(), QStringList({"b.srt"}));
}

TEST_F(OcrWindow, RepairAsksBeforeRemovingBracketsAndKeepsTheOriginal) {
  // The list is still empty, so the click shows the hint and asks nothing.
  window.btnTransformClick();
  ASSERT_EQ(messages.shown().size(), 1);
  EXPECT_EQ(messages.shown()[0].text, TFmLI_issue::kDragHint);
  window.btnFindAllTroubleClick();
  window.ckbBracket->setChecked(true);
  messages.answer(kIdCancel);
  window.btnTransformClick();
  EXPECT_EQ(messages.shown()[1].text, TFmLI_issue::kBracketQuestion);
  // Cancel is the default, so pressing Enter by habit doesn't remove text.
  EXPECT_EQ(messages.shown()[1].defaultButton, kMbCancel);
  const QByteArray original = ocrFileBytes(root + "/a.srt");
  EXPECT_FALSE(QFile::exists(root + "/a.bak.srt")) << "cancelled: nothing written";
  messages.answer(kIdYes);
  window.btnTransformClick();
  EXPECT_EQ(messages.shown().last().text, " ok ");
  // The remark is replaced by one blank, which with the blanks on either side makes three.
  EXPECT_EQ(ocrFileBytes(root + "/a.srt"), kTimeLine + "It is   late.\r\n");
  EXPECT_EQ(ocrFileBytes(root + "/a.bak.srt"), original);
}

TEST_F(OcrWindow, ClosingHidesAndStoresTheRules) {
  window.show();
  window.mohead->setPlainText("lt_===It_\nzz===ZZ");
  window.edpunc->setText(",.");
  window.close();
  EXPECT_FALSE(window.isVisible());
  TFmLI_issue again;
  EXPECT_EQ(again.mohead->toPlainText(), "lt_===It_\nzz===ZZ");
  EXPECT_EQ(again.edpunc->text(), ",.");
  EXPECT_EQ(again.edpath->text(), root);
  // The rules are built from the text boxes on request, so this call has to come before Rules().
  // Two lines in the box give two start rules.
  again.BuildRules();
  EXPECT_EQ(again.Rules().StartRules().size(), 2);
}

// Doesn't use the fixture, because the damaged file has to be in place before the window is
// constructed.
TEST(OcrWindowSettings, ADamagedLineCountReadsOnlyTheLinesTheFileHolds) {
  QTemporaryDir dir;
  const QString sets = dir.filePath("sets.ini");
  WriteTestFile(sets,
                "[FmLI_issue]\r\nmohead.Lines.Count=100000000\r\n"
                "mohead.Lines.Item0=lt_===It_\r\n");
  ScopedToolSettings ini{sets};
  TFmLI_issue window;
  EXPECT_EQ(window.mohead->toPlainText(), "lt_===It_") << "the count, clamped to the items held";
}

TEST_F(OcrWindow, PagesTakeTheInterfaceLanguage) {
  const struct {
    const char *file, *rules, *trouble;
  } rows[] = {{"chs.lang", "规则", "有问题的文件"}, {"cht.lang", "規則", "有問題的檔案"}};
  // Both languages are applied to the same window, so the second must replace names that are
  // already translated.
  for (const auto &row : rows) {
    SCOPED_TRACE(row.file);
    TranslateForm(&window, QStringLiteral(SONVERA_PROGRAM_DIR) + "/lang/" + row.file, 1);
    EXPECT_EQ(window.pages->tabText(0), QString::fromUtf8(row.rules));
    EXPECT_EQ(window.pages->tabText(1), QString::fromUtf8(row.trouble));
  }
}

}  // namespace
