/*
 * Drives the note pane and the dictation pane through their editor events and reads the results
 * from the fake player and host, which log their calls as strings. The fixture fills a note with
 * three time tags, the last one later than the media's end in the seek test. Mouse points stand
 * for text positions here: x is the index of the character under the pointer. Since the logs grow
 * through a test, later expectations include the calls made by earlier events.
 */
#include "NotePaneRig.h"
#include "notes/TRhNotSubMgr_Note.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TsrtH_Pool.h"

#include <gtest/gtest.h>

namespace {

// The world is declared before the note, so it is destroyed after it and the fakes outlive the
// pane that uses them.
class NoteEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    note = world.Make<TRhNotSubMgr_Note>();
    NoteWorld::Fill(*note, "[0:01.00] one\n[0:05.00] five\n[9:59.00] past the end");
  }
  NoteWorld world;
  std::unique_ptr<TRhNotSubMgr_Note> note;
};

TEST_F(NoteEvents, KeysTheNotePaneTakesOrBlocks) {
  struct Row {
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool swallowed;
  } rows[] = {
      {"Ctrl+E would centre the paragraph", Qt::Key_E, Qt::ControlModifier, true},
      {"Ctrl+5 would change the line spacing", Qt::Key_5, Qt::ControlModifier, true},
      {"Ctrl+C copies", Qt::Key_C, Qt::ControlModifier, false},
      {"E types", Qt::Key_E, Qt::NoModifier, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(note->OnEditorKeyDown(row.key, row.modifiers), row.swallowed);
  }
  // "." goes to the edit itself; other ASCII the manager types, in the
  // editor's font even right behind a tag.
  EXPECT_FALSE(note->OnEditorKeyPress(u'.'));
  // A Chinese character lies outside ASCII, so the manager leaves it to the edit.
  EXPECT_FALSE(note->OnEditorKeyPress(QChar(0x4F60)));
  TRxTextAttributesW &sel = note->Editor()->SelAttributes();
  // "[0:01.00]" takes positions 0 to 8, so 9 is the caret place right behind the tag, where typed
  // text could pick up the tag's font.
  note->Editor()->setSelection(9, 9);
  EXPECT_TRUE(note->OnEditorKeyPress(u'x'));
  EXPECT_EQ(NoteText(*note->Editor()).left(11), "[0:01.00]x ");
  // Selects the x just typed, so that the selection attributes report its size.
  note->Editor()->setSelection(9, 10);
  TFontSpec editorFont;
  note->Editor()->DefAttributes().AssignTo(editorFont);
  EXPECT_EQ(sel.GetSize(), editorFont.size);
  // Following playback, the pane takes no keys at all.
  note->Engine()->FollowPlayback = true;
  EXPECT_TRUE(note->OnEditorKeyDown(Qt::Key_A, Qt::NoModifier));
  EXPECT_TRUE(note->OnEditorKeyPress(u'a'));
}

TEST_F(NoteEvents, AClickOnATagSeeksThere) {
  // The last tag stands for 9:59, or 599000 ms, beyond this duration, so its click is expected to
  // seek to 60000 instead.
  world.player.duration = 60000;
  note->OnEditorMouseDown(Qt::LeftButton, {}, QPoint(3, 0));   // inside "[0:01.00]"
  note->OnEditorMouseDown(Qt::LeftButton, {}, QPoint(12, 0));  // on "one"
  // Position 17 is inside the second tag, which starts at 14, but the right button must not seek:
  // no "goto 5000" appears in the log below.
  note->OnEditorMouseDown(Qt::RightButton, {}, QPoint(17, 0));
  const int late = int(NoteText(*note->Editor()).indexOf("[9:59")) + 2;
  note->OnEditorMouseDown(Qt::LeftButton, {}, QPoint(late, 0));
  EXPECT_EQ(world.player.calls, (QStringList{"goto 1000", "goto 60000"}));
  // The mark keeps the tag's own time; only the seek is held to the duration.
  EXPECT_EQ(note->Highlighter().GetMark(0).Time, 599000);
  EXPECT_EQ(note->OnEditorMouseMove(QPoint(3, 0)), Qt::PointingHandCursor);
  EXPECT_EQ(note->OnEditorMouseMove(QPoint(12, 0)), Qt::IBeamCursor);
}

TEST_F(NoteEvents, ARightClickPausesShowsTheMenuAndResumes) {
  note->OnEditorMouseUp(Qt::RightButton, {}, QPoint(3, 0), QPoint(100, 100));
  // Releasing the left button adds nothing: the single pause, menu and resume come from the right
  // click above.
  note->OnEditorMouseUp(Qt::LeftButton, {}, QPoint(3, 0), QPoint(100, 100));
  EXPECT_EQ(world.player.calls, (QStringList{"pause", "resume"}));
  EXPECT_EQ(world.host.calls, QStringList{"menu 0"});
  // A detached pane leaves playback alone, so the player's log stays at its two earlier calls.
  note->Detached = true;
  note->OnEditorMouseUp(Qt::RightButton, {}, QPoint(3, 0), QPoint(100, 100));
  EXPECT_EQ(world.player.calls.size(), 2);
}

// Paused (at a sentence end, say), the menu leaves the lesson paused.
TEST_F(NoteEvents, ARightClickWhilePausedDoesNotStartPlayback) {
  world.player.playing = false;
  note->OnEditorMouseUp(Qt::RightButton, {}, QPoint(3, 0), QPoint(100, 100));
  EXPECT_EQ(world.host.calls, QStringList{"menu 0"});
  EXPECT_TRUE(world.player.calls.isEmpty());
}

TEST_F(NoteEvents, TheDictationPaneFollowsTheMainSubtitle) {
  TsrtH_Pool pool;
  auto dictation = world.Make<TRhNotSubMgr>();
  EXPECT_EQ(dictation->Editor()->objectName(), "rhnote_lrc");
  dictation->UpdateReadOnly();
  EXPECT_TRUE(dictation->Editor()->ReadOnly());
  EXPECT_EQ(NoteText(*dictation->Editor()), TRhNoteMgr::DictationPlaceholder());
  EXPECT_FALSE(world.host.dictationSave);
  // With no dictation subtitle loaded the pane is read-only and shows its placeholder, so even a
  // plain letter is swallowed.
  EXPECT_TRUE(dictation->OnEditorKeyDown(Qt::Key_A, {}));
  dictation->OnEditorMouseUp(Qt::RightButton, {}, {}, {});
  // UpdateReadOnly has to run again after the main subtitle changes; it is what lifts the
  // read-only state and enables saving.
  pool.Main = new TLrcRtfHandle;
  EXPECT_TRUE(IsLrcRtfSubtitleActive());
  dictation->UpdateReadOnly();
  EXPECT_FALSE(dictation->Editor()->ReadOnly());
  EXPECT_TRUE(world.host.dictationSave);
  NoteWorld::Fill(*dictation, "[>d]\n[0:01.00] a\n[0:02.00] b\n[0:03.00] c\n[/d]");
  dictation->OnEditorKeyUp(Qt::Key_A, {});
  dictation->OnEditorMouseUp(Qt::RightButton, {}, {}, {});
  // "menu 2" belongs to the right click on the read-only pane and "menu 1" to the one after a
  // dictation was loaded.
  EXPECT_EQ(world.host.calls, (QStringList{"menu 2", "dictation changed", "menu 1"}));
  // The time-mark commands.
  dictation->Editor()->setSelection(0, 0);
  // The caret stands in front of the first tag, so the first step goes to link 0 rather than link
  // 1.
  dictation->GotoNextLink();
  EXPECT_EQ(dictation->CurLinkIndex(), 0);
  dictation->GotoNextLink();
  EXPECT_EQ(dictation->CurLinkIndex(), 1);
  EXPECT_EQ(world.player.calls.mid(world.player.calls.size() - 2),
            (QStringList{"goto 1000", "goto 2000"}));
  // At 3100 ms the latest tag already reached is the one at 3000, index 2. The block marks around
  // the text do not count as links.
  world.player.position = 3100;
  dictation->SyncToMediaPos();
  EXPECT_EQ(dictation->CurLinkIndex(), 2);
  EXPECT_EQ(dictation->LinkCount(), 3);
}

}  // namespace
