/*
 * Drives a subtitle manager through loading, switching, swapping, creating and importing, and
 * checks which files end up in the pool's Main, Aux1 and Aux2 places. The tests write small files
 * into the rig's folder, script the answers of the fake dialogs and then call the manager. The
 * outcome is read from the pool's handles, the recorded messages and prompts, and a call log
 * shared by the fakes. Files and answers must be in place before the call that uses them. Where
 * the order or the absence of calls matters, the log is cleared after the setup, so that it holds
 * only the step under test.
 */
#include "SubManagerRig.h"

#include "foundation/ConstStrings.h"
#include "shell/subtitle_manager/TSubIOMgr.h"
#include "subtitles/LinkNoteTestSupport.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TRxLrcLinkNoting.h"
#include "subtitles/TSrtHandle_base.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// An empty place gives a null string, which QString compares as equal to "", so the tables can
// write "" for "no handle here" and need no separate null check.
QString nameOf(const TSrtHandle_base *handle) {
  return handle ? QFileInfo(handle->FileName).fileName() : QString();
}

// film.srt (main) and film.cn.srt (first auxiliary) found beside the media,
// film.lrc lying there too.
void loadSrtPair(SubManagerRig &t) {
  WriteSrt(t.path("film.srt"), 5, "en");
  WriteSrt(t.path("film.cn.srt"), 5, "cn");
  WriteLrc(t.path("film.lrc"), 4, "lrc");
  // The load comes last because it is the step that looks for files beside the media; a file
  // written later would not be picked up by it.
  t.loadMedia();
}

// The text of a row as the editor changes it (stored and shown).
void editRow(TSrtHandle_base *handle, int row, const QString &text) {
  handle->SetRawText(row, text);
  handle->SetText(row, text);
  // The flag is set by hand so that the save question and the silent save of an auxiliary have
  // something to act on.
  handle->SetModified(true);
}

void editMain(SubManagerRig &t) { editRow(t.pool->Main, 0, "edited"); }

// The text of a file the handles wrote (UTF-16LE with its mark) or of a plain one.
QString ReadText(const QString &path) {
  const QByteArray bytes = ReadAll(path);
  // Plain files carry no mark and are read byte for byte. A file that was never written must also
  // end up as text without "edited", which the save table relies on for film.mine.srt.
  if (!bytes.startsWith("\xFF\xFE")) return QString::fromLatin1(bytes);
  // The two bytes of the mark are skipped and the rest is counted in 16-bit units: a file of 12
  // bytes gives (12 - 2) / 2 = 5 units.
  return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                            (bytes.size() - 2) / 2);
}

// Fixture for the tests that need one rig only. The table tests use plain TEST and build a new rig
// for each row instead, so that no row sees the files, handles or answers of the one before.
class SubManagerTest : public ::testing::Test, public SubManagerRig {
 protected:
  TSrtHandle_base *main() const { return pool->Main; }
  TSrtHandle_base *aux1() const { return pool->Aux1; }
  // The leading :: is needed: inside the class the bare name finds this member first, which hides
  // the free function that takes the rig.
  void loadSrtPair() { ::loadSrtPair(*this); }
  void editMain() { ::editMain(*this); }
};

// One way of opening a media: prepare sets up the disk and the stored record, the other fields say
// what must follow. An empty file name means an empty place, and a null message means that nothing
// may be told to the user.
struct MediaLoadCase {
  const char *name;
  std::function<void(SubManagerRig &)> prepare;
  const char *main;
  const char *aux1;
  const char *aux2;
  int extractions;
  int prompts;
  const char *message;
};

