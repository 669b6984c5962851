/*
 * Drives the subtitle viewer with small SRT texts and checks the text it lays out, the time tags
 * in it and the highlight. A test loads the handles, passes pointers to them to IniNewFile, and
 * may change Switches, Matcher or NoteLinks and lay the text out again with Re_synthesize or
 * Rebuild. The viewer, its editor and its engine work on one text, so the positions kept in
 * TagRanges, HiddenRanges and the highlight mark have to follow edits to it. Setting IndexDirty
 * before EnsureIndexed forces those ranges to be found afresh, which gives the tests something to
 * compare the kept positions with.
 */
#include "subtitle_views/viewer/TSrtViewerText.h"
#include "subtitle_views/search/TMultiTextMatch.h"
#include "subtitle_views/viewer/ISrtViewerNoteLinks.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TSrtHandle.h"
#include "subtitles/TSrtViewer.h"
#include "subtitles/TTntRichEdit_Rx.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

// Rows are numbered from 1 in list order and each ends with a blank line. The number is filled in
// first; the three-string arg call then replaces the remaining places in one pass, so a percent
// sign in a row's text is not taken for a placeholder.
QString srt(const QList<std::tuple<qint32, qint32, QString>> &rows) {
  QString out;
  int n = 1;
  for (const auto &[start, end, text] : rows)
    out += QStringLiteral("%1\n%2 --> %3\n%4\n\n")
               .arg(n++)
               .arg(FormatSrtTime(start), FormatSrtTime(end), text);
  return out;
}

// The doubled backslashes are single ones in the text, so row 2 holds what looks like rich-text
// control words and a group in braces.
const QString kEnglish = srt({{1000, 2000, "Good morning."},
                              {3000, 4000, "I like coffee."},
                              {5000, 6000, "See you {\\rtf1 soon} \\par"},
                              {7000, 8000, "Bye."}});
// Five rows against four English ones. Row 1 starts 50 ms after its English partner, and rows 2
// and 3 start at 5000 and 5100, so both belong to the English row at 5000.
const QString kChinese = QString::fromUtf8(
    "1\n00:00:01,000 --> 00:00:02,000\n早安。\n\n"
    "2\n00:00:03,050 --> 00:00:04,000\n我喜歡咖啡。\n\n"
    "3\n00:00:05,000 --> 00:00:06,000\n再見\n\n"
    "4\n00:00:05,100 --> 00:00:06,000\n回頭見\n\n"
    "5\n00:00:07,000 --> 00:00:08,000\n拜拜。\n\n");

struct FakeNoteLinks : ISrtViewerNoteLinks {
  // Link times in ms; they need no order, since the lookup scans the whole list.
  QList<qint32> links;
  // Gives the latest link not after ms, or -1 when there is none. With links {2950}, asking for
  // 3000 gives 2950 and asking for 2000 gives -1.
  qint32 NoteLinkAtOrBefore(qint32 ms) override {
    qint32 best = -1;
    for (qint32 t : links)
      if (t <= ms) best = qMax(best, t);
    return best;
  }
};

// The viewer is handed pointers to main and aux, so it is declared after them and is destroyed
// first.
class ViewerText : public ::testing::Test {
 protected:
  // Both handles are loaded in either case; a null pointer is what tells the viewer that a
  // language is absent.
  void load(bool withMain, bool withAux) {
    main.LoadFromText(kEnglish);
    aux.LoadFromText(kChinese);
    text.IniNewFile(withMain ? &main : nullptr, withAux ? &aux : nullptr);
  }
  QString plain() const { return text.Editor()->text(); }
  // Reads the colour through a one-character selection, so the caret and selection are moved by
  // the call.
  TColor tagColour(int pos) {
    text.Editor()->setSelection(pos, pos + 1);
    return text.Editor()->SelAttributes().GetColor();
  }
  // Every link seeks to the start of the row it is shown for.
  void expectTagsSeekTheirRows() {
    TSrtViewer *engine = text.Engine();
    // Without this the engine could answer from the positions it already holds, and the check
    // would not look at the text itself.
    engine->IndexDirty = true;
    engine->EnsureIndexed();
    // Guards the indexing below: link k stands for the row in ShownRows()[k], so both counts must
    // agree.
    ASSERT_EQ(engine->LinkCount, text.ShownRows().size());
    for (int k = 0; k < engine->LinkCount; ++k) {
      SCOPED_TRACE(k);
      const int tag = engine->TagRanges[k].first;
      // The tag starts with "[<", so +2 is the first position after these two characters.
      // SavedStart is the time as the file holds it, which can differ from GetStart for a row at
      // 0.
      EXPECT_EQ(text.TagTimeAt(tag + 2), main.SavedStart(text.ShownRows()[k]));
    }
  }

