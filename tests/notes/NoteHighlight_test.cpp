/*
 * Checks how the note pane colours its time tags as playback moves on. The fixture fills a note
 * with four tags, two of them for the same time, and reads the colour of each opening bracket
 * after SyncHighlight has run. A pass builds on the marks left by the one before, so the order of
 * calls within a test matters. Fakes supply the play position, the clock ticks and the busy states
 * that hold a pass back.
 */
#include "NotePaneRig.h"
#include "notes/TRhNotSubMgr_Note.h"
#include "subtitles/TRxLinkNoting.h"

#include <gtest/gtest.h>

namespace {

// The three values differ from one another and from the window text colour, so a comparison tells
// which role a tag has.
constexpr TColor kTag = 0xFE0000, kHigh = 0x0000FE, kAhead = 0xFF00FE;

class NoteHighlight : public ::testing::Test {
 public:
  void SetUp() override {
    note = world.Make<TRhNotSubMgr_Note>();
    NoteWorld::Fill(*note, "[0:01.00] one\n[0:02.00] two\n[0:02.00] too\n[0:05.00] five");
  }
  // The colour of every tag's "[" in text order.
  QList<TColor> tagColors() {
    QList<TColor> out;
    for (const PosRange &tag : std::as_const(note->Engine()->TagRanges))
      out << NoteColorAt(*note->Editor(), tag.first);
    return out;
  }

  NoteWorld world;
  std::unique_ptr<TRhNotSubMgr_Note> note;
};

TEST_F(NoteHighlight, FollowsThePlayTime) {
  const TColor a = clWindowText;
  // The rows run in order on one note. A tag turns kTag once it has been marked and is passed, so
  // the third row depends on the second.
  struct Row {
    const char *name;
    qint32 ms;
    QList<TColor> colors;
  } rows[] = {
      {"before the first tag: the first in the ahead colour", 500, {kAhead, a, a, a}},
      {"two tags of one time together", 2400, {kTag, kHigh, kHigh, a}},
      {"the play position", -1, {kTag, kTag, kTag, kHigh}},
      {"the same marks again change nothing", 9000, {kTag, kTag, kTag, kHigh}},
  };
  // This is the position the row with -1 falls back to: at 7000 ms the tag of 5 seconds is the
  // current one.
  world.player.position = 7000;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    note->SyncHighlight(row.ms);
    EXPECT_EQ(tagColors(), row.colors);
  }
  // Colouring is not an edit by the learner, so it must not make the note ask to be saved.
  EXPECT_FALSE(note->Editor()->isModified());
  EXPECT_EQ(note->SyncMarker, TRhNoteMgr::kSyncIdle);
  EXPECT_FALSE(note->SyncBusy);
}

TEST_F(NoteHighlight, OneTagIsNeverHighlighted) {
  NoteWorld::Fill(*note, "[0:01.00] alone");
  // One call before the tag's time and one after it, so neither the ahead colour nor the highlight
  // may appear.
  note->SyncHighlight(500);
  note->SyncHighlight(1500);
  EXPECT_EQ(tagColors(), QList<TColor>{clWindowText});
}

TEST_F(NoteHighlight, SkippedWhileSomethingElseRuns) {
  struct Row {
    const char *name;
    std::function<void(NoteHighlight &)> set;
  } rows[] = {
      {"a file loads into the pane", [](NoteHighlight &t) { t.world.host.view.loading = true; }},
      {"the learner drags the scroll bar",
       [](NoteHighlight &t) { t.world.host.view.userScrolling = true; }},
      {"the main window opens subtitles",
       [](NoteHighlight &t) { t.world.host.subtitleLoading = true; }},
      {"the window's layout changes", [](NoteHighlight &t) { t.world.host.layoutBusy = true; }},
      {"a tag is being inserted", [](NoteHighlight &t) { t.world.host.insertBusy = true; }},
      {"the waveform view drags a mark",
       [](NoteHighlight &t) { t.world.host.waveDragging = true; }},
      {"the engine reformats", [](NoteHighlight &t) { t.note->Engine()->Formatting = true; }},
      {"only the dictation follows playback",
       [](NoteHighlight &t) { t.world.host.project.NotePaneMode = 1; }},
      {"less than 400 ms since the last pass", [](NoteHighlight &t) { t.world.ticks.step = 399; }},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // Makes a fresh, uncoloured note for the row. The world is shared by the rows, so its flags
    // and tick step are reset by hand at the end; the engine's Formatting flag goes with the old
    // note.
    SetUp();
    note->SyncHighlight(1000);  // a first pass: the first tag shows
    row.set(*this);
    // Were this pass not held back, the highlight would move from the first tag to the last.
    note->SyncHighlight(5000);
    EXPECT_EQ(tagColors().last(), clWindowText);
    EXPECT_EQ(tagColors().first(), kHigh);
    FakeNoteHost &host = world.host;
    host.view.loading = host.view.userScrolling = false;
    host.subtitleLoading = host.layoutBusy = host.insertBusy = host.waveDragging = false;
    host.project.NotePaneMode = 0;
    world.ticks.step = 1000;
  }
}

TEST_F(NoteHighlight, TypingMakesOldMarksStaleAndTheyAreRestoredByTime) {
  note->SyncHighlight(2000);
  note->Editor()->setSelection(0, 0);
  // Six characters in front shift the tags, so the positions remembered from the first pass no
  // longer fit.
  note->Editor()->replaceSelection(QStringLiteral("Title\r"));
  note->SyncHighlight(5000);
  // The first tag was passed over without being marked, so it keeps the window colour; the two
  // tags of 2 seconds lose their highlight and turn kTag at their new places.
  EXPECT_EQ(tagColors(), (QList<TColor>{clWindowText, kTag, kTag, kHigh}));
  EXPECT_EQ(NoteColorAt(*note->Editor(), 2), clWindowText);
}

}  // namespace
