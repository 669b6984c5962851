// The dictionary as a new learner first meets it, in English and Simplified
// Chinese: a clean settings folder, Debian's StarDict dictionaries installed
// (stardict-czech, stardict-xmlittre) and the program's shipped tables. The
// first sentence shows articles with no setup, the manager lists the
// dictionaries ticked, and the words profile leaves out the most common words
// and names levels in the interface language. Set SONVERA_SCREENSHOT_DIR to
// keep the pictures for a look.
#include "FakeDictionaryHost.h"
#include "PanesTestKit.h"
#include "dictionary/panes/DictListScan.h"
#include "dictionary/panes/TDictBrowser.h"
#include "dictionary/panes/TFmDict_Wb.h"
#include "dictionary/panes/TFmDict_dics_set.h"
#include "dictionary/panes/TFmDict_profileArticle.h"
#include "dictionary/panes/TFmDict_srtCenter.h"
#include "support/ScopedUiLanguage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

const char *const kShipped[] = {
    "lang",
    "dict/html_style",
    "dict/system/wdFreqTb.txt",
    "dict/system/wdFreqTb_ord.bin",
    "dict filter/common",
    "dict filter/system/forbidden.WdTb",
};

void keep(QWidget &form, const QString &name) {
  form.show();
  QApplication::processEvents();
  const QString dir = qEnvironmentVariable("SONVERA_SCREENSHOT_DIR");
  if (!dir.isEmpty()) form.grab().save(QDir(dir).filePath(name + ".png"));
}

class DictionaryScreens : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!QFileInfo::exists("/usr/share/stardict/dic/XMLittre.ifo") ||
        !QFileInfo::exists("/usr/share/stardict/dic/czech-cizi.ifo"))
      GTEST_SKIP() << "stardict-czech and stardict-xmlittre are not installed";
    // The program folder's own tables, but a dictionary choice of its own.
    for (const char *shipped : kShipped)
      ASSERT_TRUE(
          QFile::link(QStringLiteral(SONVERA_PROGRAM_DIR "/") + shipped, kit.Root() + shipped))
          << shipped;
    SystemStarDictFolder = QStringLiteral("/usr/share/stardict/dic/");
    host.subtitle = kit.Write("lecon.srt",
                              "1\r\n00:00:01,000 --> 00:00:04,000\r\n"
                              "Où est le café ? Le dissident dort sur un traversin près du "
                              "bankomat.\r\n");
    DictPreloadedSubtitle.clear();
  }
  QString language() const { return QStringList{"eng", "chs"}[GetParam()]; }

  ScopedUiLanguage ui{GetParam()};
  ProgramFolderKit kit;
  FakeDictionaryHost host;
};

TEST_P(DictionaryScreens, ArticlesWithNoSetupAndTheWordsProfile) {
  TFmDict_srtCenter centre(&host);
  centre.InitDictionaries();
  centre.ShowDictPane();
  centre.LookupSentence("Où est le café ? Le dissident dort sur un traversin près du bankomat.");
  TFmDict_Wb *pane = centre.Pane();
  const QString page = pane->Browser()->toPlainText();
  EXPECT_TRUE(page.contains("XMLittre")) << page.left(300).toStdString();
  EXPECT_TRUE(page.contains(QString::fromUtf8("Slovník cizích slov")));
  EXPECT_TRUE(page.contains("traversin", Qt::CaseInsensitive));
  // The French words are whole, find their articles, and have no English level.
  const QString unknown = QString::fromUtf8(GetParam() == kUiLangEng ? "unknown" : "未知");
  const QString head = page.section('\n', 0, 0);
  for (const char *word : {"café", "Où", "près", "dissident"})
    EXPECT_TRUE(head.contains(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(word), unknown)))
        << head.toStdString();
  EXPECT_TRUE(page.contains(QString::fromUtf8("CAFÉ")));
  EXPECT_TRUE(page.contains(QString::fromUtf8("OÙ")));
  // A new English setup has an empty word box; the Chinese ones a sample word.
  EXPECT_EQ(pane->dicEd->text(), GetParam() == kUiLangEng ? "" : "因");
  pane->resize(760, 560);
  keep(*pane, "dictionary-pane-" + language());

  TFmDict_dics_set manager{QString()};
  ASSERT_EQ(manager.Rows().RowCount(), 2);
  EXPECT_EQ(CheckedDictFiles(manager.Rows()).size(), 2);
  keep(manager, "dictionary-manager-" + language());

  centre.ShowArticleProfile();
  TFmDict_profileArticle *profile = centre.Profile();
  ASSERT_TRUE(profile);
  profile->rdoStandard_other->click();
  profile->rhSrc->setPlainText(
      "The cats are at the door; a perspicacious learner studies the ubiquitous abacus.");
  profile->btnshowwdList->click();
  const QStringList lines = profile->rhOut->toPlainText().split('\n');
  const char *uncommon[] = {"Uncommon", "不常用"};
  EXPECT_TRUE(lines.contains(
      QStringLiteral("perspicacious (%1)").arg(QString::fromUtf8(uncommon[GetParam()]))))
      << lines.join(" | ").toStdString();
  for (const QString &line : lines)
    for (const char *easy : {"the ", "are ", "at ", "cat "})
      EXPECT_FALSE(line.startsWith(easy, Qt::CaseInsensitive)) << line.toStdString();
  keep(*profile, "words-profile-" + language());
}

INSTANTIATE_TEST_SUITE_P(Languages, DictionaryScreens, ::testing::Values(kUiLangEng, kUiLangChs),
                         [](const ::testing::TestParamInfo<int> &info) {
                           return std::string(info.param == kUiLangEng ? "English" : "Chinese");
                         });

}  // namespace
