#include "foundation/TUnicIniFile.h"
#include "shell/main_window/MainActionTable.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString LangPath(const char *file) {
  return QStringLiteral(SONVERA_RESOURCES_DIR) + QStringLiteral("/lang/") + QLatin1String(file);
}

// The study windows opened from the menus: a Chinese learner sees every one
// of their English texts in Chinese.
const char *const kStudyWindowSections[] = {
    "FmSrtBar",
    "FmSrtViewer",
    "FmSrtViewer_SearchDlg",
    "FmFoloRdUI",
    "FmFoloRd_center_setting",
    "FmFoloRd_center_Plan_Editor",
    "FmFoloRd_center_Plan_Act_editor",
    "FmFoloRd_ARec_UI",
    "FmDict_Wb",
    "FmDict_dics_set",
    "FmDict_FilterTb_set",
    "FmDict_profileArticle",
    "FmDict_wdTbCompare",
    "Fmtool_docCompare",
    "Fmtool_docCompare_SetSrc",
    "Fmtool_EmptyLrcTrimer",
    "FmLI_issue",
    "FmNote",
    "FmDlg_saveMp3_sentDB",
    "FmDlg_saveMp3_sentDB_1file_fast",
    "FmMp3SettingUI",
    "TFmtool_subt_Trans",
    "TFmtool_subt_Trans_Batch",
    "TFmtool_subt2script",
    "TFmtool_Lrcrtf2script",
    "TFmtool_note_Ver150_to_200_Batch",
    "TFmtool_ansi2Uni",
    "TFmtool_Bilang_split",
    "TFmtool_subt2Bilang",
};

// An English word of three or more lower-case letters left as it was.
const QRegularExpression &EnglishWord() {
  static const QRegularExpression word(QStringLiteral("[a-z]{3,}"));
  return word;
}

TEST(LanguageFilesTest, StudyWindowTextsAreTranslated) {
  TUnicIniFile english(LangPath("eng.lang"));
  const QRegularExpression &englishWord = EnglishWord();
  for (const char *file : {"chs.lang", "cht.lang"}) {
    TUnicIniFile chinese(LangPath(file));
    for (const char *name : kStudyWindowSections) {
      const QString section = QLatin1String(name);
      SCOPED_TRACE(QStringLiteral("%1 [%2]").arg(QLatin1String(file), section).toStdString());
      ASSERT_TRUE(english.SectionExists(section));
      ASSERT_TRUE(chinese.SectionExists(section));
      QStringList keys;
      english.ReadSection(section, keys);
      for (QString key : keys) {
        key = key.section(u'=', 0, 0);
        const QString text = english.ReadString(section, key, {});
        const QString translated = chinese.ReadString(section, key, QStringLiteral("\x01"));
        EXPECT_NE(translated, QStringLiteral("\x01")) << key.toStdString() << " is missing";
        if (text.contains(englishWord)) {
          EXPECT_NE(translated, text) << key.toStdString() << " is still English";
        }
      }
    }
  }
}

// Every captioned menu action of the main window has its caption in each
// language file, in Chinese in the Chinese ones.
TEST(LanguageFilesTest, MainWindowMenuActionsHaveTheirCaptions) {
  const QString section = QStringLiteral("FmSvPlayer_Main");
  TUnicIniFile english(LangPath("eng.lang"));
  TUnicIniFile simplified(LangPath("chs.lang"));
  TUnicIniFile traditional(LangPath("cht.lang"));
  const QString none = QStringLiteral("\x01");
  for (const TMainActionRow &row : MainActionRows()) {
    if (row.kind != TMainRowKind::Action || !*row.caption) continue;
    const QString key = QLatin1String(row.name) + QStringLiteral("_Caption");
    SCOPED_TRACE(key.toStdString());
    const QString text = english.ReadString(section, key, none);
    EXPECT_NE(text, none) << "missing in eng.lang";
    for (TUnicIniFile *chinese : {&simplified, &traditional}) {
      const QString translated = chinese->ReadString(section, key, none);
      EXPECT_NE(translated, none) << "missing in a Chinese file";
      if (text.contains(EnglishWord())) {
        EXPECT_NE(translated, text) << "still English";
      }
    }
  }
}

}  // namespace