  TSrtHandle main, aux;
  TSrtViewerText text;
};

TEST_F(ViewerText, BuildsOneBlockPerRowWithBothLanguagesAndToggles) {
  load(true, true);
  EXPECT_EQ(text.ShownRows(), (QList<int>{0, 1, 2, 3}));
  EXPECT_EQ(text.Engine()->LinkCount, 4);
  const QString body = plain();
  // "\r" is the editor's line break. The auxiliary line sits under the main one with its own
  // toggle, and an empty line closes the block.
  EXPECT_TRUE(body.contains(QString::fromUtf8(" e- Good morning.\r        c- 早安。\r\r")));
  // Two auxiliary rows nearest one main row join on separate indented lines.
  EXPECT_TRUE(body.contains(QString::fromUtf8("c- 再見 \r             回頭見\r\r")));
  // Rich-text look-alikes in a subtitle stay literal text.
  EXPECT_TRUE(body.contains("See you {\\rtf1 soon} \\par\r"));
  // One entry per main row, not per auxiliary row: the five Chinese rows give four entries because
  // two are joined.
  EXPECT_EQ(text.AuxLines().size(), 4);
}

TEST_F(ViewerText, OnlyAnAuxiliarySubtitleGivesOneLineWithCToggles) {
  load(false, true);
  const QString body = plain();
  // With no main subtitle the auxiliary rows are the blocks themselves, so the two rows that are
  // joined under a main row stay apart here.
  EXPECT_EQ(text.ShownRows().size(), 5);
  EXPECT_FALSE(body.contains(" e"));
  EXPECT_EQ(body.count(" c- "), 5);
  EXPECT_TRUE(body.contains(QString::fromUtf8(" c- 回頭見\r\r")));
  // With neither subtitle the call reports failure and also clears what was shown before.
  EXPECT_FALSE(text.IniNewFile(nullptr, nullptr));
  EXPECT_TRUE(plain().isEmpty());
}

TEST_F(ViewerText, HiddenLanguagesLeaveTheirTogglesToExpand) {
  main.LoadFromText(kEnglish);
  aux.LoadFromText(kChinese);
  // ShowC only folds the Chinese lines: the text goes but a " c+ " toggle stays in each of the
  // four blocks. LoadChi, switched off below, removes the toggles as well.
  text.Switches.ShowC = false;
  text.IniNewFile(&main, &aux);
  EXPECT_EQ(plain().count(" c+ "), 4);
  EXPECT_FALSE(plain().contains(QString::fromUtf8("早安")));
  text.Switches.LoadChi = false;
  text.Re_synthesize();
  EXPECT_EQ(plain().count(QRegularExpression(" c[+-] ")), 0);
  EXPECT_TRUE(plain().contains("Good morning."));
}

TEST_F(ViewerText, NoteFilterReachesFiftyMillisecondsBack) {
  FakeNoteLinks notes;
  text.NoteLinks = &notes;
  text.Switches.FilterNote = true;
  struct Case {
    qint32 link;
    bool kept;
  };
  // The row starts at 3000, so the earliest link that keeps it is 3000 - 50 = 2950; 2949 is one
  // millisecond too early.
  for (const Case &c : {Case{2950, true}, Case{2949, false}, Case{3000, true}}) {
    SCOPED_TRACE(c.link);
    // Set before load, because the filter is applied while the text is built.
    notes.links = {c.link};
    load(true, true);  // row 1 starts at 3000
    EXPECT_EQ(text.ShownRows().contains(1), c.kept);
  }
  text.NoteLinks = nullptr;  // no note window: nothing passes
  text.Re_synthesize();
  EXPECT_TRUE(text.ShownRows().isEmpty());
}

TEST_F(ViewerText, KeywordFilterTestsBothLanguagesAsUnicode) {
  TMultiTextMatch matcher;
  matcher.SetKeywordCount(3);
  // The word occurs only in the Chinese line paired with English row 1, so that row can pass only
  // if the auxiliary text is tested too. The two empty keywords must not match everything.
  matcher.Keywords = {QString::fromUtf8("咖啡"), "", ""};
  // Needed after each change of Keywords, before the next filtered build.
  matcher.CountKeywords();
  text.Matcher = &matcher;
  load(true, true);
  text.Switches.FilterKeyword = true;
  text.Rebuild(true);
  EXPECT_EQ(text.ShownRows(), (QList<int>{1}));
  // An excluded row holds the display index of the row shown before it.
  EXPECT_EQ(text.DisplayIndexes(), (QList<int>{-1, 0, 0, 0}));
  // One matching keyword is enough, and case is ignored: "morning" keeps row 0 and "bye" keeps row
  // 3, whose text is "Bye.".
  matcher.Keywords = {"bye", "morning", ""};
  matcher.CountKeywords();
  text.Rebuild(true);
  EXPECT_EQ(text.ShownRows(), (QList<int>{0, 3}));
  // Row 3 is the second block shown, hence 1; rows 1 and 2 carry the 0 of row 0 before them.
  EXPECT_EQ(text.DisplayIndexes(), (QList<int>{0, 0, 0, 1}));
  expectTagsSeekTheirRows();
  // The argument decides, not the switch: FilterKeyword is still on, yet all four rows come back.
  text.Rebuild(false);  // unfiltered
  EXPECT_EQ(text.ShownRows().size(), 4);
}

