/*
 * Checks the HTML that dictionary lookups end up as, both whole pages from TStarDicLibS and single
 * fields passed to the markup helpers. The fixture writes tables and two small dictionaries into a
 * temporary folder. A page test looks its words up first and renders afterwards, because rendering
 * draws on the results the set keeps from the lookup. Many expectations are exact text, so even a
 * changed line break fails them.
 */
#include "DictionaryTestKit.h"
#include "dictionary/engine/ResultPageMarkup.h"
#include "dictionary/engine/TStarDicLibS.h"
#include "dictionary/engine/TirregularTb.h"
#include "foundation/ProgramPaths.h"
#include "foundation/UiLanguage.h"
#include "support/ScriptedMessageBox.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace DictionaryTestKit;
using StarDictWriter::Entry;

namespace {

// Builds an article of two fields for the type sequence "tm". The zero byte ends the phonetic; the
// last field needs no end mark, since the size of the article limits it.
QByteArray tm(const char *phonetic, const char *meaning) {
  return QByteArray(phonetic) + '\0' + meaning;
}

// Gives each test a fresh folder and a set with two dictionaries whose words overlap in "box"
// only, so that a page can show one word from both and others from just one.
class ResultPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = dir.path() + '/';
    QFile irregular(root + "irregular_Tb.txt");
    ASSERT_TRUE(irregular.open(QIODevice::WriteOnly));
    irregular.write("go -> went\r\n");
    irregular.close();
    TirregularTb::ReloadShared(irregular.fileName());
    // The set already exists when SetUp runs, so these level tables serve only what it reads
    // later.
    QDir(root).mkpath("dict/system");
    QFile table(root + "dict/system/wdFreqTb.txt");
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("apple\r\nbox\r\ngo\r\n");
    table.close();
    QFile values(root + "dict/system/wdFreqTb_ord.bin");
    ASSERT_TRUE(values.open(QIODevice::WriteOnly));
    // The values follow the order of the words in the text table, four little-endian bytes each:
    // apple 10000001, box 40000001, go 20000001. The word set page lists higher values first.
    for (qint32 v : {10000001, 40000001, 20000001}) {
      char b[4];
      qToLittleEndian(v, b);
      values.write(b, 4);
    }
    values.close();

    StarDictWriter::Options a;
    a.bookName = "Alpha <A> & Co";
    a.sameTypeSequence = "tm";
    // The articles carry angle brackets, an ampersand and a line feed, so that the page shows both
    // escaping and line breaks.
    QList<Entry> alpha = {{"apple", tm("\xcb\x88\xc3\xa6pl", "a fruit <n.> & more")},
                          {"box", tm("b\xc9\x92ks", "a container\nline two")},
                          {"go", tm("g\xc9\x99\xca\x8a", "to move")}};
    StarDictWriter::SortForSearch(alpha);
    StarDictWriter::Options b;
    b.bookName = "Beta";
    b.sameTypeSequence = "g";
    // These entries are written in search order already, so they are not sorted. The markup holds
    // a script, a link and an <i> that is left open.
    QList<Entry> beta = {{"box",
                          "<b>box</b> <script>x()</script><a href=\"http://e\">link</a> "
                          "<span foreground=\"red\">r</span>"},
                         {"zebra", "an animal & <i>stripes"}};
    set.Open({StarDictWriter::Write(dir.path(), "alpha", alpha, a),
              StarDictWriter::Write(dir.path(), "beta", beta, b)},
             true);
    ASSERT_EQ(set.DictCount(), 2);
  }

  QTemporaryDir dir;
  QString root;
  // Initialised from dir, which must therefore stay declared before it.
  TStarDicLibS set{dir.path() + '/'};
};

// The words stand in the order of the head line, not of the dictionary: box, go, apple. "zebra" is
// missing because Alpha has no such entry.
const char *kAlphaBody =
    "<span class=\"DicName\" >Alpha &lt;A&gt; &amp; Co</span><br>\r\n<br>\r\n"
    "<span class=\"MainWord\" >box</span><br>\r\n<span class=\"phonetic\" >b\xc9\x92ks</span>"
    "<br>\r\n<span class=\"Meaning\" >a container<br>\r\nline two</span>"
    "<br>\r\n<br>\r\n<span class=\"MainWord\" >go</span><br>\r\n"
    "<span class=\"phonetic\" >g\xc9\x99\xca\x8a</span><br>\r\n<span class=\"Meaning\" >to "
    "move</span>"
    "<br>\r\n<br>\r\n<span class=\"MainWord\" >apple</span><br>\r\n"
    "<span class=\"phonetic\" >\xcb\x88\xc3\xa6pl</span><br>\r\n"
    "<span class=\"Meaning\" >a fruit &lt;n.&gt; &amp; more</span>";

