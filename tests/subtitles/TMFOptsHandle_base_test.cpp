/*
 * Checks how the study layout and its files are kept and put back. The handle holds a record that
 * can be filled from the main window, written out by Persist(true, ...) and read by Persist(false,
 * ...), and RestoreLayout carries it back to the window. An empty media path keeps the layout in
 * the settings file, while a media path stores a project with its subtitle and note files. A fake
 * window stands in for the real one and logs the actions it is asked for.
 */
#include "subtitles/TMFOptsHandle_base.h"

#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/UpwardServices.h"
#include "subtitles/IStudyLayoutWindow.h"
#include "subtitles/TsrtH_Pool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The main window's side of the study project: its layout, the open media and
// the debug log.
struct FakeWindow : IStudyLayoutWindow, ICurrentMedia, IDebugLog {
  // Takes over three registrations and remembers the earlier holders, which the destructor puts
  // back, so one test's window does not stay registered for the next.
  FakeWindow() {
    previous = SetStudyLayoutWindow(this);
    previousMedia = SetCurrentMedia(this);
    previousLog = SetDebugLog(this);
  }
  ~FakeWindow() override {
    SetStudyLayoutWindow(previous);
    SetCurrentMedia(previousMedia);
    SetDebugLog(previousLog);
  }
  QString NoteFile() override { return note; }
  QString CurrentLayoutAction() override { return layout; }
  std::array<qint32, 6> PaneSizes() override { return sizes; }
  void SetPaneSizes(const std::array<qint32, 6> &s) override { sizes = s; }
  bool ActionChecked(const QString &a) override { return checked.contains(a); }
  void SetActionChecked(const QString &a, bool on) override {
    checked.removeAll(a);
    if (on) checked.append(a);
  }
  // The action is logged but not carried out, so the checked actions and sizes change just through
  // their own setters.
  void ExecuteAction(const QString &a) override { log.append("exec " + a); }
  QString ActionCaption(const QString &) override { return {}; }
  bool ActionVisible(const QString &) override { return true; }
  qint32 BottomPanelHeight() override { return bottom; }
  void SetBottomPanelHeight(qint32 h) override { bottom = h; }
  void RunLayoutAction(const QString &a) override { log.append("layout " + a); }
  void RefreshSlotWindows() override { log.append("refresh"); }
  QString CurrentDiscId() override { return {}; }
  QString CurrentMediaFile() override { return {}; }
  QString CurrentProjectDir() override { return {}; }
  bool MediaHasVideo() override { return video; }
  // Debug lines go into the same list as the actions, which lets a test check the order of both
  // together.
  void WriteDebugLine(const QString &line) override { log.append(line); }

  IStudyLayoutWindow *previous;
  ICurrentMedia *previousMedia;
  IDebugLog *previousLog;
  QString note = "/m/film.note.rtf";
  QString layout = "ActLout_SrtVw_Note_UB";
  // Six different values, so panes stored in the wrong order would be noticed.
  std::array<qint32, 6> sizes{10, 20, 30, 40, 50, 60};
  QStringList checked{"ActLoutO_Wform_srtBar_FilmBtm"};
  qint32 bottom = 222;
  bool video = true;
  QStringList log;
};

class StudyProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Must run before a handle is persisted: it places the settings file inside the temporary
    // folder, so each test starts without stored values.
    InitUserFileNames(dir.path());
  }
  QTemporaryDir dir;
};

TEST_F(StudyProjectTest, LayoutRoundTripsThroughSettingsIni) {
  TMFOptsHandle_base saved;
  saved.SetHandleName("FMFOpts_prog");
  saved.Record.LayoutAction = "ActLout_dict";
  saved.Record.PaneSizes = {1, 2, 3, 4, 5, 6};
  saved.Record.ShowCaptions = false;
  saved.Record.SubBarDefault = false;
  saved.Record.SubBarUnderFilm = true;
  saved.Record.BottomPanelHeight = 140;
  saved.NotePaneShare = 35;
  saved.NotePaneMode = TMFOptsHandle_base::kNotesAndDictation;
  ASSERT_TRUE(saved.Persist(true, ""));
  // The section is a fixed prefix plus the handle name. The list holds the six pane sizes, the
  // flags for captions, default bar and bar under the film (0, 0, 1), then panel height 140, note
  // share 35 and note mode 2.
  EXPECT_EQ(TIniFile(SetsIniFile).ReadString("TFmSvPlayer_MainFMFOpts_prog", "slAll", ""),
            "1!2!3!4!5!6!0!0!1!140!35!2");

  TMFOptsHandle_base loaded;
  loaded.SetHandleName("FMFOpts_prog");
  ASSERT_TRUE(loaded.Persist(false, ""));
  EXPECT_EQ(loaded.SlAllText(), saved.SlAllText());
  EXPECT_EQ(loaded.Record.LayoutAction, "ActLout_dict");

  // Another name means another section. Nothing is stored there, and reading still succeeds with
  // the defaults.
  TMFOptsHandle_base other;
  other.SetHandleName("FMFOpts_def");
  ASSERT_TRUE(other.Persist(false, ""));
  EXPECT_EQ(other.SlAllText(), TMFOptsHandle_base::kDefaultSlAll);
  EXPECT_EQ(other.Record.LayoutAction, TMFOptsHandle_base::kDefaultLayoutAction);
}