TEST(SubManagerTable, LoadsTheSubtitlesOfANewlyOpenedMedia) {
  // Fills the host's record as if the media had been opened before with these three files. The
  // names are stored whether or not the files exist; the missing flag alone says that one is gone,
  // so it has to agree with what the row writes.
  auto stored = [](SubManagerRig &t, const char *m, const char *a1, const char *a2, bool missing) {
    t.host.record.Found = t.host.record.HasSubFiles = true;
    t.host.record.SubFileMissing = missing;
    t.host.record.MainSubFile = t.path(m);
    t.host.record.AuxSub1File = t.path(a1);
    t.host.record.AuxSub2File = t.path(a2);
  };
  // The prompt count separates the first opens, which make one waveform offer, from the rows whose
  // record is already found, which make none.
  const MediaLoadCase rows[] = {
      {"first open: SRT main and Chinese SRT auxiliary",
       [](SubManagerRig &t) {
         WriteSrt(t.path("film.srt"), 3, "en");
         WriteSrt(t.path("film.cn.srt"), 3, "cn");
       },
       "film.srt", "film.cn.srt", "", 0, 1, nullptr},
      {"first open: an LRC alone", [](SubManagerRig &t) { WriteLrc(t.path("film.lrc"), 3, "x"); },
       "film.lrc", "", "", 0, 1, nullptr},
      {"first open without subtitles: times from the VobSub pair",
       [](SubManagerRig &t) {
         // SRT text stands in for both halves of the pair. The times come from the rig's
         // extractor, which is why this row expects one extraction and a main named after its
         // output.
         WriteSrt(t.path("film.idx"), 1, "idx");
         WriteSrt(t.path("film.sub"), 1, "sub");
       },
       "film.idxsub.English.srt", "", "", 1, 1, nullptr},
      {"known media without a stored set",
       [](SubManagerRig &t) {
         WriteSrt(t.path("film.srt"), 3, "en");
         t.host.record.Found = true;
       },
       "film.srt", "", "", 0, 0, nullptr},
      {"stored set, loaded as stored",
       [&](SubManagerRig &t) {
         WriteSrt(t.path("film.srt"), 3, "en");
         WriteSrt(t.path("film.cn.srt"), 3, "cn");
         WriteLrc(t.path("film.lrc"), 3, "x");
         stored(t, "film.lrc", "film.srt", "film.cn.srt", false);
       },
       "film.lrc", "film.srt", "film.cn.srt", 0, 0, nullptr},
      {"stored set with a missing file: reset through the dialog",
       [&](SubManagerRig &t) {
         WriteSrt(t.path("film.srt"), 3, "en");
         stored(t, "film.gone.srt", "film.srt", "film.none.srt", true);
         // The dialog hands back a main that still doesn't exist. This closes all three places,
         // although film.srt, chosen as the first auxiliary, is on disk.
         t.dialogs.chosen = {t.path("film.gone.srt"), t.path("film.srt"), {}};
       },
       "", "", "", 0, 0, "missing subtitle files. reset it!"},
  };
  for (const MediaLoadCase &row : rows) {
    SCOPED_TRACE(row.name);
    SubManagerRig t;
    row.prepare(t);
    t.manager->LoadSubtsForMedia();
    EXPECT_EQ(nameOf(t.pool->Main), row.main);
    EXPECT_EQ(nameOf(t.pool->Aux1), row.aux1);
    EXPECT_EQ(nameOf(t.pool->Aux2), row.aux2);
    EXPECT_EQ(t.manager->MainLoaded(), QString(row.main) != "");
    EXPECT_EQ(t.extractor.calls.size(), row.extractions);
    EXPECT_EQ(t.generator.prompts.size(), row.prompts);
    // Only the first message is compared, and the list is tested for emptiness before it is
    // indexed, because most rows tell nothing.
    EXPECT_EQ(t.messages.shown().isEmpty() ? QString() : t.messages.shown()[0].text,
              QString(row.message ? row.message : ""));
    // The hide buttons must follow the places one by one: each is on exactly when its handle
    // exists.
    const TSubtHideButtons buttons{t.pool->Main != nullptr, t.pool->Aux1 != nullptr,
                                   t.pool->Aux2 != nullptr};
    EXPECT_TRUE(t.host.hideButtons == buttons);
    if (t.pool->Main) {
      EXPECT_TRUE(t.pool->Main->OnChanged) << "the main handle is hooked";
      EXPECT_EQ(t.pool->Main->MediaLength, 10000);
    }
    if (t.pool->Aux1) {
      EXPECT_FALSE(t.pool->Aux1->OnChanged) << "auxiliary handles are not hooked";
    }
  }
}

