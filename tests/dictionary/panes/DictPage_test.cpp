/*
 * Checks the text steps behind a dictionary page: shifting font sizes in a style sheet, loading
 * that sheet and building the page head around it. Results are compared as exact strings, so
 * blanks and line ends count too.
 */
#include "dictionary/panes/DictPage.h"
#include "PanesTestKit.h"

#include <gtest/gtest.h>

namespace {

TEST(DictPage, FontSizeShift) {
  // A shifted size is written with one blank on each side of the number and keeps the case of its
  // unit: 12PT shifted by 2 gives "14 PT". A line whose size is not shifted comes back unchanged,
  // blanks included.
  struct Row {
    const char *name;
    QString line;
    int shift;
    QString shifted;
  } rows[] = {
      {"grows", ".a { FONT-SIZE: 12pt; color: red }", 2, ".a { FONT-SIZE: 14 pt; color: red }"},
      {"any case", "font-size:12PT;", 2, "font-size: 14 PT;"},
      {"shrinks", "FONT-SIZE: 10pt", -6, "FONT-SIZE: 4 pt"},
      {"only the first", "FONT-SIZE: 9pt; FONT-SIZE: 9pt", 2, "FONT-SIZE: 11 pt; FONT-SIZE: 9pt"},
      {"pt too far", "FONT-SIZE:        12pt", 2, "FONT-SIZE:        12pt"},
      {"pt just in reach", "FONT-SIZE:    12pt", 2, "FONT-SIZE: 14 pt"},
      {"no number", "FONT-SIZE: largept", 2, "FONT-SIZE: largept"},
      {"fraction", "FONT-SIZE: 10.5pt", 2, "FONT-SIZE: 10.5pt"},
      {"pixels", "FONT-SIZE: 12px", 2, "FONT-SIZE: 12px"},
      {"no shift", "FONT-SIZE: 12pt", 0, "FONT-SIZE: 12pt"},
      {"colon at end", "FONT-SIZE:", 2, "FONT-SIZE:"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DictPage::ApplyFontSizeShift(row.line, row.shift), row.shifted);
  }
  // The limit of one shift applies to each line, not to the whole text.
  EXPECT_EQ(DictPage::ApplyFontSizeShift("a{FONT-SIZE: 8pt}\r\n\r\nb{font-size: 9pt}", 2),
            "a{FONT-SIZE: 10 pt}\r\n\r\nb{font-size: 11 pt}");
}

TEST(DictPage, HeadAndStyleSheet) {
  ProgramFolderKit kit;
  // Has to run before the file is written: a missing style sheet gives an empty string.
  EXPECT_EQ(DictPage::LoadStyleSheet(), "");
  kit.Write("dict/html_style/style.css", ".MainWord { FONT-SIZE: 12pt }\n");
  // The line feed comes back as a carriage return and line feed.
  EXPECT_EQ(DictPage::LoadStyleSheet(), ".MainWord { FONT-SIZE: 12pt }\r\n");
  EXPECT_EQ(DictPage::BuildPageHead("S"),
            "<html> <head> \r\n <title>    </Title> \r\n <META http-equiv=\"Content-Type\" "
            "content=\"text/html; charset=Uunicode\"> \r\n <style> <!-- S-->  </style> </head> "
            "\r\n<body class=\"bodystyle\" >\r\n");
}

}  // namespace
