/*
 * Checks the path of interface texts from language files to the screen: expanding marks, looking
 * up keys, choosing code pages and fetching a text at run time. The table tests write their own
 * small files and then try the shipped ones. The run-time test needs two pieces of shared state
 * set first, the program folder and the current language object, and puts both back.
 */
#include "foundation/LangTexts.h"

#include "foundation/FileUtils.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TQzLangOpinfo.h"
#include "foundation/UiLanguage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(LangTextsTest, MarksExpandAndEncode) {
  // The two lists pair up by position, and the names are given in mixed case because references
  // are matched without regard to it.
  const TLangRefTable refs = BuildLangRefTable({"[-actPlay-]", "[-ACTSTOP-]"}, {"F5", "Esc"});
  struct Row {
    const char *name;
    const char *text;
    const char *expanded;
  } rows[] = {
      {"paragraph", "a<-para->b", "a\r\nb"},
      {"own reference", "Play [-@-]", "Play F5"},
      {"references without case", "[-actstop-]/[-actPlay-]", "Esc/F5"},
      {"unknown reference", "[-actNone-] [-actPlay-]", "[-actNone-] F5"},
      {"unclosed mark", "[-actPlay", "[-actPlay"},
      {"empty", "", ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ExpandLangText(row.text, "actPlay", refs), row.expanded);
  }
  // The own-reference mark first becomes a reference to the given name. With an empty table that
  // reference stays in the text unresolved.
  EXPECT_EQ(ExpandLangText("[-@-]", "btnGo", {}), "[-btnGo-]");
  // A CR and LF together count as one break, so they give one mark, the same as a lone CR or LF.
  EXPECT_EQ(EncodeLangText("a\r\nb\rc\nd"), "a<-para->b<-para->c<-para->d");
}

TEST(LangTextsTest, SectionLookupAndCharsets) {
  // The first of two equal keys wins, and only the first equals sign splits a line, so the value
  // is x=y. Keys are stored case-folded, which means a caller must fold the name it looks up.
  const auto lookup = LangSectionLookup({"Form_Caption=x=y", "form_caption=second", "noequals"});
  EXPECT_EQ(lookup.value(QString("FORM_CAPTION").toCaseFolded()), "x=y");
  EXPECT_EQ(CodePageOfCharset(136), 950);
  EXPECT_EQ(CodePageOfCharset(134), 936);
  EXPECT_EQ(WideToAnsiForLang(QString::fromUtf8("中"), 136), QByteArray("\xA4\xA4"));
  // An empty entry has to be skipped, since as a part of a name it would match everything.
  EXPECT_TRUE(LangNameListMatches({"", "Skip"}, "lbSKIPme"));
  EXPECT_FALSE(LangNameListMatches({""}, "lb"));
}

class LangOpinfoTest : public ::testing::Test {
 protected:
  QString p(const QString &name) const { return dir.path() + '/' + name; }
  QTemporaryDir dir;
};

TEST_F(LangOpinfoTest, TablesGiveCodePages) {
  ASSERT_TRUE(QDir().mkpath(p("system")));
  // Only complete lines with a usable number count: the line for 0411 lacks its third field, and
  // those for 0412 hold 0 and x, so both ids give 0, like an id that is not listed.
  ASSERT_TRUE(SaveWideTextLines(
      p("system/Lcid_codepage.txt"),
      {"", "$0404,950,zh_TW", "$0411,932", "$0412,0,ko", "$0412,x,ko", "$0c04,950,zh_HK"}));
  ASSERT_TRUE(SaveWideTextLines(p("system/codepages_Info.txt"),
                                {"950 Big5", "bad line", "936 GBK", "1252 Western"}));
  TQzLangOpinfo info(p(""));
  struct Row {
    quint32 lcid;
    int codePage;
  } rows[] = {{0x404, 950}, {0x411, 0}, {0x412, 0}, {0xc04, 950}, {0x409, 0}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.lcid);
    EXPECT_EQ(info.CodePageOfLcid(row.lcid), row.codePage);
  }
  ASSERT_TRUE(info.BuildCodePageList({950, 1252, 65001}));
  ASSERT_EQ(info.CodePageList.size(), 3);
  EXPECT_EQ(info.CodePageList[0].text, "950 Big5");
  EXPECT_EQ(info.CodePageList[1].text, "1252 Western");
  // No table line describes 65001, so the entry stays in the list with its bare number as text.
  EXPECT_EQ(info.CodePageList[2].text, "65001");
  EXPECT_EQ(info.CodePageList[2].codePage, 65001);

  TQzLangOpinfo missing(p("nowhere/"));
  bool ok = true;
  EXPECT_EQ(missing.CodePageOfLcid(0x404, &ok), 0);
  // An unknown id also gives 0, so the flag is what tells that the table could not be read.
  EXPECT_FALSE(ok);
  EXPECT_FALSE(missing.BuildCodePageList({950}));
}

