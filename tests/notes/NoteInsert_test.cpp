/*
 * Drives InsertTimeMark of a note pane against two small subtitle texts and compares the pane's
 * whole text afterwards. The fixture parses the texts once per test, and useSubtitles publishes
 * the wanted combination through the fake host's snapshot before an insertion. The editor's text,
 * the host's flags and its set of checked actions carry over from one insertion to the next, so a
 * test that wants to judge an insertion alone refills the pane first.
 */
#include "NotePaneRig.h"
#include "notes/TRhNotSubMgr_Note.h"
#include "subtitles/TSrtHandle.h"

#include <gtest/gtest.h>

namespace {

const char *kMainSrt =
    "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello there\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,500\r\nNo. 12\r\n\r\n"
    "3\r\n00:00:05,000 --> 00:00:06,500\r\nLast one\r\n\r\n";
// Has no sentence at 3 s, and its first one ends 100 ms earlier than the main one.
const char *kAuxSrt =
    "1\r\n00:00:01,000 --> 00:00:02,400\r\n你好\r\n\r\n"
    "2\r\n00:00:05,000 --> 00:00:06,000\r\n最后\r\n\r\n";

enum Subs { kNone, kMain, kAux, kBoth };

class NoteInsert : public ::testing::Test {
 protected:
  void SetUp() override {
    main.LoadFromText(QString::fromUtf8(kMainSrt));
    aux.LoadFromText(QString::fromUtf8(kAuxSrt));
    note = world.Make<TRhNotSubMgr_Note>();
  }
  void useSubtitles(Subs subs) {
    TNoteSubtSnapshot &s = world.host.snapshot;
    s = {};
    // Replaces the whole snapshot, so it must run before the auxiliary fields are set; for kBoth
    // the next step adds them to it.
    if (subs == kMain || subs == kBoth) s = {"/m/film.srt", {}, &main, nullptr};
    if (subs == kAux || subs == kBoth) {
      s.Aux1File = "/m/film.chs.srt";
      s.Aux1 = &aux;
    }
    // The cache lives in the host, so auxiliary texts gathered for the previous combination could
    // otherwise still be there.
    world.host.auxCache.clear();
  }

  NoteWorld world;
  TSrtHandle main;
  TSrtHandle aux;
  // Declared last so that it is destroyed first, while the host it points to and the subtitles
  // still exist.
  std::unique_ptr<TRhNotSubMgr_Note> note;
};

TEST_F(NoteInsert, FourKindsWithAndWithoutSubtitles) {
  struct Row {
    const char *name;
    Subs subs;
    qint32 ms;
    // With snap the tag gets the start of the sentence: 1500 lies in 1000 to 2500 and gives
    // 0:01.00, without it 0:01.50. With autoPos the mark goes in by time among the tags and ends
    // with an empty line; without it the mark goes in at the caret.
    bool snap, autoPos;
    const char *before;
    const char *after;
  } rows[] = {
      {"SA, both subtitles", kBoth, 1500, true, true, "", "[0:01.00] Hello there\n  你好\n\n"},
      {"SA, the main subtitle", kMain, 1500, true, true, "", "[0:01.00] Hello there\n\n"},
      {"SA, the auxiliary subtitle", kAux, 1500, true, true, "", "[0:01.00] 你好\n\n"},
      {"SA, no subtitle: a bare tag at the time", kNone, 1500, true, true, "", "[0:01.50] \n\n"},
      {"SA, a row-number placeholder is dropped", kMain, 3500, true, true, "", "[0:03.00] \n\n"},
      {"SC, at the caret", kBoth, 1500, true, false, "", "[0:01.00] Hello there\n  你好\n"},
      {"MA, the player time", kBoth, 1500, false, true, "", "[0:01.50] Hello there\n  你好\n\n"},
      {"MC, the player time at the caret", kMain, 1500, false, false, "",
       "[0:01.50] Hello there\n"},
      {"SA, a tag already at the sentence start", kMain, 1800, true, true,
       "[0:01.00] Hello there\n\n", "[0:01.00] Hello there\n\n"},
      {"MA, even with a tag at the sentence start", kMain, 1800, false, true,
       "[0:01.00] Hello there\n\n", "[0:01.00] Hello there\n\n[0:01.80] Hello there\n\n"},
      {"SA, in time order between two tags", kMain, 3500, true, true,
       "[0:01.00] a\n\n[0:05.00] c\n\n", "[0:01.00] a\n\n[0:03.00] \n\n[0:05.00] c\n\n"},
      {"SA, before the first tag", kMain, 1200, true, true, "[0:05.00] c\n\n",
       "[0:01.00] Hello there\n\n[0:05.00] c\n\n"},
      {"SA, behind the last tag", kMain, 5500, true, true, "[0:01.00] a\n\n",
       "[0:01.00] a\n\n[0:05.00] Last one\n\n"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    useSubtitles(row.subs);
    NoteWorld::Fill(*note, QString::fromUtf8(row.before));
    note->InsertTimeMark(row.ms, row.snap, row.autoPos);
    EXPECT_EQ(NoteText(*note->Editor()).toStdString(), std::string(row.after));
    EXPECT_FALSE(world.host.insertBusy);
  }
}

TEST_F(NoteInsert, IncludeActionsChooseTheTexts) {
  useSubtitles(kBoth);
  world.host.checked.remove("ActIncludeEng");
  note->InsertTimeMark(1500, true, true);
  // The tag indent of one blank is followed directly by the second line's indent of two, hence
  // three blanks.
  EXPECT_EQ(NoteText(*note->Editor()).toStdString(), "[0:01.00]   你好\n\n");
  world.host.checked.remove("ActIncludeChi");
  // A tag left at 0:01.00 would make the next snapped insertion at 1500 change nothing.
  NoteWorld::Fill(*note, "");
  note->InsertTimeMark(1500, true, true);
  EXPECT_EQ(NoteText(*note->Editor()).toStdString(), "[0:01.00] \n\n");
}

TEST_F(NoteInsert, AnInsertionRunsOnceAndResyncs) {
  useSubtitles(kMain);
  world.host.checked.insert("ActEditSynchronize");
  // Lies past the tag that 5500 snaps to, 5000, so the highlight must end there whatever times
  // were inserted.
  world.player.position = 5200;
  note->InsertTimeMark(1500, true, true);
  note->InsertTimeMark(5500, true, true);
  // The synchronize switch is back and the highlight moved to the play time.
  EXPECT_TRUE(note->Engine()->FollowPlayback);
  EXPECT_EQ(note->Highlighter().MarkCount(), 1);
  EXPECT_EQ(note->Highlighter().GetMark(0).Time, 5000);
  // A running highlight pass holds an insertion back only for a while.
  note->SyncBusy = true;
  note->InsertTimeMark(3500, false, true);
  // The count stays at the two tags of the earlier calls: the held-back call adds none, yet leaves
  // the busy flag clear.
  EXPECT_EQ(note->Engine()->GetLinkCount(), 2);
  EXPECT_FALSE(world.host.insertBusy);
}

}  // namespace
