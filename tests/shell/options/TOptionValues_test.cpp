/*
 * Checks how option values are written to and read from the two settings files, with no window
 * involved. ReadOptionFiles() works on top of values the caller already holds, so the tests fill a
 * TOptionValues first and then look at which members were replaced and which were kept. Files are
 * reached through ProfileStore, so a path is forgotten before reading back, to make the values
 * come from the file and not from what the store still holds.
 */
#include "shell/options/TOptionValues.h"

#include "platform/win/ProfileStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Values as a window would hand them over, with some of everything.
TOptionValues sampleValues() {
  TOptionValues v;
  v.VideoExt = {{".avi;.divx", ".rmvb;.rm", ""}, {true, false, false}};
  v.AudioExt = {{".mp3", ".ogg;.oga"}, {false, true}};
  v.SrtEng = {".eng.srt", ".srt"};
  v.SrtChi = {".cht_ocr.srt", ".big5.srt"};
  v.SkipColors = {0x0000FF, 0x800080, 0x0000FF, 0x808000, 0x0000FF, 0x00FFFF};
  // The order is fixed: the tests pick entries by their kMisc index, and rows that expect a value
  // to be kept rely on these numbers, such as 1.5 in the first place.
  v.Misc = {1.5, 7, 0.5, 5, 1, 0.2, 1, 10, 2, 1, 0xC0DCC0, 0xC0DCC0, 0xC0DCC0, 0xF0CAA6, 1, 0, 1};
  for (TFontSpec &f : v.Fonts) f = {1, 0x80000008u, 0, 24, 1, QStringLiteral("MS Sans Serif")};
  // The two effects are filled differently so that a mix-up between them would show.
  v.Effects[0].fill(1);
  v.Effects[1].fill(2);
  v.DictPath = QStringLiteral("c:\\dictpath\\");
  v.NoteDir = QStringLiteral("/home/learner/筆記/");
  v.SrtEngEntry = QStringLiteral(".srt");
  v.SrtChiEntry = QStringLiteral(".big5.srt");
  v.MyName = QStringLiteral("小明");
  v.ShPath = {QStringLiteral("/home/learner/my notes/")};
  return v;
}

// Fonts are compared by name, colour and size here; their other numbers are covered where the
// written bytes are compared.
void expectSame(const TOptionValues &a, const TOptionValues &b) {
  EXPECT_EQ(a.VideoExt.Items, b.VideoExt.Items);
  EXPECT_EQ(a.VideoExt.Checked, b.VideoExt.Checked);
  EXPECT_EQ(a.AudioExt.Items, b.AudioExt.Items);
  EXPECT_EQ(a.AudioExt.Checked, b.AudioExt.Checked);
  EXPECT_EQ(a.SrtEng, b.SrtEng);
  EXPECT_EQ(a.SrtChi, b.SrtChi);
  EXPECT_EQ(a.SkipColors, b.SkipColors);
  EXPECT_EQ(a.Misc, b.Misc);
  for (int i = 0; i < kFontCount; ++i) {
    EXPECT_EQ(a.Fonts[i].name, b.Fonts[i].name);
    EXPECT_EQ(a.Fonts[i].color, b.Fonts[i].color);
    EXPECT_EQ(a.Fonts[i].size, b.Fonts[i].size);
  }
  EXPECT_EQ(a.Effects, b.Effects);
  EXPECT_EQ(a.DictPath, b.DictPath);
  EXPECT_EQ(a.NoteDir, b.NoteDir);
  EXPECT_EQ(a.MyName, b.MyName);
  EXPECT_EQ(a.ShPath, b.ShPath);
}

// Each test gets an empty folder of its own, so a file exists only once that test has caused it to
// be written.
class OptionFiles : public ::testing::Test {
 protected:
  QString ansi() const { return dir.filePath("sets_FmOpts.ini"); }
  QString uni() const { return dir.filePath("sets_uni_FmOpts.ini"); }
  // A file that cannot be opened gives an empty array, so callers that compare bytes must first
  // make sure there are any.
  QByteArray bytes(const QString &path) const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Replaces the 8-bit file by raw text, as another program or an older version left it.
  void writeAnsi(const QByteArray &text) {
    // Forgotten before the write so that nothing held for the path remains, and again afterwards
    // so that the next read loads the new text.
    ProfileStore::forget(ansi());
    QFile f(ansi());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    ProfileStore::forget(ansi());
  }
  QTemporaryDir dir;
};