// The leading breaks part Beta from the dictionary before it. The script is gone with its content,
// the link has left its text, and the open <i> is closed before the span ends.
const char *kBetaBody =
    "<br>\r\n<br>\r\n<br>\r\n<span class=\"DicName\" >Beta</span><br>\r\n"
    "<span class=\"MainWord\" >zebra</span><br>\r\n"
    "<span class=\"Meaning\" >an animal &amp; <i>stripes</i></span>"
    "<br>\r\n<br>\r\n<span class=\"MainWord\" >box</span><br>\r\n"
    "<span class=\"Meaning\" ><b>box</b> link <font color=\"red\">r</font></span>";

// A null level gives the head word alone, as on pages that show no levels.
QString headWord(const char *word, const char *level) {
  QString s = QStringLiteral("<font class=\"Line1Wd\" >%1</font>").arg(QString::fromUtf8(word));
  if (level)
    s += QStringLiteral("<font class=\"Line1WdExpn\" > (%1)</font>").arg(QString::fromUtf8(level));
  return s;
}

TEST_F(ResultPageTest, WordSetPageHardestFirst) {
  set.LookupWordSet1({"boxes", "apple", "went", "zebra", "xyz"},
                     set.JudgeText({"boxes apple went zebra xyz"}));
  set.SetShowLevel(true);
  QString page;
  // The text decides what is shown: "xyz" was looked up but is not in it, "nothere" is in it but
  // was not looked up, and the second "went" adds nothing. "Boxes" keeps the spelling of this text
  // although "boxes" was looked up.
  ASSERT_TRUE(set.RenderWordSet1Html("went apple Boxes zebra nothere went", page));
  const QString sep = "   " + ResultPageMarkup::Indent(4);
  // Hardest first: zebra is in no level table, then box with 40000001, go with 20000001 and apple
  // with 10000001. Inflected words take the level of their base form.
  const QString head = headWord("zebra", "unknown") + sep + headWord("Boxes", "Common") + sep +
                       headWord("went", "Most common") + sep + headWord("apple", "Most common");
  EXPECT_EQ(page, "<span class=\"Line1Span\" >" + head + "</span><br>\r\n<br>\r\n" +
                      QString::fromUtf8(kAlphaBody) + QString::fromUtf8(kBetaBody));

  set.SetShowLevel(false);
  ASSERT_TRUE(set.RenderWordSet1Html("apple", page));
  EXPECT_TRUE(
      page.startsWith("<span class=\"Line1Span\" >" + headWord("apple", nullptr) + "</span>"));
  EXPECT_FALSE(page.contains("Beta"));  // a dictionary without hits has no name
  // A word that was looked up without success still gets its head line, but no dictionary part.
  ASSERT_TRUE(set.RenderWordSet1Html("xyz", page));
  EXPECT_EQ(page,
            "<span class=\"Line1Span\" >" + headWord("xyz", nullptr) + "</span><br>\r\n<br>\r\n");
  // Without words the head span is left out too, and rendering still succeeds.
  ASSERT_TRUE(set.RenderWordSet1Html("", page));
  EXPECT_EQ(page, "<br>\r\n<br>\r\n");
  ASSERT_TRUE(set.RenderWordSet2Html({"apple"}, page));  // set 2 holds nothing yet
  EXPECT_EQ(page, "<br>\r\n<br>\r\n");
}

// With the level data the program folder ships, a looked-up word's head line
// names its level.
TEST_F(ResultPageTest, ShippedLevelsNameALookedUpWordsLevel) {
  // Rooted in the program folder for its level data, while the dictionary itself is written to the
  // temporary folder.
  TStarDicLibS shipped{QStringLiteral(SONVERA_PROGRAM_DIR "/")};
  StarDictWriter::Options options;
  options.bookName = "Gamma";
  options.sameTypeSequence = "m";
  shipped.Open({StarDictWriter::Write(dir.path(), "gamma", {{"apple", "a fruit"}}, options)}, true);
  shipped.SetShowLevel(true);
  shipped.LookupWordSet1({"apple"}, shipped.JudgeText({"apple"}));
  QString page;
  ASSERT_TRUE(shipped.RenderWordSet1Html("apple", page));
  EXPECT_TRUE(page.contains("<font class=\"Line1WdExpn\" > (")) << page.toStdString();
  // The check above would also accept "(unknown)", the name a word gets when no level is found for
  // it.
  EXPECT_FALSE(page.contains("(unknown)")) << page.toStdString();
}