// A subtitle that can't be read, or isn't the format its name says, is told
// to the learner and leaves no subtitle loaded: no handle without rows that
// the program would take for the lesson's subtitle.
TEST(SubManagerTable, UnreadableAndUnparsableSubtitlesAreToldAndNotLoaded) {
  // Reading the process's own memory from its start fails, even for root.
  const auto unreadable = [](const QString &file) {
    ASSERT_TRUE(QFile::link("/proc/self/mem", file));
  };
  // Writes a script with one valid-looking karaoke line but without the "karaoke.clear;" line, so
  // the name promises a format that the content doesn't keep.
  const auto headless = [](const QString &file) {
    QFile script(file);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("karaoke.add('00:01.000', '00:02.000', 'x', '500');\r\n");
  };
  const struct {
    const char *name;
    const char *file;
    std::function<void(const QString &)> make;
    std::function<void(SubManagerRig &, const QString &)> open;
    const char *told;
  } rows[] = {
      {"an unreadable SRT found for a new media", "film.srt", unreadable,
       [](SubManagerRig &t, const QString &) { t.manager->LoadSubtsForMedia(); },
       "can not read the file: "},
      {"a karaoke script without its header opened as the main subtitle", "film.ksc", headless,
       [](SubManagerRig &t, const QString &file) { t.manager->OpenSubtFile(file, true); },
       "not a karaoke script (no \"karaoke.clear;\"): "},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    SubManagerRig t;
    const QString file = t.path(row.file);
    row.make(file);
    row.open(t, file);
    // An assertion that stops the test, since the next line indexes the list. It also shows that a
    // failure is told once and not again by a later step.
    ASSERT_EQ(t.messages.shown().size(), 1);
    EXPECT_EQ(t.messages.shown()[0].text, row.told + file);
    EXPECT_EQ(t.pool->Main, nullptr);
    EXPECT_FALSE(t.manager->MainLoaded());
  }
}

// Reopening a media whose subtitle set is stored reads its files anew, as the
// first open did: what changed since (the file, or the code page chosen for
// it) shows, and nothing of the handles of the open before is kept.
TEST_F(SubManagerTest, AReopenedMediaReadsItsStoredSubtitlesAnew) {
  loadSrtPair();
  // The pair was first found by searching the folder. From here on the record names the files, so
  // the next two loads take the path for a stored set.
  host.record.Found = host.record.HasSubFiles = true;
  host.record.MainSubFile = path("film.srt");
  host.record.AuxSub1File = path("film.cn.srt");
  manager->LoadSubtsForMedia();
  // Confirms that the stored set loads with the old text before the files are rewritten; otherwise
  // "fr 0" below could not be told from a first read.
  ASSERT_EQ(main()->GetText(0), "en 0");
  WriteSrt(path("film.srt"), 5, "fr");
  WriteSrt(path("film.cn.srt"), 5, "zh");
  manager->LoadSubtsForMedia();
  EXPECT_EQ(main()->GetText(0), "fr 0");
  EXPECT_EQ(aux1()->GetText(0), "zh 0");
  EXPECT_TRUE(main()->OnChanged) << "the main handle is hooked";
}

TEST_F(SubManagerTest, ResetThroughTheDialogOffersTheStoredSet) {
  WriteSrt(path("film.srt"), 3, "en");
  // All three flags are needed to reach the dialog: the media is known, it has a stored set, and a
  // file of that set is gone.
  host.record.Found = host.record.HasSubFiles = host.record.SubFileMissing = true;
  host.record.MainSubFile = path("film.gone.srt");
  host.record.AuxSub1File = path("film.srt");
  dialogs.chosen = {path("film.srt"), {}, {}};
  manager->LoadSubtsForMedia();
  // The fake dialog records the set it was offered as main|aux1|aux2, so the empty third place
  // leaves the bar at the end. The missing main is offered too, not filtered out beforehand.
  EXPECT_EQ(dialogs.shownWith, QStringList{path("film.gone.srt") + "|" + path("film.srt") + "|"});
  EXPECT_EQ(nameOf(main()), "film.srt");
}

// No subtitle is written here, so the offer doesn't depend on finding one. Modes 1 and 5 must pass
// true to the generator and modes 3 and 8 false; the waveform is shown only where the generator
// produced one.
TEST(SubManagerTable, TheWaveformOfferFollowsTheModeAndIsShownWhenMade) {
  struct Row {
    quint8 progType;
    bool produces, throws;
    bool autoGenerate;
    int shown;
  } rows[] = {{1, true, false, true, 1},
              {5, false, false, true, 0},
              {3, true, false, false, 1},
              {8, false, true, false, 0}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.progType);
    SubManagerRig t;
    t.host.progType = row.progType;
    t.generator.produces = row.produces;
    // A throwing generator must not break the load: the exception has to stay inside loadMedia,
    // and the host is then not told to show a waveform.
    t.generator.throws = row.throws;
    t.loadMedia();
    // Comparing with a list of one element checks the count along with the value: exactly one
    // prompt for each load.
    EXPECT_EQ(t.generator.prompts, QList<bool>{row.autoGenerate});
    EXPECT_EQ(t.host.waveformsShown, row.shown);
  }
}