TEST_F(OptionFiles, RoundTripIsByteExact) {
  const TOptionValues written = sampleValues();
  WriteOptionFiles(ansi(), uni(), written);
  const QByteArray ansiBytes = bytes(ansi());
  const QByteArray uniBytes = bytes(uni());
  ASSERT_FALSE(ansiBytes.isEmpty());
  EXPECT_TRUE(uniBytes.startsWith("\xFF\xFE"));
  // Fractional values carry two decimals, while checks and colours are plain integers: 0xC0DCC0 is
  // 12639424 and 0xF0CAA6 is 15780518.
  EXPECT_TRUE(
      ansiBytes.contains("sl_misc=1.50!7.00!0.50!5.00!1!0.20!1!10.00!2.00!1!"
                         "12639424!12639424!12639424!15780518!1!0!1"));
  // The closing delimiter stands for the empty third item. The marks are one digit per item
  // without delimiters, so true, false, false becomes 100.
  EXPECT_TRUE(ansiBytes.contains("LbItems=.avi;.divx!.rmvb;.rm!\r\nLbItems_cked=100"));
  EXPECT_TRUE(ansiBytes.contains("SlFont=1!-2147483640!0!24!1!MS Sans Serif"));

  ProfileStore::forget(ansi());
  ProfileStore::forget(uni());
  TOptionValues read;
  ReadOptionFiles(ansi(), uni(), read);
  expectSame(read, written);
  WriteOptionFiles(ansi(), uni(), read);
  // Makes sure the second write has reached the disk before the bytes are compared.
  ProfileStore::flushAll();
  EXPECT_EQ(bytes(ansi()), ansiBytes);
  EXPECT_EQ(bytes(uni()), uniBytes);
}

TEST_F(OptionFiles, AFirstStartKeepsTheControlsAndTakesTheUnicodeDefaults) {
  TOptionValues values = sampleValues();
  // Both values are set away from their defaults first, so that being replaced can be told from
  // being kept.
  values.DictPath = "C:\\stardic\\";
  values.SrtChiEntry = ".chs.srt";
  const TOptionValues before = values;
  ReadOptionFiles(ansi(), uni(), values);
  EXPECT_EQ(values.VideoExt.Items, before.VideoExt.Items);
  EXPECT_EQ(values.Misc, before.Misc);
  EXPECT_EQ(values.Effects, before.Effects);
  EXPECT_EQ(values.DictPath, DefaultUserDictFolder());
  EXPECT_EQ(values.NoteDir, "c:\\multimedia\\note\\");
  EXPECT_EQ(values.SrtEngEntry, ".srt");
  EXPECT_EQ(values.SrtChiEntry, ".big5.srt");
  EXPECT_EQ(values.MyName, before.MyName);
  EXPECT_EQ(values.ShPath, before.ShPath);
  // Reading alone creates the Unicode file when it is missing.
  EXPECT_TRUE(QFile::exists(uni()));
}

