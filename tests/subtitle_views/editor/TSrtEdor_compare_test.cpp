/*
 * Checks the comparison of typed subtitles with a reference, from the marked text up to the
 * summary. A reference may be a subtitle file, whose rows are aligned by time, or one pasted text
 * that is compared as a whole and split back into rows. Either way a row ends up as markup with
 * common, missing and added spans, and the error and word counts are taken from those spans. The
 * early tests feed such markup in directly; the later ones build subtitles, run the comparison and
 * read the rows.
 */
#include "subtitle_views/editor/TSrtEdor_compare.h"
#include "foundation/ConstStrings.h"
#include "subtitle_views/editor/TFmtool_docCompare_srtEditor.h"
#include "subtitle_views/editor/TSrtEdor_compH_base.h"
#include "subtitles/LinkNoteTestSupport.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TRxLrcLinkNoting.h"
#include "subtitles/TSrtHandle.h"

#include "subtitle_views/editor/EditorTestPrint.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Common text has a font tag alone, missing text is also underlined and added text also struck
// through. The checks that look for "<u>" in a result tell missing text by that tag.
const QString kCommon = "<font color=\"#000000\">";
const QString kMissing = "<font color=\"#0000FF\"><u>";
const QString kMissingEnd = "</u></font>";
const QString kAdded = "<font color=\"#FF0000\"><strike>";
const QString kAddedEnd = "</strike></font>";

QString common(const QString &text) { return kCommon + text + "</font>"; }
QString missing(const QString &text) { return kMissing + text + kMissingEnd; }
QString added(const QString &text) { return kAdded + text + kAddedEnd; }

// Builds SRT text with rows numbered from 1. The hour is fixed at 00, so times have to stay below
// one hour: 3050 becomes "00:00:03,050".
QString srt(const QList<std::tuple<qint32, qint32, QString>> &rows) {
  QString out;
  int n = 1;
  const auto time = [](qint32 ms) {
    return QStringLiteral("00:%1:%2,%3")
        .arg(ms / 60000 % 60, 2, 10, QChar('0'))
        .arg(ms / 1000 % 60, 2, 10, QChar('0'))
        .arg(ms % 1000, 3, 10, QChar('0'));
  };
  for (const auto &[start, end, text] : rows)
    out += QStringLiteral("%1\n%2 --> %3\n%4\n\n").arg(n++).arg(time(start), time(end), text);
  return out;
}

}  // namespace

