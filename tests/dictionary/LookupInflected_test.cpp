/*
 * Checks how a word is reduced to one that a word list holds, through case forms, regular endings
 * and, when asked, irregular forms. The target is a plain list behind a WordLookup callback, so no
 * dictionary files are needed and the candidates tried can be inspected. The irregular forms come
 * from a shared table that is filled once, before the first test.
 */
#include "dictionary/engine/LookupInflected.h"
#include "DictionaryTestKit.h"
#include "dictionary/engine/TirregularTb.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A case-sensitive word list as the lookup target, recording what was asked.
struct Words {
  QStringList list;
  QStringList asked;
  // The returned callback keeps a pointer to this object, so the Words must outlive it.
  WordLookup lookup() {
    return [this](const QString &c, qint32 &entry) {
      asked << c;
      // indexOf gives -1 for a missing word, so a failed candidate overwrites entry too.
      entry = qint32(list.indexOf(c));
      return entry >= 0;
    };
  }
};

class LookupInflectedTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Static, so that the folder stays until the program ends and not just until this function
    // returns.
    static QTemporaryDir dir;
    QFile f(dir.filePath("irregular_Tb.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The lines differ on purpose: blanks around the arrow or none, an empty line, forms parted by
    // a comma, a blank or both, and "went" under two base forms.
    f.write("go -> went, gone\r\n\r\nmouse->mice\r\nbe -> was were,been\r\nbad -> went\r\n");
    f.close();
    TirregularTb::ReloadShared(f.fileName());
  }

  // The base form found for `word` in `dictionary`, or "" when none is.
  static QString baseOf(const QString &word, const QStringList &dictionary,
                        bool useIrregular = true) {
    Words w{dictionary, {}};
    qint32 entry = -1;
    if (!LookupInflected(word, entry, useIrregular, w.lookup())) return {};
    // Turning the index back into a word also checks that entry points at the right place.
    return dictionary.value(entry);
  }
};

// The list holds base forms only, so a row passes only if the ending is undone correctly:
// "stopped" loses its doubled letter, "liked" gets its "e" back, "knives" turns "v" into "f". The
// bare endings "es", "ed" and "s" must not match anything.
TEST_F(LookupInflectedTest, ReducesInflectedForms) {
  const QStringList dict = {"cat",   "like",  "stop", "run",   "make", "box",   "watch",
                            "carry", "knife", "wolf", "happy", "big",  "large", "study",
                            "go",    "mouse", "be",   "fit",   "hope", "dog's"};
  struct Row {
    const char *word;
    const char *base;
  } rows[] = {
      {"cats", "cat"},
      {"liked", "like"},
      {"stopped", "stop"},
      {"running", "run"},
      {"making", "make"},
      {"boxes", "box"},
      {"watches", "watch"},
      {"carried", "carry"},
      {"knives", "knife"},
      {"wolves", "wolf"},
      {"happiest", "happy"},
      {"biggest", "big"},
      {"larger", "large"},
      {"studies", "study"},
      {"Boxes", "box"},
      {"RUNNING", "run"},
      {"STOPPED", "stop"},
      {"fitted", "fit"},
      {"hoped", "hope"},
      {"went", "go"},
      {"Mice", "mouse"},
      {"been", "be"},
      {"es", ""},
      {"ed", ""},
      {"s", ""},
      {"", ""},
      {"zebras", ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.word);
    EXPECT_EQ(baseOf(QString::fromUtf8(row.word), dict), QString::fromUtf8(row.base));
  }
}

// "RUNNING" could give both words of the first list; the lower-case form wins over the reduced
// "run".
TEST_F(LookupInflectedTest, CaseFormsComeFirst) {
  EXPECT_EQ(baseOf("RUNNING", {"running", "run"}), "running");
  EXPECT_EQ(baseOf("paris", {"Paris"}), "Paris");
  EXPECT_EQ(baseOf("Apple", {"apple"}), "apple");
  Words two{{"e"}, {}};
  qint32 entry = 0;
  EXPECT_TRUE(LookupInflected("es", entry, false, two.lookup()));  // "e", never the empty word
  EXPECT_FALSE(two.asked.contains(""));
}

TEST_F(LookupInflectedTest, NonAsciiWordsGetCaseFormsOnly) {
  Words w{{}, {}};
  qint32 entry = 0;
  EXPECT_FALSE(LookupInflected(QString::fromUtf8("Cafés"), entry, false, w.lookup()));
  // The exact list shows that no ending was cut: "café" was not asked for, only the lower-case and
  // then the upper-case form.
  EXPECT_EQ(w.asked, QStringList({QString::fromUtf8("cafés"), QString::fromUtf8("CAFÉS")}));
  EXPECT_EQ(baseOf(QString::fromUtf8("ÉCOLE"), {QString::fromUtf8("école")}),
            QString::fromUtf8("école"));
}

// A case form changes the case of each letter and nothing else: German "groß"
// is no "GROSS", so it finds neither the English "gross" nor the French
// "strasse" for "Straße".
TEST_F(LookupInflectedTest, CaseFormsKeepEveryLetter) {
  // Full upper-casing can lengthen a word: the single character "ﬁ" would become the two letters
  // "FI" and so match "FIN".
  struct Row {
    const char *word;
    QStringList dictionary;
    const char *found;
  } rows[] = {
      {"groß", {"GROSS", "gross"}, ""},
      {"Maß", {"MASS", "mass"}, ""},
      {"Straße", {"STRASSE", "strasse"}, ""},
      {"Straße", {"STRASSE", "straße"}, "straße"},
      {"ﬁn", {"FIN", "fin"}, ""},
      {"ÇA", {"ça"}, "ça"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.word);
    EXPECT_EQ(baseOf(QString::fromUtf8(row.word), row.dictionary), QString::fromUtf8(row.found));
  }
}

TEST_F(LookupInflectedTest, IrregularFormsOnlyWhenAsked) {
  EXPECT_EQ(baseOf("went", {"go"}, true), "go");
  EXPECT_EQ(baseOf("went", {"go"}, false), "");
  EXPECT_EQ(baseOf("gone", {"go"}, true), "go");
  QString base;
  // A form listed twice keeps its first line.
  ASSERT_TRUE(TirregularTb::Shared().Lookup("WENT", base));
  EXPECT_EQ(base, "go");
  // The table is keyed by the inflected forms; a base form is no key of its own.
  EXPECT_FALSE(TirregularTb::Shared().Lookup("go", base));
  // went, gone, mice, was, were and been make six; the second "went" adds none.
  EXPECT_EQ(TirregularTb::Shared().FormCount(), 6);
}

TEST_F(LookupInflectedTest, ShippedIrregularTableParses) {
  // A table of its own, so the shared one keeps the contents the other tests expect.
  const TirregularTb shipped(QStringLiteral(SONVERA_PROGRAM_DIR) +
                             "/dict filter/common/irregular_Tb.txt");
  QString base;
  ASSERT_TRUE(shipped.Lookup("went", base));
  EXPECT_EQ(base, "go");
  ASSERT_TRUE(shipped.Lookup("children", base));
  EXPECT_EQ(base, "child");
}

}  // namespace
