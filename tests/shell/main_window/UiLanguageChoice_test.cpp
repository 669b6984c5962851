/*
 * Table tests for picking the interface language. ChooseUILanguageCode turns locale facts, the
 * presence of the English file and stored check marks into a short code. SelectUiLanguage turns
 * such a code into an id, a charset and the path of a language file.
 */
#include "shell/main_window/UiLanguageChoice.h"

#include <gtest/gtest.h>

TEST(UiLanguageChoice, LocaleFilesAndStoredChoiceDecideTheLanguage) {
  const TUiLocaleFacts german{1031, 1031, false, false};
  const TUiLocaleFacts taiwan{1028, 1028, false, false};
  const TUiLocaleFacts china{2052, 2052, false, false};
  const TUiLocaleFacts britishOnEnglish{2057, 2057, true, true};
  const std::array<bool, 3> none{};
  struct Row {
    const char *what;
    // Matters for the German rows without a stored choice: true gives eng, false falls back to
    // chs. The British row gets eng even with false.
    bool englishFile;
    TUiLocaleFacts facts;
    // When true, the last set entry of checks wins, so {true, true, false} gives cht. With no
    // entry set the locale decides again.
    bool stored;
    std::array<bool, 3> checks;  // Simplified, Traditional, English
    const char *code;
  } rows[] = {
      {"Traditional Chinese system", true, taiwan, false, none, "cht"},
      {"Simplified Chinese system", true, china, false, none, "chs"},
      {"German system", true, german, false, none, "eng"},
      {"German system without the English file", false, german, false, none, "chs"},
      {"any English system", false, britishOnEnglish, false, none, "eng"},
      {"stored English on a Chinese system", true, taiwan, true, {false, false, true}, "eng"},
      {"stored Simplified", true, german, true, {true, false, false}, "chs"},
      {"several checked: the last one wins", true, german, true, {true, true, false}, "cht"},
      {"stored nothing checked keeps the locale", true, taiwan, true, none, "cht"},
  };
  for (const Row &row : rows)
    EXPECT_EQ(ChooseUILanguageCode(row.englishFile, row.facts, row.stored, row.checks),
              QLatin1String(row.code))
        << row.what;
}

TEST(UiLanguageChoice, Selection) {
  // An unknown code such as xx gets the same id, charset and file as eng.
  struct Row {
    const char *code;
    int id, charset;
    const char *file;
  } rows[] = {{"chs", 1, 134, "lang/chs.lang"},
              {"cht", 2, 136, "lang/cht.lang"},
              {"eng", 0, 1, "lang/eng.lang"},
              {"xx", 0, 1, "lang/eng.lang"}};
  for (const Row &row : rows) {
    const TUiLanguageSelection selection = SelectUiLanguage(QLatin1String(row.code));
    EXPECT_EQ(selection.Id, row.id) << row.code;
    EXPECT_EQ(selection.Charset, row.charset) << row.code;
    EXPECT_EQ(selection.FileName, QLatin1String(row.file)) << row.code;
  }
}
