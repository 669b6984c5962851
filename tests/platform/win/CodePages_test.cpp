/*
 * Checks the conversion between Unicode and Windows code pages in both directions against fixed
 * bytes, and what happens to characters and pages that can't be converted. It also checks the
 * choice of a page from the locale. The system page is one setting for the whole process, so the
 * test that changes it sets it back to 0 at its end.
 */
#include "platform/win/CodePages.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePages, RoundTripsThroughWindowsCodePages) {
  struct Row {
    int codePage;
    const char *text;
    // Some second bytes lie in the ASCII range: 字 in 950 is A6 72, and 72 alone is the letter r.
    QByteArray bytes;
  } rows[] = {
      {936, "中文字幕", QByteArray("\xD6\xD0\xCE\xC4\xD7\xD6\xC4\xBB")},
      {950, "中文字幕", QByteArray("\xA4\xA4\xA4\xE5\xA6\x72\xB9\xF5")},
      {932, "日本語", QByteArray("\x93\xFA\x96\x7B\x8C\xEA")},
      {1252, "café €", QByteArray("caf\xE9 \x80")},
      {65001, "é", QByteArray("\xC3\xA9")},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.codePage);
    const QString text = QString::fromUtf8(row.text);
    EXPECT_EQ(CodePages::fromUnicode(text, row.codePage), row.bytes);
    EXPECT_EQ(CodePages::toUnicode(row.bytes, row.codePage), text);
  }
}

TEST(CodePages, UnmappableAndUnknown) {
  // One question mark for the character that 1252 lacks.
  EXPECT_EQ(CodePages::fromUnicode(QString::fromUtf8("a中"), 1252), QByteArray("a?"));
  EXPECT_FALSE(CodePages::isSupported(12345));
  EXPECT_EQ(CodePages::toUnicode("caf\xE9", 12345), QString::fromUtf8("café"));  // read as 1252
  EXPECT_TRUE(CodePages::isLeadByte(936, 0x81));
  EXPECT_FALSE(CodePages::isLeadByte(936, 0x41));
  // The same byte 0x81 is a lead byte in 936, but 1252 has only single bytes.
  EXPECT_FALSE(CodePages::isLeadByte(1252, 0x81));
}

TEST(CodePages, SystemCodePageFollowsTheLocale) {
  // Chinese is split by region: CN and SG give 936, TW and HK give 950. The plain C locale gives
  // 1252.
  struct Row {
    const char *locale;
    int codePage;
  } rows[] = {{"zh_CN", 936},  {"zh_SG", 936},  {"zh_TW", 950},  {"zh_HK", 950},  {"ja_JP", 932},
              {"ko_KR", 949},  {"ru_RU", 1251}, {"el_GR", 1253}, {"tr_TR", 1254}, {"he_IL", 1255},
              {"ar_EG", 1256}, {"en_US", 1252}, {"C", 1252}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.locale);
    EXPECT_EQ(CodePages::ansiCodePageForLocale(row.locale), row.codePage);
  }
  CodePages::setSystemAnsiCodePage(950);
  EXPECT_EQ(CodePages::systemAnsiCodePage(), 950);
  // Code page 0 is the system's, as Windows' CP_ACP.
  const QString text = QString::fromUtf8("中文");
  // Page 0 is used on one side only, so a wrong page can't cancel itself out.
  EXPECT_EQ(CodePages::toUnicode(CodePages::fromUnicode(text, 0), 950), text);
  EXPECT_EQ(CodePages::toUnicode(CodePages::fromUnicode(text, 950), 0), text);
  CodePages::setSystemAnsiCodePage(0);
}

}  // namespace
