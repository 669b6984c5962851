// Every code page the code-page list offers decodes common characters as glibc's iconv does.
// The CJK code pages are checked on ordinary text only: ICU's Windows tables and glibc differ on
// vendor extensions, the yen sign and backslash, and the wave dash.
#include "platform/win/CodePages.h"

#include <QFile>
#include <QMap>

#include <iconv.h>

#include <gtest/gtest.h>

namespace {

QList<int> listedCodePages() {
  QFile file(SONVERA_PROGRAM_DIR "/system/codepages_Info.txt");
  QList<int> pages;
  if (!file.open(QIODevice::ReadOnly)) return pages;
  for (const QByteArray &line : file.readAll().split('\n')) {
    bool ok = false;
    const int page = line.trimmed().split(' ').value(0).toInt(&ok);
    if (ok) pages << page;
  }
  return pages;
}

// glibc's name of a Windows code page number, or empty when glibc has none.
QByteArray glibcName(int page) {
  static const QMap<int, QByteArray> named = {
      {10000, "MACINTOSH"},   {10007, "MAC-CYRILLIC"}, {20127, "ASCII"},
      {20866, "KOI8-R"},      {21866, "KOI8-U"},       {28592, "ISO-8859-2"},
      {28593, "ISO-8859-3"},  {28594, "ISO-8859-4"},   {28595, "ISO-8859-5"},
      {28596, "ISO-8859-6"},  {28597, "ISO-8859-7"},   {28598, "ISO-8859-8"},
      {28599, "ISO-8859-9"},  {28600, "ISO-8859-10"},  {28603, "ISO-8859-13"},
      {28605, "ISO-8859-15"}, {51932, "EUC-JP"},       {51949, "EUC-KR"},
      {54936, "GB18030"}};
  if (named.contains(page)) return named[page];
  for (const QByteArray &name :
       {QByteArray("CP") + QByteArray::number(page),
        QByteArray("IBM") + QByteArray::number(page).rightJustified(3, '0')}) {
    iconv_t cd = iconv_open("UTF-8", name.constData());
    if (cd == iconv_t(-1)) continue;
    iconv_close(cd);
    return name;
  }
  return {};
}

// `bytes` through glibc, or a null array when glibc refuses them.
QByteArray glibcConvert(const char *to, const char *from, QByteArray bytes) {
  iconv_t cd = iconv_open(to, from);
  if (cd == iconv_t(-1)) return {};
  QByteArray out(bytes.size() * 4 + 16, '\0');
  char *in = bytes.data(), *outp = out.data();
  size_t inLeft = bytes.size(), outLeft = out.size();
  size_t done = iconv(cd, &in, &inLeft, &outp, &outLeft);
  // Hebrew and Vietnamese hold a letter back for combining marks until flushed.
  if (done != size_t(-1)) done = iconv(cd, nullptr, nullptr, &outp, &outLeft);
  iconv_close(cd);
  if (done == size_t(-1) || inLeft != 0) return {};
  out.truncate(out.size() - qsizetype(outLeft));
  return out.isEmpty() ? QByteArray("") : out;
}

bool isControl(const QString &text) {
  return text.size() == 1 &&
         (text[0].unicode() < 0x20 || (text[0].unicode() >= 0x7F && text[0].unicode() < 0xA0));
}

// Single bytes whose characters the two sets of tables give differently (Windows and IBM table
// versions): micro sign or Greek mu, tonos forms, Arabic percent and presentation forms, the lira
// sign, the Apple logo, increment or Delta, euro or currency sign.
const QList<QPair<int, int>> kTableVariants = {
    {437, 0xE6},  {860, 0xE6},   {861, 0xE6},   {862, 0xE6},  {863, 0xE6},  {865, 0xE6},
    {852, 0xAA},  {864, 0x25},   {864, 0xD7},   {864, 0xD8},  {864, 0xF1},  {869, 0x88},
    {869, 0xEF},  {870, 0xB0},   {875, 0x74},   {875, 0xDD},  {1026, 0x9A}, {1026, 0x9D},
    {1026, 0xBC}, {10000, 0xC6}, {10000, 0xF0}, {10007, 0xFF}};

const QMap<int, QString> kCommonText = {
    {932, QString::fromUtf8("日本語の文章です。カタカナ、ひらがな、漢字を学ぶ。")},
    {51932, QString::fromUtf8("日本語の文章です。カタカナ、ひらがな、漢字を学ぶ。")},
    {936, QString::fromUtf8("简体中文的句子，学习语言很有意思。")},
    {54936, QString::fromUtf8("简体中文的句子，学习语言很有意思。")},
    {949, QString::fromUtf8("한국어 문장입니다. 언어를 배웁니다.")},
    {51949, QString::fromUtf8("한국어 문장입니다. 언어를 배웁니다.")},
    {950, QString::fromUtf8("繁體中文的句子，學習語言很有意思。")},
};

TEST(CodePagePeer, ListedCodePagesDecodeLikeIconv) {
  const QList<int> pages = listedCodePages();
  ASSERT_GT(pages.size(), 60);
  int checked = 0;
  for (const int page : pages) {
    const QByteArray name = glibcName(page);
    if (page == 65000 || page == 65001 || name.isEmpty() || !CodePages::isSupported(page)) continue;
    ++checked;
    if (kCommonText.contains(page)) {
      const QByteArray bytes = glibcConvert(name.constData(), "UTF-8", kCommonText[page].toUtf8());
      ASSERT_FALSE(bytes.isNull()) << page;
      EXPECT_EQ(CodePages::toUnicode(bytes, page), kCommonText[page]) << page;
      EXPECT_EQ(CodePages::fromUnicode(kCommonText[page], page), bytes) << page;
      continue;
    }
    for (int b = 0x20; b <= 0xFF; ++b) {
      const QByteArray byte(1, char(b));
      const QByteArray theirs = glibcConvert("UTF-8", name.constData(), byte);
      if (theirs.isNull() || isControl(QString::fromUtf8(theirs)) ||
          kTableVariants.contains({page, b}))
        continue;
      EXPECT_EQ(CodePages::toUnicode(byte, page), QString::fromUtf8(theirs))
          << "code page " << page << " byte " << b;
    }
  }
  EXPECT_GT(checked, 50);
}

}  // namespace
