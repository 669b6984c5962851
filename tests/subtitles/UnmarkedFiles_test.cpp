// Subtitle files without a byte-order mark, read through the pool's factory as
// the program reads them, under the settings each desktop locale gives.
#include "foundation/FileUtils.h"
#include "platform/win/CodePages.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"
#include "support/LegacyTexts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct FormatRow {
  const char *name;
  const char *extension;
  const char *text;  // UTF-8 source text; %1 stands for the words to read back
};

const FormatRow kFormats[] = {
    {"srt", ".srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\n%1\r\n"},
    {"lrc", ".lrc", "[ti:Title]\r\n[00:01.00]%1\r\n[00:03.00]end\r\n"},
    {"sami", ".smi",
     "<SAMI><BODY>\r\n<SYNC Start=1000><P Class=KRCC>%1\r\n<SYNC Start=2000><P "
     "Class=KRCC>&nbsp;\r\n</BODY></SAMI>\r\n"},
    {"ssa", ".ssa",
     "[Script Info]\r\nScriptType: v4.00\r\n\r\n[Events]\r\nFormat: Marked, Start, End, Style, "
     "Name, MarginL, MarginR, MarginV, Effect, Text\r\nDialogue: "
     "Marked=0,0:00:01.00,0:00:02.00,Main,,0000,0000,0000,,%1\r\n"},
    {"ass", ".ass",
     "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\nFormat: Layer, Start, End, Style, "
     "Name, MarginL, MarginR, MarginV, Effect, Text\r\nDialogue: "
     "0,0:00:01.00,0:00:02.00,Default,,0,0,0,,%1\r\n"},
    {"ksc", ".ksc", "karaoke.clear;\r\nkaraoke.add('00:01.000', '00:02.000', '%1', '500');\r\n"},
};

// What a desktop's locale and the code-page setting give a handle (tools that
// make their own handles leave the code page off); the ANSI code page follows
// the locale.
struct LocaleRow {
  const char *name;
  bool useCodePage;
  quint16 codePage;  // the program's code-page setting (0 without a subtitle manager)
  int systemAnsi;
};

const LocaleRow kLocales[] = {
    {"C.UTF-8", false, 0, 1252},
    {"en_US.UTF-8 without a manager", true, 0, 1252},
    {"en_US.UTF-8, setting 936", true, 936, 1252},
    {"en_US.UTF-8, setting 1251", true, 1251, 1252},
    {"zh_CN.UTF-8", false, 0, 936},
    {"zh_CN.UTF-8, setting 936", false, 936, 936},
};

class UnmarkedFiles : public ::testing::Test {
 protected:
  void TearDown() override {
    CodePages::setSystemAnsiCodePage(0);
    CodePages::setChosenCodePage(0);
  }

  QString write(const FormatRow &format, const QByteArray &bytes) {
    const QString path = dir.filePath(QString("sub%1").arg(format.extension));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
  }

  // The handle's texts joined, loaded under the locale's settings.
  QString load(const QString &path, const LocaleRow &locale) {
    CodePages::setSystemAnsiCodePage(locale.systemAnsi);
    std::unique_ptr<TSrtHandle_base> h(TsrtH_Pool::NewHandleByExt(path));
    if (!h) return "no handle";
    h->UseCodePage = locale.useCodePage;
    h->CodePage = locale.codePage;
    if (!h->LoadFromFile(path)) return "not loaded: " + h->LastError();
    return h->GetTextsToList().join('|');
  }

  QTemporaryDir dir;
  TsrtH_Pool pool;
};

TEST_F(UnmarkedFiles, Utf8IsReadAsUtf8WhateverTheLocaleAndSetting) {
  for (const FormatRow &format : kFormats) {
    // Korean for SAMI, where such files are most common.
    const bool sami = QByteArray(format.name) == "sami";
    const QString words = QString::fromUtf8(sami ? "café 안녕하세요" : "café 你好");
    const QString path = write(format, QString::fromUtf8(format.text).arg(words).toUtf8());
    for (const LocaleRow &locale : kLocales) {
      SCOPED_TRACE(std::string(format.name) + " / " + locale.name);
      EXPECT_TRUE(load(path, locale).contains(words)) << load(path, locale).toStdString();
    }
  }
}

