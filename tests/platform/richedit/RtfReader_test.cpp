/*
 * Feeds RTF byte strings to RtfReader and checks the text, the format of each character and the
 * paragraph formats that come back in a RichFragment. Tests of accepted input go through readRtf,
 * then compare the text directly or pick out characters by format with textWhere. The round trip
 * sends what was read through RtfWriter and reads it again, so a failure there can lie on either
 * side. The last test looks at the writer's bytes alone.
 */
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// For input the reader must accept. A refusal is recorded as a failure here, yet the fragment is
// still returned and the caller's checks go on, so one refusal can show up as several failures.
RichFragment readRtf(const QByteArray &rtf, bool whole = true,
                     const RichCharFormat &initial = RichCharFormat{}) {
  RichFragment fragment;
  EXPECT_TRUE(RtfReader::read(rtf, initial, &fragment, whole, 1252));
  return fragment;
}

// SONVERA_TEST_DATA must be a string literal, since the compiler joins it to the slash. A file
// that doesn't open fails here and gives no bytes.
QByteArray fixture(const char *name) {
  QFile file(QStringLiteral(SONVERA_TEST_DATA "/") + QLatin1String(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

// The text of the characters whose format satisfies `pick`.
template <typename Pick>
QString textWhere(const RichFragment &f, Pick pick) {
  // Picked characters are joined in text order without their positions, so a test needs distinct
  // letters to tell which ones matched.
  QString out;
  for (int i = 0; i < f.text.size(); ++i) {
    if (pick(f.formatAt(i))) out += f.text[i];
  }
  return out;
}

TEST(RtfReader, ReadsTextAndBreaks) {
  struct Row {
    const char *name;
    QByteArray rtf;
    QString text;
  };
  const Row rows[] = {
      {"plain words", "{\\rtf1 Hello world}", "Hello world"},
      {"paragraphs", "{\\rtf1 a\\par b\\par}", "a\rb"},
      {"line and tab", "{\\rtf1 a\\line b\\tab c}",
       QStringLiteral("a\x0b"
                      "b\tc")},
      {"escaped braces", "{\\rtf1 \\{x\\}\\\\}", "{x}\\"},
      {"unicode with fallback", "{\\rtf1 \\u26085?\\u-28647?}",
       QString::fromUtf16(u"\u65e5\u9019")},
      {"unicode skip two", "{\\rtf1\\uc2 \\u26085\\'c8\\'d5x}", QString::fromUtf16(u"\u65e5x")},
      {"ansi hex", "{\\rtf1\\ansi \\'e9t\\'e9}", QString::fromUtf16(u"\u00e9t\u00e9")},
      {"double-byte by font charset",
       "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 \\'c4\\'e3\\'ba\\'c3}",
       QString::fromUtf16(u"\u4f60\u597d")},
      {"double-byte by ansicpg", "{\\rtf1\\ansi\\ansicpg950 \\'a7\\'41}",
       QString::fromUtf16(u"\u4f60")},
      {"trail byte unescaped", "{\\rtf1\\ansi\\ansicpg932 \\'83\\\\}",
       QString::fromUtf16(u"\u30bd")},
      {"skipped destinations",
       "{\\rtf1{\\*\\generator x;}{\\info{\\title t}}a{\\pict\\pngblip 89504e}b{\\*\\unknown c}d}",
       "abd"},
      {"field shows its result", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}",
       "link"},
      {"bin data skipped", "{\\rtf1 a{\\pict\\bin3 }}}}b}", "ab"},
      {"unknown words ignored", "{\\rtf1\\foo12\\bar a\\baz-3 b}", "ab"},
      {"symbols", "{\\rtf1 a\\~b\\emdash c}", QString::fromUtf16(u"a\u00a0b\u2014c")},
      {"lowercase urtf header", "{urtf1 x}", "x"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(readRtf(row.rtf).text, row.text);
  }
}

TEST(RtfReader, ReadsCharacterFormats) {
  // Colour 0 is the empty first entry, so \cf1 is red and \highlight2 is blue. Sizes are in
  // half-points of ten twips: \fs20 gives 200 and \fs40 gives 400. The x after {\b g} checks that
  // a closing group brings the old format back.
  const RichFragment f = readRtf(
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset134 SimSun;}}"
      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
      "\\f0\\fs20 n\\b b\\b0\\i i\\i0\\ul u\\ulnone\\strike s\\strike0\\v h\\v0"
      "\\cf1 r\\cf0\\highlight2 k\\highlight0\\f1\\fs40 c{\\b g}x\\plain p}");
  EXPECT_EQ(f.text, "nbiushrkcgxp");
  EXPECT_EQ(textWhere(f, [](auto &c) { return c.style & kStyleBold; }), "bg");
  EXPECT_EQ(textWhere(f, [](auto &c) { return c.style & kStyleItalic; }), "i");
  EXPECT_EQ(textWhere(f, [](auto &c) { return c.style & kStyleUnderline; }), "u");
  EXPECT_EQ(textWhere(f, [](auto &c) { return c.style & kStyleStrikeOut; }), "s");
  EXPECT_EQ(textWhere(f, [](auto &c) { return c.hidden; }), "h");
  EXPECT_EQ(textWhere(f, [](auto &c) { return !c.autoColor && c.color == 0xff0000; }), "r");
  EXPECT_EQ(textWhere(f, [](auto &c) { return !c.autoBackColor && c.backColor == 0x0000ff; }), "k");
  EXPECT_EQ(textWhere(f, [](auto &c) { return c.face == "SimSun" && c.charset == 134; }), "cgx");
  EXPECT_EQ(textWhere(f, [](auto &c) { return c.sizeTwips == 400; }), "cgx");
  // The p stands in neither size list: \plain drops the 400 and doesn't return to the 200 set at
  // the start.
  EXPECT_EQ(textWhere(f, [](auto &c) { return c.sizeTwips == 200; }), "nbiushrk");
}

TEST(RtfReader, ReadsWhatAWindowsRichEditWrites) {
  const RichFragment f = readRtf(fixture("windows_note.rtf"));
  EXPECT_EQ(f.text, QString::fromUtf16(u"\u4f60\u597d Hello [01:02][<01:02.50-01:05.00>]\r"
                                       u"Title\rmarked \u65e5\u672c"));
  EXPECT_EQ(f.formatAt(0).face, QString::fromUtf16(u"\u5b8b\u4f53"));
  // Of a time link only the first [01:02 and the last bracket show. The rest is hidden, yet it
  // stays part of the fragment's text.
  EXPECT_EQ(textWhere(f, [](auto &c) { return c.hidden; }), "][<01:02.50-01:05.00>");
  EXPECT_EQ(textWhere(f, [](auto &c) { return !c.autoColor && c.color == 0x0000ff; }),
            "[01:02][<01:02.50-01:05.00>]");
  // Two breaks make three paragraphs. The count must hold before the list is indexed.
  ASSERT_EQ(f.paras.size(), 3);
  EXPECT_EQ(f.paras[0], RichParaFormat{});
  EXPECT_EQ(f.paras[1].alignment, RichAlignment::Center);
  EXPECT_TRUE(f.paras[2].bullet);
  EXPECT_EQ(textWhere(f, [](auto &c) { return c.style & kStyleBold; }), "Title");
  EXPECT_EQ(textWhere(f, [](auto &c) { return !c.autoBackColor && c.backColor == 0xff0000; }),
            "marked");
}

// The program's own time-link fragment: a colour table nested in a group and
// no font, so the text keeps the format it is inserted with.
TEST(RtfReader, FragmentStartsFromTheGivenFormat) {
  RichCharFormat tagFont;
  tagFont.face = "Courier New";
  tagFont.sizeTwips = 180;
  // The group with the colour table is already closed when \cf1 comes, and the colour must still
  // be found.
  const RichFragment f = readRtf(
      "{\\rtf1 {{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue255; }"
      "\\cf1 [01:02\\v ][<...>\\v0 ]\\cf0 }}",
      false, tagFont);
  EXPECT_EQ(f.text, "[01:02][<...>]");
  EXPECT_EQ(textWhere(f, [](auto &c) { return c.hidden; }), "][<...>");
  EXPECT_EQ(textWhere(f, [](auto &c) { return !c.autoColor && c.color == 0x0000ff; }),
            "[01:02][<...>]");
  EXPECT_EQ(textWhere(f, [](auto &c) { return c.face == "Courier New" && c.sizeTwips == 180; }),
            f.text);
}

TEST(RtfReader, DamagedInputReadsWhatItCan) {
  struct Row {
    const char *name;
    QByteArray rtf;
    QString text;
  };
  // These groups are opened and not closed. A reader that called itself once per group could run
  // out of stack here.
  QByteArray deep = "{\\rtf1 a";
  for (int i = 0; i < 100000; ++i) deep += "{\\b ";
  deep += "b";
  const Row rows[] = {
      {"truncated", "{\\rtf1 abc{\\b de", "abcde"},
      {"extra closing braces", "{\\rtf1 ab}}}c", "ab"},
      {"closing brace first", "{\\rtf1 a}}{\\rtf1 b}", "a"},
      {"truncated hex", "{\\rtf1 a\\'4", "a"},
      {"truncated control word", "{\\rtf1 a\\", "a"},
      {"huge parameter", "{\\rtf1 \\fs99999999999999999999 a\\u99999999999 b\\uc99999999 c}",
       QString::fromUtf16(u"a\uffffc")},
      {"bin longer than the data", "{\\rtf1 a\\bin999999999 xyz", "a"},
      {"negative bin", "{\\rtf1 a\\bin-5 b}", "ab"},
      {"colour index out of range", "{\\rtf1{\\colortbl;\\red1;}\\cf99 a\\highlight-4 b}", "ab"},
      {"font that was never defined", "{\\rtf1\\f7 a}", "a"},
      {"very deep nesting", deep, "ab"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(readRtf(row.rtf).text, row.text);
  }
}

TEST(RtfReader, RefusesWhatIsNotRtf) {
  // Shared by all rounds, so text left behind by one refused input would show in the next round
  // too.
  RichFragment f;
  for (const QByteArray &data :
       {QByteArray(), QByteArray("plain {\\rtf1 x}"), QByteArray("{\\rt")}) {
    SCOPED_TRACE(data.constData());
    EXPECT_FALSE(RtfReader::read(data, RichCharFormat{}, &f, true));
    EXPECT_TRUE(f.text.isEmpty());
  }
  // Case doesn't matter and no version number is needed, but the brace must be the very first
  // character.
  EXPECT_TRUE(RtfReader::hasRtfHeader(QStringLiteral("{\\RTF1")));
  EXPECT_TRUE(RtfReader::hasRtfHeader(QStringLiteral("{URTF")));
  EXPECT_FALSE(RtfReader::hasRtfHeader(QStringLiteral(" {\\rtf1")));
}

TEST(RtfReader, PlainTextKeepsHiddenTextAndBreaks) {
  // Both kinds of break become CR LF, and the \par at the end adds none. The raw line end in the
  // source isn't text.
  EXPECT_EQ(RtfReader::toPlainText("{\\rtf1 a\\v b\\v0\\par c\\line d\\par\r\n}"),
            QStringLiteral("ab\r\nc\r\nd"));
  EXPECT_TRUE(RtfReader::toPlainText("not rtf").isEmpty());
}

TEST(RtfRoundTrip, WriteReadWriteIsIdentical) {
  // The sources hold things easily lost between reading and writing: a surrogate pair (55357 and
  // 56832 are 0xD83D and 0xDE00), a font name in escaped Shift-JIS bytes, 0x5C as a trail byte,
  // empty paragraphs, alignment and a bullet.
  const QByteArray sources[] = {
      fixture("windows_note.rtf"),
      "{\\rtf1 {{\\colortbl ;\\red0\\green0\\blue255; }\\cf1 [01:02\\v ][<...>\\v0 ]\\cf0 }}",
      "{\\rtf1 a\\par\\par}",
      "{\\rtf1 \\u55357?\\u56832? {\\fonttbl{\\f0\\fcharset128 \\'82\\'6c\\'82\\'72 Gothic;}}}",
      "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0 "
      "\\'83\\'5c\\'95\\'5c}",
      "{\\rtf1 \\qr right\\par\\pard\\qj just \\tab x\\line y}",
      "{\\rtf1 a\\par{\\*\\pn\\pnlvlblt}b}",
  };
  for (const QByteArray &source : sources) {
    SCOPED_TRACE(source.constData());
    const RichFragment first = readRtf(source);
    const QByteArray written = RtfWriter::write(first, true, 1252);
    const RichFragment second = readRtf(written);
    EXPECT_EQ(second.text, first.text);
    // Checked before the loop, which stops at the first character that differs and gives its
    // index.
    ASSERT_EQ(second.charFormat.size(), first.charFormat.size());
    for (int i = 0; i < first.text.size(); ++i) {
      ASSERT_EQ(second.formatAt(i), first.formatAt(i)) << "at " << i;
    }
    EXPECT_EQ(second.paras, first.paras);
    // The first writing need not match the source, but writing the reread fragment must give the
    // same bytes again.
    EXPECT_EQ(RtfWriter::write(second, true, 1252), written);
  }
}

TEST(RtfWriter, WritesWhatOtherReadersExpect) {
  RichFragment f;
  RichCharFormat red;
  red.autoColor = false;
  red.color = 0xff0000;
  red.hidden = true;
  f.append(QString::fromUtf16(u"x{\u00e9}"), red);
  const QByteArray rtf = RtfWriter::write(f, false, 1252);
  EXPECT_TRUE(
      rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"));
  EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red255\\green0\\blue0;}"));
  EXPECT_TRUE(rtf.contains("\\v\\cf1 x\\{\\u233?\\}")) << rtf.constData();
}

}  // namespace