TEST_F(ViewerText, ARebuildKeepsTheCaretsSentence) {
  load(true, true);
  TSrtViewer *engine = text.Engine();
  // Five characters past the end of the third tag, inside that sentence's block.
  const int inThird = engine->TagRanges[2].second + 5;
  text.Editor()->setSelection(inThird, inThird);
  // Folding the English lines shortens the text before the caret, so the old offset would no
  // longer mean the same place. The caret has to be set again from its sentence.
  text.Switches.ShowE = false;
  text.Re_synthesize();
  engine->EnsureIndexed();
  EXPECT_EQ(engine->IndexOfLinkAtPos(text.Editor()->selStart()), 2);
}

// The second argument is the clock in ms, passed in so that the test needs no waiting. The refused
// call at 10300 does not restart the interval: 10400 is only 100 ms after it but 400 ms after the
// accepted one.
TEST_F(ViewerText, HighlightIsThrottledToOncePerInterval) {
  load(true, true);
  EXPECT_TRUE(text.HighLightTimeTag(3500, 10000, nullptr));
  EXPECT_FALSE(text.HighLightTimeTag(5500, 10300, nullptr));  // 300 ms later
  EXPECT_TRUE(text.HighLightTimeTag(5500, 10400, nullptr));
  ASSERT_EQ(text.HLight()->MarkCount(), 1);
  const THLMark mark = text.HLight()->GetMark(0);
  // The mark carries the start of the sentence, 5000, not the 5500 that was asked for.
  EXPECT_EQ(mark.Time, 5000);
  EXPECT_EQ(tagColour(mark.TagStart), TSrtViewerText::kCurrentColor);
  // Moving the highlight gives the tag of the previous sentence its normal colour back.
  EXPECT_EQ(tagColour(text.Engine()->TagRanges[1].first), TSrtViewerText::kTagColor);
  // 500 ms have passed, so the throttle is not what refuses here; 5600 still lies in the sentence
  // that runs from 5000 to 6000.
  EXPECT_FALSE(text.HighLightTimeTag(5600, 10900, nullptr));  // same sentence: nothing to do
}

TEST_F(ViewerText, InlineTogglesKeepEveryStoredPositionInStep) {
  load(true, true);
  TSrtViewer *engine = text.Engine();
  // Marks the last of the four sentences, so a toggle in a block above it has to shift the mark.
  text.HighLightTimeTag(7500, 0, nullptr);
  // The fixed seed makes each run pick the same toggles, so a failure can be repeated.
  QRandomGenerator random(44);
  for (int round = 0; round < 40; ++round) {
    const QString body = plain();
    QList<int> tokens;
    for (int at = body.indexOf(QRegularExpression(" [ce][+-] ")); at >= 0;
         at = body.indexOf(QRegularExpression(" [ce][+-] "), at + 1))
      tokens.append(at);
    ASSERT_FALSE(tokens.isEmpty());
    const int at = tokens[random.bounded(int(tokens.size()))];
    SCOPED_TRACE(body.mid(at, 4).toStdString() + " at " + std::to_string(at));
    // A token is four characters, such as " e- ", and at + 3 is its closing space.
    ASSERT_TRUE(text.ToggleAt(at + 3));
    // Copies of the positions as the toggle left them, taken before the forced index below
    // overwrites them. Equality then shows that the adjustment in place matches a full scan.
    const QList<PosRange> tags = engine->TagRanges, hidden = engine->HiddenRanges;
    const int mark = text.HLight()->GetMark(0).TagStart;
    engine->IndexDirty = true;
    engine->EnsureIndexed();
    ASSERT_EQ(tags, engine->TagRanges);
    ASSERT_EQ(hidden, engine->HiddenRanges);
    ASSERT_EQ(mark, engine->TagRanges[3].first);
    expectTagsSeekTheirRows();
  }
  // Expanding brings the row's own line back.
  text.Switches = {};
  text.Re_synthesize();
  const QString collapsed = plain();
  // Finds the second "[<", then the first " e- " after it, which is the English toggle of row 1.
  const int second =
      collapsed.indexOf(" e- ", collapsed.indexOf("[<", collapsed.indexOf("[<") + 2));
  ASSERT_TRUE(text.ToggleAt(second + 4));
  EXPECT_FALSE(plain().contains("I like coffee."));
  EXPECT_TRUE(plain().contains(QString::fromUtf8(" e+ \r        c- 我喜歡咖啡。")));
  // The same position works again because " e- " and " e+ " have the same length and nothing
  // before them changed.
  ASSERT_TRUE(text.ToggleAt(second + 4));
  EXPECT_EQ(plain(), collapsed);
}