TEST_F(UnmarkedFiles, Other8BitTextGoesThroughTheChosenCodePage) {
  const QString words = QString::fromUtf8("你好世界");
  const LocaleRow gbkLocales[] = {kLocales[2], kLocales[4], kLocales[5]};
  for (const FormatRow &format : kFormats) {
    const QString path =
        write(format, CodePages::fromUnicode(QString::fromUtf8(format.text).arg(words), 936));
    for (const LocaleRow &locale : gbkLocales) {
      SCOPED_TRACE(std::string(format.name) + " / " + locale.name);
      EXPECT_TRUE(load(path, locale).contains(words)) << load(path, locale).toStdString();
    }
  }
  // Windows-1252 text is no UTF-8 either; an English system reads it as such.
  const QString latin = QString::fromUtf8("déjà vu");
  const QString path = write(
      kFormats[0], CodePages::fromUnicode(QString::fromUtf8(kFormats[0].text).arg(latin), 1252));
  EXPECT_TRUE(load(path, kLocales[1]).contains(latin));
  EXPECT_TRUE(load(path, kLocales[0]).contains(latin));
}

// Subtitles from the web in the legacy code page of their language, opened on
// a system whose own code page is another and with no code-page setting.
TEST_F(UnmarkedFiles, LegacyChineseJapaneseAndKoreanAreDetected) {
  const struct {
    int codePage;
    const char *words;
  } rows[] = {
      {936, "我们今天学习中文。你好，世界！这是一个简单的句子。"},
      {950, "我們今天學習中文。你好，世界！這是一個簡單的句子。"},
      {932, "こんにちは、世界。今日は日本語を勉強します。"},
      {949, "안녕하세요 세계. 오늘은 한국어를 공부합니다."},
  };
  for (const auto &row : rows) {
    const QString words = QString::fromUtf8(row.words);
    const QString path =
        write(kFormats[0],
              CodePages::fromUnicode(QString::fromUtf8(kFormats[0].text).arg(words), row.codePage));
    for (const LocaleRow &locale : {kLocales[0], kLocales[1]}) {
      SCOPED_TRACE(std::to_string(row.codePage) + " / " + locale.name);
      EXPECT_EQ(load(path, locale), words);
    }
  }
  // The learner's choice still wins over the guess.
  const QString words = QString::fromUtf8(rows[0].words);
  const QString path = write(
      kFormats[0], CodePages::fromUnicode(QString::fromUtf8(kFormats[0].text).arg(words), 936));
  EXPECT_NE(load(path, kLocales[3]), words);
}

// Subtitles in the legacy code page of their language (Cyrillic, Central
// European, Greek, Turkish, Hebrew, Arabic, Baltic, Vietnamese, Thai, Western,
// the ISO-8859 family), opened with no code-page setting on an English and on
// a Chinese desktop: every line reads as glibc's iconv wrote it.
TEST_F(UnmarkedFiles, LegacyCodePagesOfEveryScriptAreDetected) {
  for (const LegacyTexts::Encoded &row : LegacyTexts::kEncoded) {
    const QStringList lines = LegacyTexts::Lines(row.language);
    const QByteArray bytes = LegacyTexts::IconvEncode(LegacyTexts::Srt(lines), row.iconv);
    ASSERT_FALSE(bytes.isNull()) << row.iconv;
    const QString path = write(kFormats[0], bytes);
    for (const LocaleRow &locale : {kLocales[1], kLocales[4]}) {
      SCOPED_TRACE(std::string(row.language.name) + " in " + row.iconv + " / " + locale.name);
      // Vietnamese comes back with its tone marks as combining characters.
      EXPECT_EQ(load(path, locale).normalized(QString::NormalizationForm_C),
                lines.join('|').normalized(QString::NormalizationForm_C));
    }
  }
}