// The interface language as the main window registers it.
class PageLanguage : public IUiLanguage {
 public:
  // m_id is declared before m_previous and so is set before this object is registered.
  explicit PageLanguage(int id) : m_id(id), m_previous(SetUiLanguage(this)) {}
  // Puts the earlier language back, so objects of this class must end in the reverse order of
  // their creation.
  ~PageLanguage() override { SetUiLanguage(m_previous); }
  int UiLangId() override { return m_id; }
  void ApplyLangToForm(QWidget *) override {}

 private:
  int m_id;
  IUiLanguage *m_previous;
};

// The head line names the levels in the interface language of the moment,
// also after the language was changed.
TEST_F(ResultPageTest, LevelNamesFollowTheInterfaceLanguage) {
  const QString savedProgramDir = ProgramDir;
  ProgramDir = QStringLiteral(SONVERA_PROGRAM_DIR "/");
  TStarDicLibS shipped{ProgramDir};
  shipped.SetShowLevel(true);
  // The lookup happens once, before any language is set. The loop only renders, so the level names
  // must be chosen at that point and not kept from the lookup. "zzzq" is there to get the level
  // "unknown".
  shipped.LookupWordSet1({"apple", "zzzq"}, shipped.JudgeText({"apple zzzq"}));
  struct Row {
    int language;
    const char *unknown;
  } rows[] = {{kUiLangEng, " (unknown)"}, {kUiLangChs, " (未知)"}, {kUiLangEng, " (unknown)"}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.language);
    const PageLanguage ui(row.language);
    QString page;
    ASSERT_TRUE(shipped.RenderWordSet1Html("apple zzzq", page));
    EXPECT_TRUE(page.contains(QString::fromUtf8(row.unknown))) << page.toStdString();
  }
  ProgramDir = savedProgramDir;
}

TEST_F(ResultPageTest, OneWordPage) {
  set.SetShowLevel(true);
  // The word is found through "box", yet the head line repeats "Boxes" as asked, and without a
  // level although levels are switched on.
  set.LookupWord("Boxes");
  QString page;
  ASSERT_TRUE(set.RenderWordHtml("Boxes", page));
  EXPECT_TRUE(page.startsWith("<span class=\"Line1Span\" >" + headWord("Boxes", nullptr) +
                              "</span><br>\r\n<br>\r\n<span class=\"DicName\" >Alpha"));
  EXPECT_TRUE(page.endsWith(
      "<span class=\"Meaning\" ><b>box</b> link <font color=\"red\">r</font></span>"));
}

TEST_F(ResultPageTest, DamagedArticleAbandonsThePage) {
  // Has to exist before the rendering below, whose message it records.
  ScriptedMessageBox box;
  StarDictWriter::Options sized;
  // With this type the two-byte article "ab" cannot be read as a field, which makes rendering
  // fail.
  sized.sameTypeSequence = "M";
  TStarDicLibS broken(root);
  broken.Open({StarDictWriter::Write(dir.path(), "broken", {{"word", "ab"}}, sized)}, true);
  broken.LookupWord("word");
  QString page = "old";
  EXPECT_FALSE(broken.RenderWordHtml("word", page));
  // A failed rendering leaves the caller's page as it was.
  EXPECT_EQ(page, "old");
  ASSERT_EQ(box.shown().size(), 1);
  EXPECT_EQ(box.shown()[0].text, "err");
}

TEST(ResultPageMarkup, FieldsAreEscapedOrWhitelisted) {
  // The type letter picks the treatment. Text types are escaped whole; 'h', 'g' and 'x' keep known
  // formatting, drop other tags and close what is open. In "<b><i>x</b>y</i>" the </b> closes the
  // <i> first, and the late </i> is dropped. The phonetic literal is split before "d" because a
  // hex escape would take that letter as a further digit.
  struct Row {
    const char *name;
    char type;
    const char *field;
    const char *html;
  } rows[] = {
      {"plain text", 'm', "a <b> & \"c\"", "a &lt;b&gt; &amp; &quot;c&quot;"},
      {"other types are text", 'y', "<i>x</i>", "&lt;i&gt;x&lt;/i&gt;"},
      {"html keeps formatting only", 'h',
       "<b onclick=\"x\">bold</b><img src=\"http://x/y.png\"><a href=\"http://e\">link</a>"
       "<script>alert(1)</script><style>p{}</style><font color=\"#ff0000\" face=\"x\">red</font>"
       "<font color=\"url(x)\">c</font> &nbsp; &copy; & <!-- note --><p>para",
       "<b>bold</b>link<font color=\"#ff0000\">red</font>c &nbsp; &copy; &amp; <p>para</p>"},
      {"html type in capitals", 'H', "<u>u</u><br/>", "<u>u</u><br>"},
      {"html closes what an end tag leaves open", 'h', "<b><i>x</b>y</i>", "<b><i>x</i></b>y"},
      {"stray angle brackets", 'h', "a < b > c <3", "a &lt; b &gt; c &lt;3"},
      {"pango spans", 'g',
       "<span foreground=\"#00f\" weight=\"bold\">x</span><span size=\"large\">y</span></i>z"
       "<big>w",
       "<font color=\"#00f\"><b>x</b></font>yz<big>w</big>"},
      {"pango colour that is no colour", 'g', "<span color='red\" onload=\"x'>t</span>", "t"},
      {"unknown tag with a quoted '>'", 'g', "x <odd attr='>'>y</odd>", "x y"},
      {"xdxf", 'x',
       "<k>word</k> <tr>w\xc9\x9c\xcb\x90"
       "d</tr> <c c=\"blue\">b</c> <kref>see</kref> <ex>e.g.</ex>",
       "<b>word</b> [w\xc9\x9c\xcb\x90"
       "d] <font color=\"blue\">b</font> <u>see</u> <i>e.g.</i>"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ResultPageMarkup::FieldToHtml(QChar(row.type), QString::fromUtf8(row.field)),
              QString::fromUtf8(row.html));
  }
}