TEST_F(LangOpinfoTest, ShippedTablesAndLcids) {
  TQzLangOpinfo shipped(QString(SONVERA_PROGRAM_DIR) + "/");
  EXPECT_EQ(shipped.CodePageOfLcid(0x404), 950);
  EXPECT_EQ(shipped.CodePageOfLcid(0x804), 936);
  EXPECT_EQ(shipped.CodePageOfLcid(0x411), 932);
  ASSERT_TRUE(shipped.BuildCodePageList({950}));
  EXPECT_TRUE(shipped.CodePageList[0].text.startsWith("950 "));

  EXPECT_TRUE(TQzLangOpinfo::IsEnglishLcid(1033));
  EXPECT_TRUE(TQzLangOpinfo::IsEnglishLcid(0x809));
  EXPECT_FALSE(TQzLangOpinfo::IsEnglishLcid(2052));
  EXPECT_EQ(TQzLangOpinfo::LcidOfLocale("en_US"), 0x409u);
  EXPECT_EQ(TQzLangOpinfo::LcidOfLocale("zh_TW"), 0x404u);
}

// Makes itself the current language for its lifetime and then puts the previous one back. Objects
// of this class must therefore end in the reverse order of their creation, which the blocks in the
// test below ensure.
class FixedLanguage : public IUiLanguage {
 public:
  explicit FixedLanguage(int id) : m_id(id), m_previous(SetUiLanguage(this)) {}
  ~FixedLanguage() override { SetUiLanguage(m_previous); }
  int UiLangId() override { return m_id; }
  void ApplyLangToForm(QWidget *) override {}

 private:
  int m_id;
  IUiLanguage *m_previous;
};

// A run-time text comes from the chosen language's file, keeps the blanks
// around the base text, and is the base where the file or the key is missing.
TEST(LangTextsTest, RunTimeTextsFromTheChosenLanguageFile) {
  QTemporaryDir dir;
  // The program folder is shared by the whole process, so it is kept here and set back at the end.
  const QString savedDir = ProgramDir;
  ProgramDir = dir.path() + '/';
  QDir(dir.path()).mkpath("lang");
  QFile file(dir.filePath("lang/chs.lang"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  const QString text = QString::fromUtf8("[Fm]\r\nsecs= \xe7\xa7\x92 \r\ntwo=a<-para->b\r\n");
  // The mark FF FE announces little-endian units. The text follows as raw memory, two bytes a
  // unit, which fits the mark on a little-endian machine.
  file.write("\xff\xfe");
  file.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
  file.close();
  {
    FixedLanguage chinese(kUiLangChs);
    EXPECT_EQ(UiText("Fm", "secs", " secs "), QString::fromUtf8(" \xe7\xa7\x92 "));
    // The same key as above, whose value has blanks in the file, comes back without them because
    // this base text has none.
    EXPECT_EQ(UiText("Fm", "secs", "secs"), QString::fromUtf8("\xe7\xa7\x92"));
    EXPECT_EQ(UiText("Fm", "two", "x"), "a\r\nb");
    EXPECT_EQ(UiText("Fm", "none", " base "), " base ");
  }
  {
    FixedLanguage english(kUiLangEng);  // no eng.lang here
    EXPECT_EQ(UiText("Fm", "secs", " secs "), " secs ");
  }
  ProgramDir = savedDir;
}

}  // namespace