// Long files whose telling letters stand where a look at part of the file
// would miss them: behind pages of ASCII, thinly spread among English rows,
// or (a GB18030 character, a letter only KOI8-U has) only at the end of many
// pages of the same script.
TEST_F(UnmarkedFiles, LongFilesAreDetectedWhereverTheirLettersStand) {
  constexpr int kRows = 4000;
  const QString english = QStringLiteral("Sentence %1 of the lesson, and its second half.");
  const QString russian = QString::fromUtf8("Предложение %1 из урока, и его вторая половина.");
  const QString chinese = QString::fromUtf8("这是课文的第%1句话，还有它的后半句。");
  const QString ukrainian = QString::fromUtf8("Доброго ранку %1! Як ви спали? Дякую, добре.");
  const struct {
    const char *name;
    int codePage;
    std::function<QString(int)> line;
  } cases[] = {
      {"Russian after pages of English", 1251,
       [&](int i) { return (i < 3000 ? english : russian).arg(i); }},
      {"Chinese after pages of English", 936,
       [&](int i) { return (i < 3000 ? english : chinese).arg(i); }},
      {"a Russian row among forty English", 1251,
       [&](int i) { return (i % 40 == 7 ? russian : english).arg(i); }},
      {"a Chinese row among forty English", 936,
       [&](int i) { return (i % 40 == 7 ? chinese : english).arg(i); }},
      {"a four-byte GB18030 character in the last row", 54936,
       [&](int i) {
         return chinese.arg(i) + (i == kRows - 1 ? QString::fromUtf8("𠀀") : QString());
       }},
      {"a Ukrainian letter in the last row", 21866,
       [&](int i) {
         return ukrainian.arg(i) + (i == kRows - 1 ? QString::fromUtf8(" Їжак.") : QString());
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    QStringList lines;
    QString text;
    for (int i = 0; i < kRows; ++i) {
      lines << c.line(i);
      text += QString("%1\r\n%2\r\n%3\r\n\r\n")
                  .arg(i + 1)
                  .arg(FormatSrtTimeRange(i * 3000 + 1000, i * 3000 + 2500), lines.last());
    }
    const QString path = write(kFormats[0], CodePages::fromUnicode(text, c.codePage));
    EXPECT_EQ(load(path, kLocales[1]).toStdString(), lines.join('|').toStdString());
  }
}

// A subtitle whose rows come in two code pages (rows pasted from a file of
// another page) reads in the page of most of it, whichever part comes first:
// those rows read as written, the learner is told how many others could not
// be, and the file is never saved over with less than it held; the 8-bit
// twin, whose rows keep the file's bytes, writes it back byte for byte.
TEST_F(UnmarkedFiles, AFileOfTwoCodePagesReadsInThePageOfMostOfIt) {
  const QString chinese = QString::fromUtf8("这是课文的第%1句话，还有它的后半句。");
  const QString traditional = QString::fromUtf8("這是課文的第%1句話，還有它的後半句。");
  const QString japanese = QString::fromUtf8("これはレッスンの第%1文です、そして後半です。");
  const QString russian = QString::fromUtf8("Предложение %1 из урока, и его вторая половина.");
  const QString greek = QString::fromUtf8("Πρόταση %1 του μαθήματος, και το δεύτερο μισό της.");
  const struct {
    const char *name;
    QString most, few;
    int mostPage, fewPage;
    int mostRows, fewRows;
    bool fewFirst;
  } rows[] = {
      {"1,820 GBK rows, then 200 windows-1251 rows", chinese, russian, 936, 1251, 1820, 200, false},
      {"200 windows-1251 rows, then 1,820 GBK rows", chinese, russian, 936, 1251, 1820, 200, true},
      {"Big5 rows, then Greek ones", traditional, greek, 950, 1253, 900, 150, false},
      {"Shift-JIS rows, then Russian ones", japanese, russian, 932, 1251, 900, 150, false},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    QByteArray bytes;
    QStringList expected;
    int firstFewLine = 0;
    const int total = row.mostRows + row.fewRows;
    for (int i = 0; i < total; ++i) {
      const bool few = row.fewFirst ? i < row.fewRows : i >= row.mostRows;
      const QString text = (few ? row.few : row.most).arg(i + 1);
      if (few && firstFewLine == 0) firstFewLine = 4 * i + 3;
      expected << text;
      bytes += QString("%1\r\n%2\r\n")
                   .arg(i + 1)
                   .arg(FormatSrtTimeRange(i * 3000 + 1000, i * 3000 + 2500))
                   .toLatin1() +
               CodePages::fromUnicode(text, few ? row.fewPage : row.mostPage) + "\r\n\r\n";
    }
    const QString path = write(kFormats[0], bytes);
    CodePages::setSystemAnsiCodePage(1252);
    std::unique_ptr<TSrtHandle_base> handle(TsrtH_Pool::NewHandleByExt(path));
    ASSERT_TRUE(handle && handle->LoadFromFile(path)) << handle->LastError().toStdString();
    ASSERT_EQ(handle->GetCount(), total);
    int read = 0;
    for (int i = 0; i < total; ++i) read += handle->GetText(i) == expected[i];
    EXPECT_EQ(read, row.mostRows) << "the rows of the page of most of it read as written";
    const QString notice = handle->LoadNotice();
    EXPECT_TRUE(notice.startsWith(QString("%1 lines of %2 could not be read in code page %3 "
                                          "(the first is line %4)")
                                      .arg(row.fewRows)
                                      .arg(path)
                                      .arg(row.mostPage)
                                      .arg(firstFewLine)))
        << notice.toStdString();

    handle->SetText(0, "edited");
    handle->SetModified(true);
    EXPECT_FALSE(handle->SaveIfModified());
    EXPECT_TRUE(handle->LastError().contains(path)) << handle->LastError().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes) << "the file keeps what it held";
    file.close();
    EXPECT_TRUE(handle->SaveAs(dir.filePath("edited.srt"))) << "another name takes it";

    TSrtHandle_base *twin = nullptr;
    TsrtH_Pool::CreateAnsiHandleByExt(path, twin);
    std::unique_ptr<TSrtHandle_base> ownedTwin(twin);
    ASSERT_TRUE(twin && twin->LoadFromFile(path));
    EXPECT_FALSE(twin->LoadNotice().isEmpty());
    twin->SetModified(true);
    ASSERT_TRUE(twin->SaveIfModified()) << twin->LastError().toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes) << "the twin writes back the file's own bytes";
  }
}