TEST(SrtEditorCompareCounts, ErrorsAndWordsOfMarkedRows) {
  struct Case {
    const char *what;
    QString result;
    // Words counts what was typed, right counts the typed words without a mark, and errors adds
    // the missing words to the wrong ones. Errors can therefore be larger than words.
    int errors, words, right;
  };
  // A word broken by a mark is wrong as a whole but counts once: "cof", a missing "f", an added
  // "e" and "ee" are one typed word with one error. Where the word limits differ, the larger side
  // counts: "ac" typed for "a bc" is one word with two errors. A blank at the end of a marked span
  // closes the span's last word, so the word behind it is still right.
  const Case cases[] = {
      {"exact row", common("I like  coffee."), 0, 3, 3},
      {"empty row", "", 0, 0, 0},
      {"own marks count as text", common("mail @ home # $5 50%"), 0, 6, 6},
      {"one missing word", common("I ") + missing("really") + common(" like it"), 1, 3, 3},
      {"missing span of three blanks", common("a ") + missing("b c d e") + common(" f"), 4, 2, 2},
      {"missing span of one blank", common("a ") + missing("b c") + common(" f"), 2, 2, 2},
      {"added words are typed wrong", common("go ") + added("x y") + common(" home"), 2, 4, 2},
      {"a changed letter inside a word", common("cof") + missing("f") + added("e") + common("ee"),
       1, 1, 0},
      {"a letter missed at a word's start", missing("c") + common("at home"), 1, 2, 1},
      {"two words typed as one", common("a") + missing(" b") + common("c"), 2, 1, 0},
      {"one word typed as two", common("black") + added(" ") + common("bird"), 2, 2, 0},
      {"line breaks are blanks", common("one\r\ntwo\r\n"), 0, 2, 2},
      {"a marked line with its line break", added("I like tea.\r\n"), 3, 3, 0},
      {"a missing span ending in a blank before a word",
       common("one two ") + missing("three four five six seven ") + common("eight"), 5, 3, 3},
      {"missing spans around and between typed words",
       missing("one ") + common("two") + missing(" three four five six") + common(" seven") +
           missing(" eight"),
       6, 2, 2},
      {"an added span ending in a blank before a word",
       common("go ") + added("x y ") + common("home"), 2, 4, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const TSrtEdor_compare::RowCounts counts = TSrtEdor_compare::CountRowErrors(c.result);
    EXPECT_EQ(counts.errors, c.errors);
    EXPECT_EQ(counts.words, c.words);
    EXPECT_EQ(counts.right, c.right);
  }
  // Runs of blanks, tabs and line breaks separate words, so they add no empty ones. A sign
  // standing alone is a word.
  EXPECT_EQ(TSrtEdor_compare::CountWords("  one \t two\r\nthree  "), 3);
  EXPECT_EQ(TSrtEdor_compare::CountWords(""), 0);
  EXPECT_EQ(TSrtEdor_compare::CountWords("@ # $ %"), 4);
}

TEST(SrtEditorCompareAnchors, SplitsResultsByRow) {
  struct Case {
    const char *what;
    QString marked;
    QStringList rows;
  };
  // An anchor is "@!_", one to five digits and "_", and the digits give the row its text goes to.
  // Anything that doesn't fit this form stays in the row as typed text, since a learner may type
  // the same signs.
  const Case cases[] = {
      {"text before the first anchor dropped", "lead@!_0_a@!_1_b", {"a", "b"}},
      {"rows without an anchor stay empty", "@!_0_a@!_3_d", {"a", "", "", "d"}},
      {"no anchor, no rows", "plain text", {}},
      {"anchor numbers up to five digits", "@!_12345_x",
       [] {
         // Row 12345 is the last one, so the list needs 12346 entries, with the skipped rows
         // empty.
         QStringList rows(12346);
         rows.last() = "x";
         return rows;
       }()},
      {"a closing mark too far is text", "@!_0_a@!_123456_b", {"a@!_123456_b"}},
      {"no digits is text", "@!_0_a@!__b", {"a@!__b"}},
      {"a lone @ is text", "@!_0_mail @ me@!_x_", {"mail @ me@!_x_"}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(TSrtEdor_compH_base::SplitAtRowAnchors(c.marked), c.rows) << c.what;
  EXPECT_EQ(TSrtEdor_compH_base::RowAnchor(7), "@!_7_");
}

TEST(SrtEditorCompareSummary, RatesAndTotals) {
  TSrtEdor_compare compare;
  // The second argument is the number of reference words. With 0 the rate against the source is
  // given as 0.0, so nothing is divided by zero.
  compare.SetRowResults({common("one two three four")}, 0);
  EXPECT_EQ(compare.GetSummaryText(), cnts_Compare_report_R_rate + "100.0 \r\n" +
                                          cnts_Compare_report_R_rate_fromSrc + "0.0 \r\n" +
                                          cnts_Compare_report_errC_Total + "0 , " +
                                          cnts_Compare_report_wdsC_FromResult + "4 , " +
                                          cnts_Compare_report_wdsC_FromSrc + "0 ");

  compare.SetRowResults({added("only added")}, 8);
  EXPECT_EQ(compare.TotalWords(), 2);
  EXPECT_TRUE(compare.GetSummaryText().startsWith(cnts_Compare_report_R_rate + "0.0 "));

  compare.SetRowResults({common("a b c"), common("d ") + missing("e")}, 6);
  EXPECT_EQ(compare.TotalErrors(), 1);
  EXPECT_EQ(compare.TotalWords(), 4);
  EXPECT_TRUE(compare.GetSummaryText().contains(cnts_Compare_report_R_rate_fromSrc + "66.7 "));
  EXPECT_EQ(compare.GetRowErrors(1), 1);
  EXPECT_EQ(compare.GetRowResult(2), "???");

  compare.Clear();
  EXPECT_EQ(compare.GetRowResult(0), "???");
  // After clearing, -1 stands for no result, which keeps it apart from a row with 0 errors.
  EXPECT_EQ(compare.GetRowErrors(0), -1);
}

// A dictation checked against a pasted script: the rates say how much of what
// was typed is right, and how much of the script was typed right.
TEST(SrtEditorCompareSummary, RatesAgainstAPastedScript) {
  struct Case {
    const char *what;
    QStringList typedRows;
    QString pasted;
    const char *typedRate, *scriptRate;
  };
  // The first rate divides the right words by the typed ones, the second by those of the script.
  // With more typed than pasted, 2 of 11 typed words are right, 18.2, while both script words were
  // typed. In the reverse case 2 of 8 script words give 25.0.
  const Case cases[] = {
      {"nothing typed", {"", ""}, "Good morning. I like tea.", "0.0", "0.0"},
      {"all of the script typed",
       {"Good morning.", "I like tea."},
       "Good morning. I like tea.",
       "100.0",
       "100.0"},
      {"more pasted than typed",
       {"Good morning."},
       "Good morning. I like tea. See you soon.",
       "100.0",
       "25.0"},
      {"more typed than pasted",
       {"Good morning.", "I like tea.", "See you soon.", "Bring a friend."},
       "Good morning.",
       "18.2",
       "100.0"},
      {"a word typed wrong", {"I like tea very much."}, "I like coffee very much.", "80.0", "80.0"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    QList<std::tuple<qint32, qint32, QString>> rows;
    for (int i = 0; i < c.typedRows.size(); ++i)
      rows.append({1000 + i * 2000, 2000 + i * 2000, c.typedRows[i]});
    TSrtHandle subtitle;
    subtitle.LoadFromText(srt(rows));
    TSrtEdor_compare compare;
    // The pasted text comes through the callback, so the file name is left empty for this kind of
    // source.
    ASSERT_TRUE(compare.RunCompare(TSrtEdor_compare::kSourceNoteBlock, "", &subtitle,
                                   [&c] { return c.pasted; }));
    const QString summary = compare.GetSummaryText();
    EXPECT_TRUE(summary.startsWith(cnts_Compare_report_R_rate + c.typedRate + " \r\n" +
                                   cnts_Compare_report_R_rate_fromSrc + c.scriptRate + " \r\n"))
        << summary.toStdString();
  }
}

// Blank rows are nothing typed, also where most rows are blank and show
// "No. <n>" in their place, and each has its (empty) result, the last one too,
// whether the model is a subtitle file or a pasted text.
TEST(SrtEditorCompare, BlankRowsAreNothingTyped) {
  QTemporaryDir dir;
  const QString referenceFile = dir.filePath("reference.srt");
  {
    QFile file(referenceFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(srt({{1000, 2000, "Good morning."}, {3000, 4000, "I like tea."}}).toUtf8());
  }
  for (const bool pasted : {false, true}) {
    // Blanks and tabs have to count like an empty row, or they would turn up as typed words.
    for (const char *blank : {"", " ", "\t "}) {
      SCOPED_TRACE(testing::Message()
                   << (pasted ? "pasted model" : "model file") << ", blank row \"" << blank << '"');
      TSrtHandle subtitle;
      subtitle.LoadFromText(srt({{1000, 2000, blank}, {3000, 4000, blank}}));
      TSrtEdor_compare compare;
      if (pasted)
        compare.CompareWithText(&subtitle, "Good morning.\r\nI like tea.");
      else
        ASSERT_TRUE(compare.CompareWithFile(&subtitle, referenceFile));
      EXPECT_EQ(compare.TotalWords(), 0);
      EXPECT_EQ(compare.TotalErrors(), 5);
      ASSERT_EQ(compare.RowCount(), 2);
      for (int row = 0; row < compare.RowCount(); ++row)
        EXPECT_FALSE(compare.GetRowResult(row).contains("No."))
            << qPrintable(compare.GetRowResult(row));
    }
  }
}

TEST(SrtEditorCompareRows, RowsPastTheLimitShowQuestionMarks) {
  TSrtEdor_compare compare;
  // Every row holds one word, so the total equals the limit. The ten rows above it are neither
  // kept nor counted.
  compare.SetRowResults(QStringList(TSrtEdor_compare::kMaxRowResults + 10, common("w")), 0);
  EXPECT_EQ(compare.GetRowResult(TSrtEdor_compare::kMaxRowResults - 1), common("w"));
  EXPECT_EQ(compare.GetRowResult(TSrtEdor_compare::kMaxRowResults), "???");
  EXPECT_EQ(compare.TotalWords(), TSrtEdor_compare::kMaxRowResults);
}

TEST(SrtEditorCompareScript, MarksEachRowAgainstOneText) {
  TSrtHandle subtitle;
  subtitle.LoadFromText(srt({{1000, 2000, "Good morning."},
                             {3000, 4000, "I like tea."},
                             {5000, 6000, ""},
                             {7000, 8000, "See you @ five."}}));
  TSrtEdor_compare compare;
  // The text's lines need not match the rows: the third line belongs to row 3 because row 2 is
  // blank. The "@" typed in that row must survive although row anchors begin with the same sign.
  compare.CompareWithText(&subtitle, "Good morning.\r\nI really like coffee.\r\nSee you @ five.");
  ASSERT_EQ(compare.RowCount(), 4);
  EXPECT_EQ(compare.GetRowErrors(0), 0) << qPrintable(compare.GetRowResult(0));
  EXPECT_FALSE(compare.GetRowResult(0).contains("<u>")) << qPrintable(compare.GetRowResult(0));
  // Row 1 lacks "really" and has "tea" for "coffee", so at least two errors.
  EXPECT_GE(compare.GetRowErrors(1), 2) << qPrintable(compare.GetRowResult(1));
  EXPECT_TRUE(compare.GetRowResult(1).contains(missing("really ")))
      << qPrintable(compare.GetRowResult(1));
  EXPECT_EQ(compare.GetRowErrors(3), 0) << qPrintable(compare.GetRowResult(3));
  // 2 + 4 + 4 words, the lone "@" being one of them.
  EXPECT_EQ(compare.ReferenceWords(), 10);
  EXPECT_EQ(compare.TotalErrors(), compare.GetRowErrors(1) + compare.GetRowErrors(2));
}

TEST(SrtEditorCompareSentence, ComparesEachRowWithItsAlignedReference) {
  QTemporaryDir dir;
  const QString referenceFile = dir.filePath("reference.srt");
  {
    QFile file(referenceFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The times differ on purpose. 3050 still pairs with the row at 3000, and the two reference
    // rows at 5000 and 5100 are joined for the one row "See you soon."
    file.write(srt({{1000, 2000, "Good morning."},
                    {3050, 4000, "I like coffee."},
                    {5000, 6000, "See you"},
                    {5100, 6000, "soon."}})
                   .toUtf8());
  }
  TSrtHandle subtitle;
  subtitle.LoadFromText(srt({{1000, 2000, "Good morning."},
                             {3000, 4000, "I like tee."},
                             {5000, 6000, "See you soon."},
                             {7000, 8000, "Extra words"}}));
  TSrtEdor_compare compare;
  ASSERT_TRUE(compare.CompareWithFile(&subtitle, referenceFile));
  ASSERT_EQ(compare.RowCount(), 4);
  EXPECT_EQ(compare.GetRowResult(0), common("Good morning."));
  // "tee" against "coffee" differs in several letters but is one wrong word.
  EXPECT_EQ(compare.GetRowErrors(1), 1) << qPrintable(compare.GetRowResult(1));
  EXPECT_EQ(compare.GetRowErrors(2), 0) << qPrintable(compare.GetRowResult(2));
  // Nothing in the reference lies near 7000, so the whole row is marked as added, and both of its
  // words are errors.
  EXPECT_EQ(compare.GetRowResult(3), added("Extra words"));
  EXPECT_EQ(compare.GetRowErrors(3), 2);
  EXPECT_EQ(compare.ReferenceWords(), 8);

  // A reference deleted since it was chosen leaves the last results.
  const QString before = compare.GetSummaryText();
  QFile::remove(referenceFile);
  EXPECT_FALSE(compare.CompareWithFile(&subtitle, referenceFile));
  EXPECT_EQ(compare.GetSummaryText(), before);
  EXPECT_EQ(compare.GetRowResult(0), common("Good morning."));
}

TEST(SrtEditorCompareSentence, HiddenAddedTextAndEmptyRows) {
  TSrtHandle subtitle, reference;
  subtitle.LoadFromText(srt({{1000, 2000, "one extra"}, {3000, 4000, ""}}));
  reference.LoadFromText(srt({{1000, 2000, "one"}}));
  TFmtool_docCompare_srtEditor compare;
  compare.SetSource(&subtitle, &reference, QString());
  // The option has to be set before Run, which builds the marked rows. It leaves "extra" out of
  // the result, though it was typed.
  compare.Handler().Engine().Options.HideAdded = true;
  compare.Run();
  const QStringList rows = compare.GetRowResults();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_FALSE(rows[0].contains("extra")) << qPrintable(rows[0]);
  // The second row has neither text nor a reference. It still gets an empty entry, so results and
  // subtitle rows keep the same index.
  EXPECT_TRUE(rows[1].isEmpty()) << qPrintable(rows[1]);
}

TEST(SrtEditorCompareSource, ByKind) {
  TSrtHandle subtitle;
  subtitle.LoadFromText(srt({{1000, 2000, "One two."}}));
  TSrtEdor_compare compare;
  int asked = 0;
  const auto block = [&asked] {
    ++asked;
    return QStringLiteral("One two three.");
  };
  // An unknown kind and a file that can't be read both fail before the callback is used, so the
  // user isn't asked for a text in vain and no rows are stored.
  EXPECT_FALSE(compare.RunCompare(2, "", &subtitle, block));
  EXPECT_FALSE(compare.RunCompare(TSrtEdor_compare::kSourceSubtitleFile, "/no/such/file.srt",
                                  &subtitle, block));
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(compare.RowCount(), 0);
  EXPECT_TRUE(compare.RunCompare(TSrtEdor_compare::kSourceNoteBlock, "", &subtitle, block));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(compare.ReferenceWords(), 3);
  // The underline closes right behind the word, because the full stop after it is common to both
  // texts.
  EXPECT_TRUE(compare.GetRowResult(0).contains("three</u>")) << qPrintable(compare.GetRowResult(0));
  EXPECT_GE(compare.GetRowErrors(0), 1);
}

// A dictation note (LRC-RTF) as the reference gets a hidden editor of its own.
TEST(SrtEditorCompareSentence, LrcRtfReference) {
  ScopedLinkNoteOptions options;
  QTemporaryDir dir;
  const QString referenceFile = dir.filePath("reference.lrc-rtf");
  QString rows;
  // The reference rows carry a start time and no end, so they can only be paired with the subtitle
  // rows by their starts at 1000 and 3000.
  for (const auto &[ms, text] : {std::pair{1000, "Good morning."}, std::pair{3000, "I like tea."}})
    rows += "\r" + TRxLrcLinkNoting::FormatTimeTag(ms, true) + " " + text;
  ASSERT_TRUE(TLrcRtfHandle::SaveLrcRtfDocument(referenceFile, rows));
  TSrtHandle subtitle;
  subtitle.LoadFromText(srt({{1000, 2000, "Good morning."}, {3000, 4000, "I like coffee."}}));
  TSrtEdor_compare compare;
  ASSERT_TRUE(compare.CompareWithFile(&subtitle, referenceFile));
  ASSERT_EQ(compare.RowCount(), 2);
  EXPECT_EQ(compare.GetRowErrors(0), 0) << qPrintable(compare.GetRowResult(0));
  EXPECT_GT(compare.GetRowErrors(1), 0) << qPrintable(compare.GetRowResult(1));
  EXPECT_EQ(compare.ReferenceWords(), 5);
}
