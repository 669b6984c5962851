/*
 * Runs the extraction of time codes from an idx and sub pair into an srt file, and the dialog that
 * asks for the stream and the output name. ExtractTimeCodes loads the index, shows the dialog,
 * reads the sub for the chosen stream and writes the pairs; its output argument goes in as a
 * suggestion and comes back as the name used. A dialog runner stands in for the user, and fake
 * prompts collect the errors. The later tests use the dialog alone, for the overwrite question,
 * the list width, the output name and the translations.
 */
#include "tools/vobsub/TFmSubR_Main.h"

#include "doccompare/QStringPrinter.h"
#include "foundation/ConstStrings.h"
#include "foundation/TQzLang.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedMessageBox.h"
#include "support/VobSubWriter.h"
#include "tools/vobsub/IVobSubPrompts.h"
#include "tools/vobsub/TFmSubR_01.h"
#include "tools/vobsub/TFmSubR_06.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Any question is answered No, so a damaged stream cannot keep a test going.
struct FakePrompts : IVobSubPrompts {
  void ShowError(const QString &text) override { errors << text; }
  Answer AskContinue(const QString &) override { return Answer::No; }
  QStringList errors;
};

QByteArray bytesOf(const QString &path) {
  // A file that cannot be opened gives the same empty result as an empty one.
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  // The assertion leaves only this helper, so the calling test goes on after a failure.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray utf16(const QString &text) {
  // The mark is little-endian while the characters come in the machine's own byte order, so the
  // result fits little-endian machines only.
  return QByteArray("\xff\xfe", 2) +
         QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

class ExtractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetPrompts(&prompts);
    idx = dir.filePath("film.idx");
    srt = dir.filePath("film.idxsub.srt");
  }
  void writePair(const QList<VobSubWriter::Subpicture> &subpictures) {
    ASSERT_TRUE(
        VobSubWriter::Write(dir.filePath("film"), VobSubWriter::Build({"en", "zh"}, subpictures)));
  }
  // Picks the item and presses Save.
  void answerWith(int item) {
    // The runner is called inside ExtractTimeCodes, so the list and name are noted before Save
    // closes the dialog. An item of -1 leaves the selection alone.
    host.SetDialogRunner([this, item](TFmSubR_06 &dialog) {
      shownItems.clear();
      for (int i = 0; i < dialog.ComboBoxLanguage->count(); ++i)
        shownItems << dialog.ComboBoxLanguage->itemText(i);
      if (item >= 0) dialog.ComboBoxLanguage->setCurrentIndex(item);
      shownOutput = dialog.edTCSrtFile->text();
      dialog.btnOk->click();
    });
  }

  QTemporaryDir dir;
  // host is given a pointer to prompts; members are destroyed in reverse order, so prompts has to
  // be declared first.
  FakePrompts prompts;
  ScriptedMessageBox messages;
  TFmSubR_Main host;
  QString idx, srt;
  QStringList shownItems;
  QString shownOutput;
};

TEST_F(ExtractTest, WritesTheChosenStreamAsUtf16Srt) {
  // Stream 1 is zh, so the first unit is left out. The others give 900000 / 90 = 10000 ms plus
  // 1137 for the delay of 100, and 20000 with no stop, written as 0.
  writePair({{0, 90000, 0, 45, 0}, {1, 900000, 0, 100, 3000}, {1, 1800000, 0, -1, 0}});
  answerWith(1);
  QString out = srt;
  ASSERT_TRUE(host.ExtractTimeCodes(idx, &out));
  EXPECT_EQ(shownItems, QStringList({"00 - English", "01 - Chinese"}));
  EXPECT_EQ(out, dir.filePath("film.idxsub.Chinese.srt"));
  // The work form outlives the call and can be asked until FreeWorkForms.
  EXPECT_EQ(host.WorkForm()->Substream(), 0x21);
  EXPECT_EQ(bytesOf(out), utf16("1\r\n00:00:10,000 --> 00:00:11,137\r\n \r\n"
                                "2\r\n00:00:20,000 --> 00:00:00,000\r\n \r\n"));
  EXPECT_TRUE(prompts.errors.isEmpty());
  host.FreeWorkForms();
  EXPECT_EQ(host.WorkForm(), nullptr);
  EXPECT_EQ(host.Dialog(), nullptr);
}