// A line or two is too little to tell a legacy code page by: Chinese that
// short reads like Greek or Cyrillic to a detector, so the system's code page
// reads it, as the desktop's own programs do.
TEST_F(UnmarkedFiles, AShortTextKeepsTheSystemCodePage) {
  const QString words = QString::fromUtf8("中文字幕");
  const QString path = write(
      kFormats[0], CodePages::fromUnicode(QString::fromUtf8(kFormats[0].text).arg(words), 936));
  EXPECT_EQ(load(path, kLocales[4]), words);
}

// The code page the learner chose in the options reaches every reader that
// is given none: the subtitle handles the pool and the tools make, the 8-bit
// twins of the converters and plain text files; a line too short to be
// detected shows it.
TEST_F(UnmarkedFiles, TheChosenCodePageReachesEveryReaderGivenNone) {
  const QString words = QString::fromUtf8("Да, конечно.");
  const QString text = QString::fromUtf8(kFormats[0].text).arg(words);
  const QString path = write(kFormats[0], CodePages::fromUnicode(text, 1251));
  CodePages::setChosenCodePage(1251);
  for (const LocaleRow &locale : {kLocales[0], kLocales[1]}) {
    SCOPED_TRACE(locale.name);
    EXPECT_EQ(load(path, locale), words);
  }
  TSrtHandle_base *twin = nullptr;
  TsrtH_Pool::CreateAnsiHandleByExt(path, twin);
  ASSERT_TRUE(twin && twin->LoadFromFile(path));
  EXPECT_EQ(twin->GetText(0), words);
  EXPECT_EQ(LoadWideTextFile(path), text);
  CodePages::setChosenCodePage(0);
  EXPECT_NE(load(path, kLocales[1]), words) << "the system's code page reads it otherwise";
}

TEST_F(UnmarkedFiles, Utf16WithoutMarkIsReadAsUtf16) {
  const QString words = QString::fromUtf8("你好 world");
  const QString text = QString::fromUtf8(kFormats[0].text).arg(words);
  QByteArray le(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
  QByteArray be = le;
  for (qsizetype i = 0; i + 1 < be.size(); i += 2) std::swap(be[i], be[i + 1]);
  for (const QByteArray &bytes : {le, be})
    EXPECT_EQ(load(write(kFormats[0], bytes), kLocales[0]), words);
}

}  // namespace
