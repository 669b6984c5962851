/*
 * Checks how a subtitle manager passes changes on to the editor, the waveform, the undo form and
 * the other views, and which controls it enables. Every fake view writes its calls into one shared
 * log, so a single joined string proves both which views were reached and in what order. The
 * notices are sent either straight to the manager or through the hooks it puts on the main handle.
 * The log has to be cleared before each step, since loading and attaching fill it too.
 */
#include "SubManagerRig.h"

#include "foundation/SharedUtils.h"
#include "subtitles/TSrtHandle_base.h"

#include <gtest/gtest.h>

namespace {

// A main SRT of five rows with the current row 2, every view present.
class SubManagerViews : public ::testing::Test, public SubManagerRig {
 protected:
  // The views are attached before the media is loaded, so the load already works with all of them.
  // The final clear removes what that load logged, and the tests can compare the entire log.
  void SetUp() override {
    WriteSrt(path("film.srt"), 5, "en");
    WriteSrt(path("film.cn.srt"), 5, "cn");
    attachViews();
    loadMedia();
    pool->Main->CurrentRow = 2;
    log.calls.clear();
  }
};

// Names the sender of a notice. The manager tells senders apart by object identity, so the test
// maps each value to the very object that the fake view owns.
enum class Source {
  WaveLayer,
  Dictation,
  Editor,
  ShiftDialog,
  ExpandDialog,
  UndoStep,
  Manager,
  Marker,
  MainWindow,
  None
};

// The two defaults describe the usual case, an SRT main with editor and waveform attached; rows
// name them only when they differ.
struct NoticeCase {
  const char *name;
  Source source;
  int kind;
  const char *expected;
  bool lrcRtfMain = false;
  bool viewsPresent = true;
};

// Refreshing one row ends with the focus on row 2, the current row set by the fixture, not on row
// 3 that the notice carries.
const char *const kRefreshRow = "aux.Refresh,editor.RefreshRow,editor.Focus(2)";

TEST_F(SubManagerViews, ChangeNoticesReachTheViewsBySourceAndKind) {
  QObject mainWindow;
  auto sourceOf = [&](Source s) -> QObject * {
    switch (s) {
      case Source::WaveLayer:
        return &wave.layer;
      case Source::Dictation:
        return &note.dictation;
      case Source::Editor:
        return &editor.self;
      case Source::ShiftDialog:
        return &editor.shiftDialog;
      case Source::ExpandDialog:
        return &editor.expandDialog;
      case Source::UndoStep:
        return &undo.step;
      case Source::Manager:
        return manager.get();
      case Source::Marker:
        // A static marker object that stands for no view: notices sent with it make both waveform
        // and editor follow.
        return TSubManager::FollowMarker();
      case Source::MainWindow:
        return &mainWindow;
      case Source::None:
        return nullptr;
    }
    return nullptr;
  };
  const QString refresh = kRefreshRow;
  const NoticeCase rows[] = {
      {"waveform: follow", Source::WaveLayer, 8, "editor.Follow"},
      {"waveform: sentence deleted", Source::WaveLayer, 2, kRefreshRow},
      {"waveform: marks dragged", Source::WaveLayer, 3, kRefreshRow},
      {"waveform: edge moved on an SRT", Source::WaveLayer, 4, "editor.RefreshAfterInsert"},
      {"waveform: edge moved on a dictation", Source::WaveLayer, 4,
       "editor.RefreshAfterInsert,note.Tag(3,4500)", true},
      {"waveform: kind 5 does nothing", Source::WaveLayer, 5, ""},
      {"waveform: sentence added", Source::WaveLayer, 0, kRefreshRow},
      {"dictation manager", Source::Dictation, 10,
       "aux.Refresh,editor.RefreshRow,editor.Focus(2),wave.Select,aux.Refresh"},
      {"dictation manager without editor or waveform", Source::Dictation, 10, "aux.Refresh", false,
       false},
      {"editor: time step", Source::Editor, 1, "wave.Select"},
      {"editor: row appended", Source::Editor, 6, "wave.Select"},
      {"editor: line editor applied", Source::Editor, 7, "wave.Select"},
      {"editor: kind 4 does nothing", Source::Editor, 4, ""},
      {"time shift applied", Source::ShiftDialog, 1, "wave.Select,editor.RefreshAfterInsert"},
      {"lengthening closed after a change", Source::ExpandDialog, 9,
       "aux.Refresh,editor.RefreshRow"},
      {"time dialog: other kinds do nothing", Source::ShiftDialog, 2, ""},
      {"undo step", Source::UndoStep, 2, "wave.Recalc,aux.Refresh,editor.RefreshRow"},
      {"the manager itself", Source::Manager, 0,
       "wave.Select,aux.Refresh,editor.RefreshRow,editor.Focus(2)"},
      {"follow marker", Source::Marker, 8, "wave.Select,editor.Follow"},
      {"follow marker without views", Source::Marker, 8, "", false, false},
      {"merge from the main window refreshes nothing", Source::MainWindow, 3, ""},
      {"no source", Source::None, 2, ""},
  };
  for (const NoticeCase &row : rows) {
    SCOPED_TRACE(row.name);
    // Changing the format code is enough to make the loaded SRT count as a dictation for the
    // manager, so no dictation file is needed.
    pool->Main->FormatCode = row.lrcRtfMain ? 1 : 0;
    // Only the editor and the waveform are detached. The auxiliary refresh still appears in such
    // rows because it doesn't depend on them.
    manager->SetEditor(row.viewsPresent ? &editor : nullptr);
    manager->SetWave(row.viewsPresent ? &wave : nullptr);
    log.calls.clear();
    // Row 3 and time 4500 are the same for all rows, but they come out only as note.Tag(3,4500),
    // when an edge is moved on a dictation.
    manager->OnSubtChanged(sourceOf(row.source), row.kind, 3, 4500);
    EXPECT_EQ(log.joined(), row.expected);
  }
}

TEST_F(SubManagerViews, HookedHandlesReportThroughTheManager) {
  TSrtHandle_base *main = pool->Main;
  EXPECT_EQ(main->SaveDialog, &host.saveDialog);
  // Calls the hook as the editor would. The result matches the direct notice of kind 1 in the
  // table, so the hook passes sender and kind on unchanged.
  main->OnChanged(&editor.self, 1, -1, -1);
  EXPECT_EQ(log.joined(), "wave.Select");

  log.calls.clear();
  main->DeleteRowNotify(1);
  // The deletion is enclosed by a before and an after record with the same arguments; undo needs
  // both sides to restore the row.
  EXPECT_EQ(log.joined(), "undo.Before(2,1,1),undo.After(2,1,1)");

  // The hooks stay on the handle after the undo form is gone, so they have to check for it at each
  // call.
  manager->SetUndo(nullptr);
  log.calls.clear();
  main->DeleteRowNotify(1);
  EXPECT_EQ(log.joined(), "") << "edits without the undo form record nothing";
}

TEST_F(SubManagerViews, HandlesOutliveTheManagerWithoutItsHooks) {
  TSrtHandle_base *main = pool->Main;
  // The pool keeps the handles alive, so the manager must take its hooks and the save dialog off
  // them when it is destroyed; a hook left behind would call into freed memory.
  manager.reset();
  EXPECT_FALSE(main->OnChanged);
  EXPECT_FALSE(main->OnRowSelected);
  EXPECT_FALSE(main->OnBeforeEdit);
  EXPECT_EQ(main->SaveDialog, nullptr);
  EXPECT_EQ(SubtitleCodePageChoice(), 0) << "the pool no longer reaches the freed manager";
  // Editing still has to work with every hook empty; the line passes if it simply returns.
  main->DeleteRowNotify(0);
}

TEST_F(SubManagerViews, RowFocusMarksTheSentenceOnlyForTheEditor) {
  struct Row {
    const char *name;
    bool fromEditor, hasManager, loaded, throws;
    const char *expected;
  } rows[] = {
      {"editor row with a loaded waveform", true, true, true, false, "wave.Select"},
      {"another sender", false, true, true, false, ""},
      {"waveform picture not loaded", true, true, false, false, ""},
      {"waveform without its manager", true, false, true, false, ""},
      {"a failing mark is swallowed", true, true, true, true, "wave.Select"},
  };
  QObject other;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    wave.hasManager = row.hasManager;
    wave.loaded = row.loaded;
    // The fake logs the call and then throws, so the row expects the entry, and the loop can only
    // go on if the hook catches the exception.
    wave.throwOnSelect = row.throws;
    log.calls.clear();
    // The sender is compared with the editor object: a selection from elsewhere must not move the
    // mark in the waveform.
    pool->Main->OnRowSelected(row.fromEditor ? &editor.self : &other);
    EXPECT_EQ(log.joined(), row.expected);
  }
}