TEST_F(ExtractTest, AFailedWriteNamesTheFileOnceWithTheSystemsReason) {
  writePair({{0, 90000, 0, 45, 0}, {1, 900000, 0, 100, 3000}});
  answerWith(0);
  QString out = srt;
  {
    // Writing past 16 bytes fails inside this block only; the mark and first lines are already
    // longer.
    FileSizeLimit limit(16);
    EXPECT_FALSE(host.ExtractTimeCodes(idx, &out));
  }
  EXPECT_EQ(prompts.errors, QStringList{"Can't save " + dir.filePath("film.idxsub.English.srt") +
                                        ": File too large"});
}

TEST_F(ExtractTest, EmptySubGivesOnlyTheMark) {
  writePair({});
  // An empty sub is no failure: the run succeeds with no pairs.
  writeBytes(dir.filePath("film.sub"), {});
  answerWith(0);
  QString out = srt;
  ASSERT_TRUE(host.ExtractTimeCodes(idx, &out));
  EXPECT_EQ(bytesOf(out), QByteArray("\xff\xfe", 2));
}

TEST_F(ExtractTest, IndexWithoutHeaderReadsSubstream32) {
  writePair({{0, 90000, 0, 45, 0}});
  writeBytes(idx, "id: zh, index: 1\r\n");
  answerWith(-1);
  QString out = srt;
  ASSERT_TRUE(host.ExtractTimeCodes(idx, &out));
  // The header line is missing, so the list stays empty and so does the language, which leaves two
  // dots in the name. Reading still goes on with 32, the first substream (0x20).
  EXPECT_EQ(prompts.errors, QStringList{"Error\nUnrecognized file format."});
  EXPECT_TRUE(shownItems.isEmpty());
  EXPECT_EQ(out, dir.filePath("film.idxsub..srt"));
  EXPECT_EQ(host.WorkForm()->Substream(), 32);
  EXPECT_EQ(host.WorkForm()->TimePairs().size(), 1);
}

TEST_F(ExtractTest, RunsThatEndWithoutWriting) {
  const struct {
    const char *name;
    const char *idxText;  // nullptr: the index as written
    QStringList removed;
    QString archive;
    bool cancel;
    int errors;
  } rows[] = {
      {"cancelled", nullptr, {}, {}, true, 0},
      {"no index", nullptr, {"film.idx"}, {}, false, 0},
      {"no sub, no archive", nullptr, {"film.sub"}, {}, false, 0},
      {"no sub, a rar", nullptr, {"film.sub"}, "film.rar", false, 0},
      {"no sub, a zip", nullptr, {"film.sub"}, "film.zip", false, 0},
      {"index not a number", "# VobSub index file, v7\r\nid: en, index: x\r\n", {}, {}, false, 1},
      {"empty index", "", {}, {}, false, 1},
  };
  // Each row has its own folder, but host, prompts and messages are shared, so errors are cleared
  // and messages counted from before.
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    QTemporaryDir rowDir;
    idx = rowDir.filePath("film.idx");
    srt = rowDir.filePath("film.idxsub.srt");
    ASSERT_TRUE(VobSubWriter::Write(rowDir.filePath("film"),
                                    VobSubWriter::Build({"en"}, {{0, 90000, 0, 45, 0}})));
    // An empty text is not nullptr: that row overwrites the index with nothing.
    if (row.idxText) writeBytes(idx, row.idxText);
    for (const QString &name : row.removed) QFile::remove(rowDir.filePath(name));
    if (!row.archive.isEmpty()) writeBytes(rowDir.filePath(row.archive), "PK");
    bool shown = false;
    // The runner refers to this pass's locals, so every pass has to install its own.
    host.SetDialogRunner([&](TFmSubR_06 &dialog) {
      shown = true;
      if (row.cancel)
        dialog.btnCancel->click();
      else
        dialog.btnOk->click();
    });
    prompts.errors.clear();
    const int before = int(messages.shown().size());
    QString out = srt;
    EXPECT_FALSE(host.ExtractTimeCodes(idx, &out));
    EXPECT_EQ(out, srt);
    // Only the cancelled run gets as far as the dialog; the others end before it.
    EXPECT_EQ(shown, row.cancel);
    QStringList texts;
    for (qsizetype i = before; i < messages.shown().size(); ++i) texts << messages.shown()[i].text;
    // Here a rar or zip in place of the sub brings up the hint; without one the run ends silently.
    const QString hint = "please unzip file to extract timeCode \r" + rowDir.filePath(row.archive);
    EXPECT_EQ(texts, row.archive.isEmpty() ? QStringList() : QStringList{hint});
    EXPECT_EQ(prompts.errors.size(), row.errors);
    EXPECT_EQ(QDir(rowDir.path()).entryList({"*.srt"}), QStringList());
    host.FreeWorkForms();
  }
}