// Each row starts with an edited film.srt as main and asks for film.lrc. The answer decides three
// things that are checked apart: which main remains, whether the old file was written, and whether
// a copy was written under another name.
TEST(SubManagerTable, TheMainSubtitleSwitchesOnlyAfterTheSaveQuestion) {
  struct Row {
    const char *name;
    int answer;
    QStringList saveNames;
    const char *mainAfter;
    bool srtOnDiskEdited;
    bool mineWritten;
  } rows[] = {
      {"cancel keeps everything", kSaveAnswerCancel, {}, "film.srt", false, false},
      {"don't save drops the edits", kSaveAnswerDontSave, {}, "film.lrc", false, false},
      {"save writes the old main first", kSaveAnswerSave, {}, "film.lrc", true, false},
      {"save as writes under the new name",
       kSaveAnswerSaveAs,
       {"film.mine.srt"},
       "film.lrc",
       false,
       true},
      {"save as cancelled counts as cancel", kSaveAnswerSaveAs, {}, "film.srt", false, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    SubManagerRig t;
    loadSrtPair(t);
    editMain(t);
    // Rows without names leave the fake save dialog with no answer, which counts as cancelling it.
    // That is how the last row turns "save as" into a cancel.
    for (const QString &n : row.saveNames) t.saveName.answers.append(t.path(n));
    t.confirm.answers = {row.answer};
    t.manager->OpenSubtFile(t.path("film.lrc"), true);
    // The whole list is compared, so a second question during the same switch would fail the row.
    EXPECT_EQ(t.confirm.asked, QStringList{cnts_saveSrtH_Confirm});
    EXPECT_EQ(nameOf(t.pool->Main), row.mainAfter);
    EXPECT_EQ(ReadText(t.path("film.srt")).contains("edited"), row.srtOnDiskEdited);
    EXPECT_EQ(ReadText(t.path("film.mine.srt")).contains("edited"), row.mineWritten);
    // Where the old main stays, its edits must still count as unsaved, or the next switch would
    // drop them without asking.
    if (QString(row.mainAfter) == "film.srt") {
      EXPECT_TRUE(t.pool->Main->GetModified());
    }
  }
}

TEST_F(SubManagerTest, AnAuxiliaryIsOpenedWithoutAQuestion) {
  loadSrtPair();
  editMain();
  // Both handles now have unsaved edits. Replacing the auxiliary has to write its own edits
  // without a question and leave those of the main pending.
  editRow(aux1(), 1, "aux edit");
  manager->OpenSubtFile(path("film.lrc"), false);
  EXPECT_TRUE(confirm.asked.isEmpty());
  EXPECT_EQ(nameOf(aux1()), "film.lrc");
  EXPECT_FALSE(aux1()->OnChanged) << "auxiliary handles lose their hooks";
  EXPECT_TRUE(main()->GetModified());
  EXPECT_TRUE(ReadText(path("film.cn.srt")).contains("aux edit")) << "the old auxiliary was saved";

  // A missing file empties the auxiliary place instead of keeping the previous handle there, while
  // the main stays untouched.
  manager->OpenSubtFile(path("film.none.srt"), false);
  EXPECT_EQ(aux1(), nullptr);
  EXPECT_EQ(nameOf(main()), "film.srt");
  ASSERT_FALSE(messages.shown().isEmpty());
  EXPECT_EQ(messages.shown().last().text, "can not find the file: \r\n" + path("film.none.srt"));
}

TEST_F(SubManagerTest, SwitchingHoldsTheTimerAndResumesPlayback) {
  loadSrtPair();
  player.playing = true;
  // The host reports a running tick for three polls. The count must reach 0, which shows that the
  // manager kept polling until the tick was over and didn't switch in the middle of it.
  host.inTickPolls = 3;
  // Loading the media leaves entries of its own in both lists; they would spoil the exact
  // comparison of the holds and the check of the first call.
  host.holds.clear();
  log.calls.clear();
  manager->OpenSubtFile(path("film.lrc"), true);
  // One hold and one release, in this order. A missing release would leave the timer held after
  // the switch.
  EXPECT_EQ(host.holds, (QList<bool>{true, false}));
  EXPECT_EQ(host.inTickPolls, 0) << "waited for the running tick";
  EXPECT_EQ(log.calls.first(), "player.Pause");
  EXPECT_EQ(log.calls.last(), "player.Resume");
  EXPECT_TRUE(player.playing);

  // Playback resumes only if it was running before the switch, so a paused player must stay
  // paused.
  player.playing = false;
  log.calls.clear();
  manager->OpenSubtFile(path("film.srt"), false);
  EXPECT_FALSE(log.calls.contains("player.Resume"));
}

TEST_F(SubManagerTest, SettingAllThreeReloadsOnlyChangedPlaces) {
  loadSrtPair();
  attachViews();
  // Kept to compare addresses: the same pointer afterwards means that the main wasn't reloaded,
  // which an equal file name alone would not show.
  TSrtHandle_base *const oldMain = main();
  log.calls.clear();
  // Only film.srt was written, so the name in capitals must be matched against the loaded handle,
  // not opened as a new file. The empty second place closes the first auxiliary.
  manager->SetSubtFiles(path("FILM.SRT"), {}, path("film.lrc"));
  EXPECT_EQ(main(), oldMain) << "names compare without case";
  EXPECT_EQ(aux1(), nullptr);
  EXPECT_EQ(nameOf(pool->Aux2), "film.lrc");
  EXPECT_FALSE(log.calls.contains("undo.ClearAll"));
  EXPECT_FALSE(host.swapEnabled);

  log.calls.clear();
  // Here the main changes and the first auxiliary is filled again, so the undo history goes, the
  // waveform is bound anew and swapping is allowed again.
  manager->SetSubtFiles(path("film.lrc"), path("film.srt"), {});
  EXPECT_EQ(nameOf(main()), "film.lrc");
  EXPECT_TRUE(log.calls.contains("undo.ClearAll")) << "a new main clears the undo history";
  EXPECT_TRUE(log.calls.contains("wave.Bind"));
  EXPECT_TRUE(host.swapEnabled);
  for (TSrtHandle_base *h : {main(), aux1()}) EXPECT_EQ(h->MediaLength, 10000);
}

// After a swap the new main takes over the current sentence if the old one had a usable one. Row 2
// stays 2 and row 0 stays 0, and the editor follows; otherwise the new main has no current row
// (-1) and the editor is left alone.
TEST(SubManagerTable, SwappingKeepsTheSentenceWhenThereIsOne) {
  struct Row {
    const char *name;
    int currentRow;
    int rowAfter;
    bool follows;
  } rows[] = {{"row at 4 s", 2, 2, true},
              {"first row moved to 3 ms", 0, 0, true},
              {"current row starts at 0", 1, -1, false},
              {"no current row", -1, -1, false}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    SubManagerRig t;
    loadSrtPair(t);
    t.attachViews();
    t.pool->Main->CurrentRow = row.currentRow;
    // A start of 0 is treated like no sentence, so row 1 gives -1 although it is a valid index.
    if (row.currentRow == 1) t.pool->Main->SetStart(1, 0);
    t.log.calls.clear();
    t.manager->SwapMainAndAux1();
    EXPECT_EQ(nameOf(t.pool->Main), "film.cn.srt");
    EXPECT_EQ(nameOf(t.pool->Aux1), "film.srt");
    EXPECT_EQ(t.pool->Main->CurrentRow, row.rowAfter);
    EXPECT_EQ(t.log.calls.contains("editor.Follow"), row.follows);
  }
}

TEST_F(SubManagerTest, SwappingNeedsAnAuxiliaryAndNoCancel) {
  WriteSrt(path("film.srt"), 3, "en");
  loadMedia();
  TSrtHandle_base *const only = main();
  // Without an auxiliary the swap must do nothing; going on would leave the lesson without a main
  // subtitle.
  manager->SwapMainAndAux1();
  EXPECT_EQ(main(), only);

  WriteSrt(path("film.cn.srt"), 3, "cn");
  manager->OpenSubtFile(path("film.cn.srt"), false);
  // The modified flag is what brings up the save question, and the scripted cancel must then stop
  // the swap before either place changes.
  main()->SetModified(true);
  confirm.answers = {kSaveAnswerCancel};
  manager->SwapMainAndAux1();
  EXPECT_EQ(main(), only);
}

TEST_F(SubManagerTest, ConfigurationNeedsAMainSubtitle) {
  // Without a main subtitle the same command runs the generator and tells the user, and the
  // assignment dialog stays closed.
  manager->ConfigOrGenerate();
  EXPECT_EQ(host.generatorRuns, 1);
  EXPECT_EQ(messages.shown().at(0).text, "can not find any subtitle. ");
  EXPECT_TRUE(dialogs.shownWith.isEmpty());

  loadSrtPair();
  dialogs.chosen = {path("film.lrc"), path("film.srt"), path("film.cn.srt")};
  manager->ConfigOrGenerate();
  EXPECT_EQ(dialogs.shownWith, QStringList{"none"});
  EXPECT_EQ(nameOf(main()), "film.lrc");
  EXPECT_EQ(nameOf(pool->Aux2), "film.cn.srt");

  // The first auxiliary exists on disk, yet it isn't opened alone: the main place decides for the
  // whole set.
  dialogs.chosen = {path("deleted.srt"), path("film.srt"), {}};
  manager->ShowSubtConfigDlg();
  EXPECT_EQ(main(), nullptr) << "no existing main closes all three";
  EXPECT_EQ(aux1(), nullptr);
  EXPECT_EQ(pool->Aux2, nullptr);
  EXPECT_FALSE(manager->MainLoaded());
}

// Each row asks for a blank file of one format. With a main loaded the new file replaces it;
// without one the file is only written and the media is reopened, so that the usual load can find
// it.
TEST(SubManagerTable, NewBlankFilesAreCreatedAndOpened) {
  struct Row {
    const char *name;
    const char *ext;
    bool withMain;
    QStringList answers;
    const char *created;
    bool openedAsMain;
  } rows[] = {
      {"new SRT beside the media", ".srt", true, {}, "film.srt", true},
      {"proposed LRC exists: asked again", ".lrc", true, {"film.new.lrc"}, "film.new.lrc", true},
      {"second question cancelled", ".lrc", true, {}, nullptr, false},
      {"dictation without a main: the media is reopened",
       ".lrc-rtf",
       false,
       {},
       "film.lrc-rtf",
       false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    SubManagerRig t;
    ScopedLinkNoteOptions options;
    // Present in every row, so a new LRC named after the media always collides and the user is
    // asked for another name, while the SRT and dictation names are free.
    WriteLrc(t.path("film.lrc"), 2, "x");
    if (row.withMain) t.loadMedia();
    for (const QString &a : row.answers) t.saveName.answers.append(t.path(a));
    t.manager->NewEmptySubt(row.ext);
    // A null name marks the cancelled question: nothing is created and the LRC loaded before stays
    // the main.
    if (!row.created) {
      EXPECT_EQ(nameOf(t.pool->Main), "film.lrc");
      continue;
    }
    ASSERT_TRUE(QFileInfo::exists(t.path(row.created)));
    // In the reopening row both sides are empty and this check passes by itself; that row is
    // decided by the file's existence and the reopen count.
    EXPECT_EQ(row.openedAsMain ? nameOf(t.pool->Main) : QString(),
              row.openedAsMain ? row.created : "");
    EXPECT_EQ(t.host.reopens, row.openedAsMain ? 0 : 1);
  }
}

TEST_F(SubManagerTest, GraphicSubtitleTimesOpenAsMainOrReopenTheMedia) {
  WriteSrt(path("film.idx"), 1, "idx");
  WriteSrt(path("film.sub"), 1, "sub");
  manager->ImportGraphicSubtTimes();
  EXPECT_EQ(host.reopens, 1);
  // The extractor is given the proposed name film.idxsub.srt, but the file opened further down is
  // film.idxsub.English.srt. The manager must use the name that the run reports, not the one it
  // proposed.
  EXPECT_EQ(extractor.calls, QStringList{path("film.idx") + ">" + path("film.idxsub.srt")});

  WriteLrc(path("film.lrc"), 2, "x");
  // With a main loaded, the same import opens its result directly, so the reopen count stays at 1.
  manager->OpenSubtFile(path("film.lrc"), true);
  manager->ImportGraphicSubtTimes();
  EXPECT_EQ(nameOf(main()), "film.idxsub.English.srt");
  EXPECT_EQ(host.reopens, 1);

  // A cancelled run opens nothing, not even an SRT under the proposed name.
  WriteSrt(path("film.idxsub.srt"), 1, "old");
  manager->OpenSubtFile(path("film.lrc"), true);
  extractor.cancels = true;
  manager->ImportGraphicSubtTimes();
  EXPECT_EQ(nameOf(main()), "film.lrc");
  EXPECT_EQ(host.reopens, 1);
}

TEST_F(SubManagerTest, DictationsGetTheirEditors) {
  ScopedLinkNoteOptions options;
  QString rows;
  // Builds three timed lines, at 1000, 2000 and 3000. Each starts with a paragraph break, and the
  // counts of 3 below show that the empty paragraph before the first break isn't a row.
  for (int i = 0; i < 3; ++i)
    rows += "\r" + TRxLrcLinkNoting::FormatTimeTag(1000 * (i + 1), true) + " line";
  ASSERT_TRUE(TLrcRtfHandle::SaveLrcRtfDocument(path("film.lrc-rtf"), rows));
  ASSERT_TRUE(TLrcRtfHandle::SaveLrcRtfDocument(path("film.chs.lrc-rtf"), rows));
  WriteSrt(path("film.srt"), 2, "en");

  manager->SetSubtFiles(path("film.srt"), path("film.chs.lrc-rtf"), {});
  auto *aux = dynamic_cast<TLrcRtfHandle *>(aux1());
  ASSERT_NE(aux, nullptr);
  EXPECT_TRUE(aux->OwnsEditor) << "an auxiliary dictation has a hidden editor of its own";
  EXPECT_EQ(aux->GetCount(), 3);

  manager->SetSubtFiles(path("film.lrc-rtf"), {}, {});
  auto *own = dynamic_cast<TLrcRtfHandle *>(main());
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->OwnsEditor) << "without a note window the main dictation has its own editor";
  EXPECT_EQ(own->GetCount(), 3);

  manager->SetNote(&note);
  // All places are emptied first, because a name that is already loaded would keep its handle, and
  // with it the editor made before the note window was there.
  manager->SetSubtFiles({}, {}, {});
  manager->SetSubtFiles(path("film.lrc-rtf"), {}, {});
  auto *shared = dynamic_cast<TLrcRtfHandle *>(main());
  ASSERT_NE(shared, nullptr);
  EXPECT_TRUE(log.calls.contains("note.LoadDictation"));
  EXPECT_FALSE(shared->OwnsEditor);
  // The handle must use the note window's very editor; a copy would let the shown text and the
  // subtitle drift apart.
  EXPECT_EQ(shared->GetEditor(), note.editor);
  EXPECT_EQ(shared->GetCount(), 3);
}

TEST_F(SubManagerTest, NewBlankSubtitleFromTheDialogBecomesTheMain) {
  loadSrtPair();
  dialogs.newFile = path("film.lrc");
  // The call is static, yet it changes this rig's pool, so it goes through the manager that is
  // alive at the time.
  TSubIOMgr::NewBlankSubt(1, true);
  EXPECT_EQ(dialogs.modes, QList<quint32>{1});
  EXPECT_EQ(nameOf(main()), "film.lrc");

  // An empty name is what a cancelled dialog returns; it must not close or replace the current
  // main.
  dialogs.newFile.clear();
  TSubIOMgr::NewBlankSubt(0, true);
  EXPECT_EQ(nameOf(main()), "film.lrc");
}

TEST_F(SubManagerTest, TheSwitchMenuTellsMainFromAuxiliary) {
  loadSrtPair();
  // The name of the parent menu selects the place, with "_2nd" for the auxiliary, and the item's
  // text is the ending put after the media's base name: ".cn.srt" becomes film.cn.srt.
  manager->OpenFromMenuItem("popSrtSelParent_2nd", ".lrc");
  EXPECT_EQ(nameOf(aux1()), "film.lrc");
  manager->OpenFromMenuItem("popSrtSelParent", ".cn.srt");
  EXPECT_EQ(nameOf(main()), "film.cn.srt");
}

}  // namespace