// A tag names its sentence's time past 99 minutes too, where the minutes the tag itself holds wrap
// (02:09:37 held as "29:37"): there it shows the hours from the range it carries. Showing the
// ranges and hiding them again keeps that, and every tag still plays its sentence.
TEST_F(ViewerText, TagsPastNinetyNineMinutesShowTheirHours) {
  // The middle two rows are the edge: 99:59 is the last time shown as minutes and seconds, and one
  // second later 100 minutes is shown as 1 hour 40.
  struct Row {
    qint32 start;
    const char *shown;
  } rows[] = {{9 * 60000 + 37000, "[09:37]"},
              {99 * 60000 + 59000, "[99:59]"},
              {100 * 60000, "[01:40:00]"},
              {2 * 3600000 + 9 * 60000 + 37000, "[02:09:37]"}};
  QList<std::tuple<qint32, qint32, QString>> lines;
  // A length of 900 ms keeps the row at 99:59 clear of the next one, which starts 1000 ms after
  // it.
  for (const Row &row : rows) lines.append({row.start, row.start + 900, "Line."});
  main.LoadFromText(srt(lines));
  text.IniNewFile(&main, nullptr);
  TSrtViewer *engine = text.Engine();
  const auto expectShown = [&](const char *when) {
    SCOPED_TRACE(when);
    engine->EnsureIndexed();
    ASSERT_EQ(engine->LinkCount, int(std::size(rows)));
    for (int k = 0; k < engine->LinkCount; ++k) {
      const PosRange tag = engine->TagRanges[k];
      QString shown;
      // Both ends of a tag range are included. Leaving out the hidden characters gives what a
      // reader sees, while the full range stays in the text.
      for (int pos = tag.first; pos <= tag.second; ++pos)
        if (!text.Editor()->charFormatAt(pos).hidden) shown += text.Editor()->text()[pos];
      EXPECT_EQ(shown.toStdString(), rows[k].shown);
      EXPECT_EQ(text.TagTimeAt(tag.first + 2), rows[k].start);
    }
  };
  expectShown("built");
  engine->HideRange = false;
  engine->ReformatLinks(true);
  engine->HideRange = true;
  engine->ReformatLinks(true);
  expectShown("ranges shown and hidden again");
}

// The ranges show the times as the file holds them: a row the file starts or
// ends at 0 is held at 3 ms to play, and shows 0 still, as the editor does.
TEST_F(ViewerText, RangesShowTheTimesTheFileHolds) {
  // The second row ends before it starts, and the viewer still has to show those times as they
  // are.
  main.LoadFromText(
      QStringLiteral("1\n00:00:00,000 --> 00:00:01,500\nHello.\n\n"
                     "2\n00:00:02,000 --> 00:00:00,000\nBye.\n\n"));
  // Makes sure the row really is held at 3 ms, so that the 0 expected below can't come from
  // GetStart.
  ASSERT_EQ(main.GetStart(0), 3);
  text.Switches.LoadChi = false;
  text.IniNewFile(&main, nullptr);
  text.Engine()->HideRange = false;
  text.Engine()->ReformatLinks(true);
  EXPECT_TRUE(plain().contains("[<00:00:00,000 --> 00:00:01,500>]")) << plain().toStdString();
  EXPECT_TRUE(plain().contains("[<00:00:02,000 --> 00:00:00,000>]")) << plain().toStdString();
  expectTagsSeekTheirRows();
}

TEST_F(ViewerText, EmptyTextsAndUnevenAuxiliaryRowsDisplay) {
  // A row with empty text still gets its block and tag. The single auxiliary row belongs to the
  // row at 3000, and the rows without a partner get empty entries in AuxLines.
  main.LoadFromText(srt({{1000, 2000, ""}, {3000, 4000, "Two"}, {9000, 9500, "Three"}}));
  aux.LoadFromText(QString::fromUtf8("1\n00:00:03,000 --> 00:00:04,000\n二\n\n"));
  text.IniNewFile(&main, &aux);
  EXPECT_EQ(text.ShownRows().size(), 3);
  EXPECT_EQ(text.AuxLines(), (QStringList{"", QString::fromUtf8("二"), ""}));
  expectTagsSeekTheirRows();
}

}  // namespace