TEST_F(StudyProjectTest, DamagedSlAllKeepsDefaultsPerItem) {
  // Each item is judged alone: a missing or unreadable one takes its own default, so "x" in first
  // place becomes 50 and "y" in seventh becomes 1, while their neighbours are kept. Items after
  // the twelfth are dropped.
  const struct {
    const char *name;
    const char *stored;
    const char *read;
  } cases[] = {
      {"short list", "7!8", "7!8!50!50!50!50!1!1!0!110!50!0"},
      {"not numbers", "x!1!2!3!4!5!y!0!1!99!20!1", "50!1!2!3!4!5!1!0!1!99!20!1"},
      {"empty", "", TMFOptsHandle_base::kDefaultSlAll},
      {"too many", "1!1!1!1!1!1!1!1!1!1!1!1!1!1", "1!1!1!1!1!1!1!1!1!1!1!1"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TMFOptsHandle_base h;
    h.ReadSlAll(c.stored);
    EXPECT_EQ(h.SlAllText(), c.read);
  }
}

TEST_F(StudyProjectTest, ProjectStoresAndRestoresItsSubtitleSet) {
  TsrtH_Pool pool;
  const QString media = dir.filePath("film.avi");
  // All three files get the same SRT text, even the .lrc one, because the test compares paths and
  // not rows.
  for (const char *name : {"film.en.srt", "film.lrc", "film.cn.srt"}) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n\r\n");
  }
  ASSERT_TRUE(pool.LoadMain(dir.filePath("film.en.srt"), false, false));
  ASSERT_TRUE(pool.LoadAux1(dir.filePath("film.lrc")));
  ASSERT_TRUE(pool.LoadAux2(dir.filePath("film.cn.srt")));
  FakeWindow window;

  TMFOptsHandle saved;
  saved.SetHandleName("FMFOpts");
  saved.Record.ProjectDir = dir.filePath("prj/");
  // Copies the window's note file, sizes, panel height and checked bar action into the record,
  // along with the paths of the loaded subtitles. The window and pool must therefore be set up
  // first.
  saved.CollectFromUI();
  QString error;
  ASSERT_TRUE(saved.Persist(true, media, &error)) << error.toStdString();

  TMFOptsHandle loaded;
  // The result is not asserted here; Record.Found shows whether a stored project was read.
  loaded.Persist(false, media);
  EXPECT_TRUE(loaded.Record.Found);
  EXPECT_EQ(loaded.Record.MainSubFile, dir.filePath("film.en.srt"));
  EXPECT_EQ(loaded.Record.AuxSub1File, dir.filePath("film.lrc"));
  EXPECT_EQ(loaded.Record.AuxSub2File, dir.filePath("film.cn.srt"));
  EXPECT_EQ(loaded.GetPrjPath(), dir.filePath("prj/"));
  EXPECT_EQ(loaded.Record.NoteFile, "/m/film.note.rtf");
  EXPECT_EQ(loaded.Record.PaneSizes, window.sizes);
  EXPECT_EQ(loaded.Record.BottomPanelHeight, 222);
  // The fake window has just the "FilmBtm" bar action checked, which sets this flag and clears the
  // default one.
  EXPECT_TRUE(loaded.Record.SubBarUnderFilm);
  EXPECT_FALSE(loaded.Record.SubBarDefault);
}

TEST_F(StudyProjectTest, RestoreLayoutAppliesTheRecord) {
  FakeWindow window;
  window.video = false;
  window.checked.clear();
  TMFOptsHandle_base h;
  h.Record.PaneSizes = {5, 5, 5, 5, 5, 5};
  h.Record.SubBarDefault = false;
  h.Record.BottomPanelHeight = 90;
  h.Record.LayoutAction = "ActLout_Note";
  h.RestoreLayout(true);
  EXPECT_EQ(window.sizes, h.Record.PaneSizes);
  // Neither bar flag is set in the record, so without video the normal bar is chosen.
  EXPECT_TRUE(window.ActionChecked("ActLoutO_Wform_srtBar_Normal"));  // no video
  // Called with true, the restore sets the sizes and the checked action but executes nothing and
  // writes no debug line.
  EXPECT_TRUE(window.log.isEmpty());
  h.RestoreLayout(false);
  EXPECT_EQ(window.bottom, 90);
  // The bar action comes first, then the layout action, then the refresh of the slot windows, with
  // a debug line after each step.
  EXPECT_EQ(window.log,
            (QStringList{"exec ActLoutO_Wform_srtBar_Normal", "FMFOpts_Restore_Layout02",
                         "layout ActLout_Note", "FMFOpts_Restore_Layout03", "refresh",
                         "FMFOpts_Restore_Layout04"}));
}

}  // namespace