TEST_F(OptionFiles, MiscValuesOfOlderOrDamagedFiles) {
  struct Row {
    const char *name;
    const char *value;
    int index;
    double expected;
  };
  // The window's values before reading are those of sampleValues().
  const Row rows[] = {
      {"comma decimal from another locale", "0,50!8,00", kMiscPrevJumpGap, 0.5},
      {"comma decimal, rounded position", "0,50!8,00", kMiscPrevNextT, 8},
      {"short list: a floating position keeps its value", "0.75", kMiscShowTimeProlong, 5},
      {"short list: a check reads as off", "0.75", kMiscSpellLive, 0},
      {"short list: an integer reads as 0", "0.75", kMiscDecimalPlaces, 0},
      {"short list: a colour reads as 0", "0.75", kMiscRhNote, 0},
      {"non-number float keeps", "abc!7", kMiscPrevJumpGap, 1.5},
      {"non-number check keeps", "1!7!0.5!5!yes", kMiscClipBufferOn, 1},
      {"huge integer keeps", "1!1!1!1!1!1!1!1!1!1!99999999999", kMiscRhNote, 0xC0DCC0},
      {"infinite float keeps", "inf", kMiscPrevJumpGap, 1.5},
      {"a check other than 0 is on", "1!7!0.5!5!7", kMiscClipBufferOn, 1},
      {"a system colour stays negative", "1!1!1!1!1!1!1!1!1!1!-16777201", kMiscRhNote, -16777201},
  };
  // A missing item and an unreadable one differ. "0.75" fills only the first place: a later float
  // keeps its 5, but checks, integers and colours become 0. An unreadable "yes" keeps the earlier
  // 1. A comma is taken as a decimal point, so "0,50!8,00" gives 0.5 and 8.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    writeAnsi(QByteArray("[FmOpt_misc]\r\nsl_misc=") + row.value + "\r\n");
    // Fresh values for each row, so nothing read for one row is carried into the next.
    TOptionValues values = sampleValues();
    ReadOptionFiles(ansi(), uni(), values);
    EXPECT_DOUBLE_EQ(values.Misc[row.index], row.expected);
  }
}

TEST_F(OptionFiles, NumberListsTakeWhatTheyCanByPosition) {
  writeAnsi(
      "[FmOpt]\r\nSlclcbSkip=255!x!-16777208\r\n"
      "[lbEffect_non]\r\nslTAAEffect=50!!9999999999!7\r\n");
  TOptionValues values = sampleValues();
  ReadOptionFiles(ansi(), uni(), values);
  // "x" keeps the second colour, and the list ends after three items, so the last three stay as
  // they were.
  const std::array<qint32, 6> colors{255, 0x800080, -16777208, 0x808000, 0x0000FF, 0x00FFFF};
  EXPECT_EQ(values.SkipColors, colors);
  TEffectNumbers effect;
  effect.fill(1);
  effect[0] = 50;  // the empty and the huge item keep their values
  effect[3] = 7;
  EXPECT_EQ(values.Effects[0], effect);
}

TEST_F(OptionFiles, ACheckTextShorterThanTheListLeavesTheOtherMarks) {
  writeAnsi(
      "[FmOpt_LbVideoExt]\r\nLbItems=.a!.b!.c!.d\r\nLbItems_cked=01\r\n"
      "[FmOpt_LbAudioExt]\r\nLbItems=.x!.y\r\n");
  TOptionValues values = sampleValues();
  values.VideoExt = {{".p", ".q", ".r", ".s"}, {true, true, true, false}};
  ReadOptionFiles(ansi(), uni(), values);
  EXPECT_EQ(values.VideoExt.Items, QStringList({".a", ".b", ".c", ".d"}));
  // The text "01" sets the first two marks to false and true. The third and fourth keep the true
  // and false they had, although their items are new.
  EXPECT_EQ(values.VideoExt.Checked, QList<bool>({false, true, true, false}));
  // Without a check text the marks of the positions stay.
  EXPECT_EQ(values.AudioExt.Items, QStringList({".x", ".y"}));
  EXPECT_EQ(values.AudioExt.Checked, QList<bool>({false, true}));
}

TEST_F(OptionFiles, ItemsWithQuotesBlanksAndDelimitersSurvive) {
  TOptionValues values = sampleValues();
  // The items cover an outer pair of quotes, the list's own delimiter and an inner blank.
  // Unprotected, "a!b" would come back as two items.
  values.SrtEng = {"\"quoted\"", "a!b", "two words"};
  values.ShPath = {"/only one/"};
  // Windows profile reading strips a pair of quotes around a value, so a name that really has them
  // must be written in a way that survives this.
  values.MyName = "\"Ann\"";
  WriteOptionFiles(ansi(), uni(), values);
  ProfileStore::forget(ansi());
  ProfileStore::forget(uni());
  TOptionValues read;
  ReadOptionFiles(ansi(), uni(), read);
  EXPECT_EQ(read.SrtEng, values.SrtEng);
  EXPECT_EQ(read.ShPath, values.ShPath);
  EXPECT_EQ(read.MyName, values.MyName);
}

}  // namespace