TEST(TFmSubR_06, SaveAsksBeforeOverwritingEnterDoesNot) {
  QTemporaryDir dir;
  const QString existing = dir.filePath("film.English.srt");
  writeBytes(existing, "x");
  const struct {
    const char *name;
    bool enter;
    QString output;
    QList<int> answers;
    bool confirmed;
    int asked;
  } rows[] = {
      {"save over a new file", false, dir.filePath("new.srt"), {}, true, 0},
      {"save over an existing file, yes", false, existing, {kIdYes}, true, 1},
      {"save over an existing file, no", false, existing, {kIdNo}, false, 1},
      {"enter over an existing file", true, existing, {}, true, 0},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    ScriptedMessageBox messages;
    for (int answer : row.answers) messages.answer(answer);
    TFmSubR_06 dialog(nullptr);
    dialog.show();
    dialog.edTCSrtFile->setText(row.output);
    if (row.enter) {
      dialog.edTCSrtFile->setFocus();
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(dialog.edTCSrtFile, &enter);
    } else {
      dialog.btnOk->click();
    }
    EXPECT_EQ(dialog.Confirmed(), row.confirmed);
    // Answering No closes the dialog too; only Confirmed tells the outcomes apart.
    EXPECT_FALSE(dialog.isVisible());
    QStringList asked;
    for (const auto &shown : messages.shown()) asked << shown.text;
    EXPECT_EQ(asked, row.asked ? QStringList{cnts_overwrite_Confirm} : QStringList());
  }
}

TEST(TFmSubR_06, DropDownWidenedToItsLongestItem) {
  QTemporaryDir dir;
  const QString idx = dir.filePath("film.idx");
  QByteArray text = "# VobSub index file, v7\r\n";
  // Names alternate, om at even and bn at odd indexes, so item 1 holds the longest text.
  for (int i = 0; i < 14; ++i)
    text += "id: " + QByteArray(i % 2 ? "bn" : "om") + ", index: " + QByteArray::number(i) + "\r\n";
  writeBytes(idx, text);
  TFmSubR_06 dialog(nullptr);
  dialog.SetFiles(idx, {}, dir.filePath("film.srt"));
  QString error;
  ASSERT_TRUE(dialog.LoadIdxFile(idx, &error));
  QComboBox *list = dialog.ComboBoxLanguage;
  ASSERT_EQ(list->count(), 14);
  EXPECT_EQ(list->currentIndex(), 0);
  const int widest = list->fontMetrics().horizontalAdvance("01 - Bengali; Bangla");
  // Qt shows ten rows by default, so 14 items scroll and get the wider margin of 24.
  const int margin = list->count() > list->maxVisibleItems() ? 24 : 10;
  EXPECT_EQ(list->view()->minimumWidth(), widest + margin);
  dialog.UpdateOutputName();
  EXPECT_EQ(dialog.edTCSrtFile->text(), dir.filePath("film.(Afan) Oromo.srt"));
  list->setCurrentIndex(1);
  // Changing the item renames the output by itself and replaces the former language instead of
  // adding to it.
  EXPECT_EQ(dialog.edTCSrtFile->text(), dir.filePath("film.Bengali; Bangla.srt"));
}

TEST(TFmSubR_06, TranslatedByEachLanguageFile) {
  const struct {
    const char *file;
    const char *caption, *label, *group, *save, *cancel;
  } rows[] = {
      {"eng.lang", "Extract time codes from a picture subtitle into an srt file",
       "Where the extracted srt file goes", " Language ", "Save", "Cancel"},
      {"chs.lang", "从图形字幕截取时间码变成 srt 文件", "截取的 srt 文件存放位置", " 语言 ", "保存",
       "取消"},
      {"cht.lang", "從圖形字幕截取時間碼變成 srt 檔", "截取的 srt 檔存放位置", " 語言 ", "儲存",
       "取消"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.file);
    TFmSubR_06 dialog(nullptr);
    TranslateForm(&dialog, QStringLiteral(SONVERA_PROGRAM_DIR) + "/lang/" + row.file, 1);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(row.caption));
    EXPECT_EQ(dialog.LbSrtFile->text(), QString::fromUtf8(row.label));
    // Blanks around the group title do not count.
    EXPECT_EQ(dialog.GpBxLanguage->title().trimmed(), QString::fromUtf8(row.group).trimmed());
    EXPECT_EQ(dialog.btnOk->text(), QString::fromUtf8(row.save));
    EXPECT_EQ(dialog.btnCancel->text(), QString::fromUtf8(row.cancel));
  }
}

}  // namespace