// Line feeds become breaks only if the first one is neither the first character nor preceded by a
// carriage return. In "a\n\r\nb" it follows "a", so both line ends are replaced, and the carriage
// return of the second is not doubled.
TEST(ResultPageMarkup, MeaningLineBreaks) {
  struct Row {
    const char *text, *html;
  } rows[] = {
      {"a\nb", "a<br>\r\nb"},     {"a\n\r\nb", "a<br>\r\n<br>\r\nb"},
      {"a\r\nb\nc", "a\r\nb\nc"},  // the first line feed decides
      {"\nab\ncd", "\nab\ncd"},    // nor may it be the first character
      {"plain", "plain"},
  };
  for (const Row &row : rows)
    EXPECT_EQ(ResultPageMarkup::MeaningText(row.text), QString::fromUtf8(row.html)) << row.text;
}

TEST(RenderKingXml, ParagraphsFromTheTree) {
  TStarDicLibS set;
  // CDATA lets a bare "&" and "<sub>" pass the XML parser, so the renderer has to escape them for
  // the page.
  const QString article = QString::fromUtf8(
      "<单词项><单词原型><![CDATA[abandon]]></单词原型>"
      "<音节分段><![CDATA[a·ban·don]]></音节分段>"
      "<单词音标><AHD音标><![CDATA[ə-băn'dən]]></AHD音标></单词音标>"
      "<基本词义><单词词性><![CDATA[v.]]></单词词性>"
      "<解释项><![CDATA[to give up & leave]]></解释项>"
      "<子解释项><![CDATA[<sub>]]></子解释项>"
      "<解释项>desert</解释项></基本词义>"
      "<语源><![CDATA[Old French]]></语源></单词项>");
  const QString i5 = ResultPageMarkup::Indent(5), i1 = ResultPageMarkup::Indent(1);
  auto p = [](const char *cls, const QString &text) {
    return QStringLiteral("<p class=\"%1\" >%2</p>\r\n").arg(QLatin1String(cls), text);
  };
  // The head word "abandon" gets no paragraph of its own. The explanation and its sub-item share
  // one count, which gives (1) and (2).
  const QString expected =
      "<br>\r\n" + p("kingWordSyllable", i5 + QString::fromUtf8("a·ban·don")) +
      p("KingPhonAHD", i5 + QString::fromUtf8("ə-băn'dən")) + p("KingWdFeature", i5 + "v.") +
      p("KingExpnItem", "(1)" + i1 + "to give up &amp; leave") +
      p("KingExpnItemSub", "(2)" + i1 + "&lt;sub&gt;") +
      // A text-only element takes the number of the element around it.
      p("KingOthers", i5 + "desert") + p("KingLangOri_title", i5 + QString::fromUtf8("语源")) +
      p("KingLangOri_title", i5 + "Old French");
  EXPECT_EQ(set.RenderKingXml(article), expected);

  // The syllable text "RUN" differs from the word "run" in case only, so its paragraph is left out
  // and just the example remains.
  const QString sameSyllable = QString::fromUtf8(
      "<单词项><单词原型><![CDATA[run]]></单词原型><音节分段><![CDATA[RUN]]>"
      "</音节分段><例句><![CDATA[I run.]]></例句></单词项>");
  EXPECT_EQ(set.RenderKingXml(sameSyllable), p("KingExample", i5 + "I run."));
  // The end tags do not match, so the article is not well-formed and yields nothing, not even the
  // part before the error.
  EXPECT_EQ(set.RenderKingXml(QString::fromUtf8("<单词项><解释项>x</单词项>")), "");
  EXPECT_EQ(set.RenderKingXml(""), "");
}

}  // namespace