TEST_F(SubManagerViews, RefreshVisitsTheViewsInOrder) {
  manager->OpenSubtFile(path("film.cn.srt"), true);
  EXPECT_EQ(log.joined(),
            "editor.ResetGrid,bar.Rebind,wave.Bind,wave.Draw,editor.Reload,viewer.Refresh,"
            "note.Names,note.ReadOnly,undo.ClearAll")
      << "the editor lets the old handles go before the pool frees them";
  // Binding happens in the middle of the refresh, so this makes sure that the waveform got the new
  // main and not the handle being replaced.
  EXPECT_EQ(wave.bound, pool->Main);

  log.calls.clear();
  // The editor is passed as the one who asks, which is why editor.Reload is absent here although
  // its grid is still reset first.
  manager->OpenSubtFile(path("film.srt"), false, &editor.self);
  EXPECT_EQ(log.joined(), "editor.ResetGrid,bar.Rebind,viewer.Refresh,note.Names,note.ReadOnly")
      << "an auxiliary keeps undo and the waveform; the asking editor reloads itself";
}

TEST(SubManagerControls, FollowTheMainSubtitleAndRepeatMode) {
  struct Row {
    const char *name;
    const char *mainFile;  // empty: none
    bool editor;
    quint8 repeatMode;
    quint8 screen;
    TSubtControlStates expected;
  } rows[] = {
      {"SRT, editor, sentence repeat",
       "film.srt",
       true,
       3,
       0,
       {true, false, true, true, true, true, true}},
      {"LRC without editor in the A-B key mode",
       "film.lrc",
       false,
       1,
       1,
       {false, false, false, false, true, true, true}},
      {"dictation in full screen, pause at sentence end",
       "film.lrc-rtf",
       false,
       4,
       3,
       {true, true, false, true, true, false, true}},
      {"no main subtitle", "", true, 0, 0, {false, false, false, false, false, false, false}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    SubManagerRig t;
    WriteSrt(t.path("film.srt"), 3, "en");
    WriteLrc(t.path("film.lrc"), 3, "x");
    // A dictation with no rows is enough, because the control states depend on the format and not
    // on the content.
    WriteLrc(t.path("film.lrc-rtf"), 0, "");
    if (row.editor) t.manager->SetEditor(&t.editor);
    t.player.repeatMode = row.repeatMode;
    // A global, so it must be set before the files are, when the states are worked out, and put
    // back to 0 afterwards for the tests that follow.
    MainScreenState = row.screen;
    // An empty name loads no main, and then every control is expected to be off, even with the
    // editor attached.
    t.manager->SetSubtFiles(QString(row.mainFile).isEmpty() ? QString() : t.path(row.mainFile), {},
                            {});
    EXPECT_TRUE(t.host.controls == row.expected);
    MainScreenState = 0;
  }
}

}  // namespace
