/*
 * Drives the time shifting, lengthening and stretching dialogs against real subtitle files in a
 * temporary folder. A rig loads the main subtitle into a pool and routes its edit callbacks to an
 * undo listener, while a fake host supplies the media name and duration. The tests list and check
 * files, then press and release the apply button or click it. Edits to the main subtitle show at
 * once in memory, whereas other files change on disk only when the window closes, so those tests
 * read the file again.
 */
#include "subtitle_views/timing/TFmSrtTimeAdject.h"

#include "foundation/ProgramPaths.h"
#include "subtitle_views/UndoTestRows.h"
#include "subtitle_views/timing/ITimeAdjustHost.h"
#include "subtitle_views/timing/TFmSrtTimeAdjectEx.h"
#include "subtitle_views/timing/TTimeEdSet.h"
#include "subtitle_views/undo/TFmNote_base_undo.h"
#include "subtitle_views/undo/TUndoManager.h"
#include "subtitles/TsrtH_Pool.h"
#include "support/FileSizeLimit.h"
#include "support/ScopedUiLanguage.h"
#include "support/ScriptedMessageBox.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Two rows, 1000 to 2000 ms and 3000 to 4000 ms; the expected times below are all worked out from
// these.
const char kSrt[] =
    "1\r\n00:00:01,000 --> 00:00:02,000\r\none\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,000\r\ntwo\r\n\r\n";

// The 10000 ms duration is the span that the stretch tests divide by, and the recorded notices
// show whether a dialog reported a change.
struct FakeHost : ITimeAdjustHost {
  QString media;
  qint32 duration = 10000;
  std::vector<int> notices;
  QString MediaFileName() override { return media; }
  qint32 GetDuration() override { return duration; }
  void SubtChanged(QObject *, int kind) override { notices.push_back(kind); }
};

// A media file with its main SRT in the pool (hooked to the undo listener)
// and companion files beside it.
struct MediaRig {
  QTemporaryDir dir;
  TsrtH_Pool pool;
  TFmNote_base_undo undo;
  FakeHost host;
  ScriptedMessageBox box;

  MediaRig() {
    host.media = dir.filePath("talk.mp4");
    write("talk.mp4", "");
    write("talk.srt", kSrt);
    auto *main = new TSrtHandle(&pool);
    main->LoadFromFile(dir.filePath("talk.srt"));
    // The callbacks capture the rig's address, so the rig must stay where it was built for as long
    // as the handle can be edited. Both are needed: one opens an undo step before the rows change
    // and the other completes it.
    main->OnBeforeEdit = [this](TSrtHandle_base *h, quint8 k, int f, int l) {
      undo.BeforeSubtEdit(h, k, f, l);
    };
    main->OnAfterEdit = [this](TSrtHandle_base *h, quint8 k, int f, int l) {
      undo.AfterSubtEdit(h, k, f, l);
    };
    pool.Main = main;
  }
  QString write(const QString &name, const QByteArray &bytes) {
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
  }
  // Lists the media's files and checks those named.
  static void check(TFmSrtTimeAdject &dlg, const QStringList &names) {
    dlg.RebuildFileList();
    // CheckedPaths returns only checked rows, so everything is checked first. That makes paths[i]
    // belong to list row i, and the second loop can then keep just the wanted names.
    for (int i = 0; i < dlg.ckb->count(); ++i) dlg.ckb->item(i)->setCheckState(Qt::Checked);
    const QStringList paths = dlg.CheckedPaths();
    for (int i = 0; i < dlg.ckb->count(); ++i) {
      const bool wanted = names.contains(QFileInfo(paths[i]).fileName());
      dlg.ckb->item(i)->setCheckState(wanted ? Qt::Checked : Qt::Unchecked);
    }
  }
  TSrtHandle_base &main() { return *pool.Main; }
  // The lengthening window over the named files, applied once; it deletes
  // itself when closed.
  QPointer<TFmSrtTimeAdject> lengthenOnce(const QStringList &names) {
    // A QPointer turns null when the window deletes itself on closing, so the caller is never left
    // with a dangling pointer. Press and release without a timer tick between them apply the
    // change exactly once.
    QPointer<TFmSrtTimeAdject> dlg = new TFmSrtTimeAdject_Expand(host);
    check(*dlg, names);
    dlg->btnapplyPress();
    dlg->btnapplyRelease();
    return dlg;
  }
};

// Loads the file into a fresh handle, so the result shows what is on disk and not what a dialog
// still holds in memory.
std::vector<qint32> startsIn(const QString &file) {
  TSrtHandle h;
  h.LoadFromFile(file);
  std::vector<qint32> out;
  for (int i = 0; i < h.GetCount(); ++i) out.push_back(h.GetStart(i));
  return out;
}

}  // namespace

TEST(TFmSrtTimeAdject, HoldingShiftsOnEveryTickAndUndoesInOneStep) {
  MediaRig rig;
  auto *dlg = new TFmSrtTimeAdject(rig.host);
  rig.check(*dlg, {"talk.srt"});
  dlg->btnapplyPress();
  EXPECT_EQ(dlg->tmrrepeat->interval(), 1000);
  // The timer slot is called directly, so the test need not wait. Each tick shifts by the default
  // 20 ms and shortens the wait until the next one, down to 100 ms.
  for (int tick = 0; tick < 6; ++tick) dlg->tmrrepeatTimer();  // 1000, 1100 ... 1500 ms
  EXPECT_EQ(dlg->tmrrepeat->interval(), 100);
  dlg->btnapplyRelease();
  EXPECT_FALSE(dlg->tmrrepeat->isActive());
  // Six ticks of 20 ms move the start from 1000 to 1120. A release shifts only if no tick has done
  // so, otherwise this would read 1140.
  EXPECT_EQ(rig.main().GetStart(0), 1000 + 6 * 20);  // not again on release
  EXPECT_TRUE(rig.main().GetModified());
  // The whole hold, from press to release, is one undo step, so a single Undo takes back all six
  // shifts.
  ASSERT_EQ(rig.undo.Manager()->UndoCount(), 1);
  rig.undo.Manager()->Undo();
  EXPECT_EQ(rig.main().GetStart(0), 1000);
  EXPECT_EQ(rig.main().GetEnd(1), 4000);
  delete dlg;
}

TEST(TFmSrtTimeAdject, AQuickClickShiftsOnceOnReleaseAndMinusMovesEarlier) {
  MediaRig rig;
  TFmSrtTimeAdject dlg(rig.host);
  rig.check(dlg, {"talk.srt"});
  dlg.DeltaTime->SetTimeMs(50);
  dlg.ckbMinus->setChecked(true);
  dlg.btnapplyPress();
  // The press alone changes nothing; the shift waits for either the first tick or the release.
  EXPECT_EQ(rig.main().GetStart(0), 1000);
  dlg.btnapplyRelease();
  // With minus checked, the 50 ms are subtracted from both edges: 1000 becomes 950 and 4000
  // becomes 3950.
  EXPECT_EQ(rig.main().GetStart(0), 950);
  EXPECT_EQ(rig.main().GetEnd(1), 3950);
}

TEST(TFmSrtTimeAdject, OtherFilesAreWrittenWhenTheWindowCloses) {
  MediaRig rig;
  const QString aux = rig.write("talk.eng.srt", kSrt);
  {
    QPointer<TFmSrtTimeAdject> dlg = rig.lengthenOnce({"talk.eng.srt"});
    EXPECT_EQ(startsIn(aux), (std::vector<qint32>{1000, 3000}));  // not yet
    dlg->close();
  }
  TSrtHandle saved;
  ASSERT_TRUE(saved.LoadFromFile(aux));
  EXPECT_GT(saved.GetEnd(0), 2000);       // lengthened
  EXPECT_EQ(rig.main().GetEnd(0), 2000);  // the main file was not checked
}

TEST(TFmSrtTimeAdject, AFailedWriteAtCloseNamesTheFileOnceWithTheSystemsReason) {
  MediaRig rig;
  const QString aux = rig.write("talk.eng.srt", kSrt);
  {
    QPointer<TFmSrtTimeAdject> dlg = rig.lengthenOnce({"talk.eng.srt"});
    // The limit starts only now, after the setup files are written. At 16 bytes it is smaller than
    // the subtitle text, so the save on closing must fail.
    FileSizeLimit limit(16);
    dlg->close();
  }
  ASSERT_EQ(rig.box.shown().size(), 1);
  EXPECT_EQ(rig.box.shown()[0].text, "Can't save " + aux + ": File too large");
  // The failed save must leave the old content whole, not a file cut off at the limit.
  EXPECT_EQ(startsIn(aux), (std::vector<qint32>{1000, 3000}));
}

TEST(TFmSrtTimeAdject, AnUnwritableFileIsReportedAndLeftAlone) {
  // Root ignores permission bits, so the read-only file below would be writable and no report
  // would appear.
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  MediaRig rig;
  const QString locked = rig.write("talk.chs.srt", kSrt);
  QFile::setPermissions(locked, QFileDevice::ReadOwner);
  TFmSrtTimeAdject dlg(rig.host);
  rig.check(dlg, {"talk.chs.srt"});
  dlg.btnapplyPress();
  dlg.btnapplyRelease();
  // Closing must neither write the file nor add a second message to the one already shown.
  dlg.close();
  ASSERT_EQ(rig.box.shown().size(), 1);
  EXPECT_EQ(rig.box.shown()[0].text, "This file can not be written!\r\n" + locked);
  EXPECT_EQ(startsIn(locked), (std::vector<qint32>{1000, 3000}));
}

TEST(TFmSrtTimeAdject, AReadOnlyFormatIsReportedOnceAndLeftAlone) {
  MediaRig rig;
  const QByteArray assText =
      "[Events]\r\nFormat: Layer, Start, End, Style, Text\r\n"
      "Dialogue: 0,0:00:01.00,0:00:02.00,Default,one\r\n";
  const QString ass = rig.write("talk.ass", assText);
  TsrtH_Pool::LoadHandle(ass, rig.pool.Aux1);  // listed as the first auxiliary subtitle
  TFmSrtTimeAdject dlg(rig.host);
  rig.check(dlg, {"talk.ass"});
  // Makes sure the file really is listed and checked; otherwise the presses would have nothing to
  // refuse and the test would prove little.
  ASSERT_EQ(dlg.CheckedPaths(), QStringList{ass});
  for (int press = 0; press < 3; ++press) {
    dlg.btnapplyPress();
    dlg.btnapplyRelease();
  }
  dlg.close();
  ASSERT_EQ(rig.box.shown().size(), 1);  // not at every press
  EXPECT_TRUE(rig.box.shown()[0].text.endsWith(ass));
  QFile file(ass);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), assText);
  // The host hears of no change, since nothing was changed.
  EXPECT_TRUE(rig.host.notices.empty());
}

TEST(TFmSrtTimeAdjectEx, StretchFormulaAtTheEdgesOfTheSpan) {
  struct Case {
    const char *name;
    qint32 t, s, span;
    bool atEnd;
    qint32 expected;
  };
  // The expected values follow t + s * t / span, or t + s * (span - t) / span at the end. For the
  // middle row that is 5000 + 1000 * 5000 / 10000 = 5500. In the last row the product 7200000 *
  // 3600000 is far beyond 32 bits, so it must be formed in a wider type before dividing.
  const Case cases[] = {
      {"t = 0 stays", 0, 1000, 10000, false, 0},
      {"t = span moves by s", 10000, 1000, 10000, false, 11000},
      {"middle", 5000, 1000, 10000, false, 5500},
      {"at end: t = 0 moves by s", 0, 1000, 10000, true, 1000},
      {"at end: t = span stays", 10000, 1000, 10000, true, 10000},
      {"negative stretch", 10000, -1000, 10000, false, 9000},
      {"no overflow on long media", 7200000, 3600000, 7200000, false, 10800000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TTimeAdjectJob::StretchTime(c.t, c.s, c.span, c.atEnd), c.expected);
  }
}

TEST(TFmSrtTimeAdjectEx, StretchesOnClickAndRefusesAnEmptySpan) {
  MediaRig rig;
  TFmSrtTimeAdjectEx dlg(rig.host);
  rig.check(dlg, {"talk.srt"});
  dlg.StretchTime->SetTimeMs(1000);
  dlg.btnapply->click();
  // With a span of 10000 and a stretch of 1000, each time grows by a tenth: 1000 to 1100 and 4000
  // to 4400.
  EXPECT_EQ(rig.main().GetStart(0), 1100);
  EXPECT_EQ(rig.main().GetEnd(1), 4400);
  EXPECT_EQ(rig.undo.Manager()->UndoCount(), 1);

  // The span is the divisor, so a zero duration must be refused before any row is touched. The
  // times stay as the first click left them.
  rig.host.duration = 0;  // unknown length
  dlg.btnapply->click();
  EXPECT_EQ(rig.main().GetStart(0), 1100);
  ASSERT_EQ(rig.box.shown().size(), 1);
  EXPECT_EQ(dlg.windowTitle(), "err");
}

// The caption of a failed application reads in the UI language.
TEST(TFmSrtTimeAdjectEx, AFailureIsCaptionedInTheUiLanguage) {
  const struct {
    int langId;
    const char *caption;
  } rows[] = {{kUiLangEng, "err"}, {kUiLangChs, "错误"}, {kUiLangCht, "錯誤"}};
  // ProgramDir is shared by the whole test program, so it is put back at the end. The loop uses
  // only EXPECT checks, which do not return early, so the restoring line is reached even after a
  // failure.
  const QString savedProgramDir = ProgramDir;
  ProgramDir = QStringLiteral(SONVERA_PROGRAM_DIR "/");
  for (const auto &row : rows) {
    SCOPED_TRACE(row.langId);
    // The language is set before the dialog is built and lasts for one pass of the loop.
    const ScopedUiLanguage language(row.langId);
    MediaRig rig;
    TFmSrtTimeAdjectEx dlg(rig.host);
    rig.check(dlg, {"talk.srt"});
    dlg.StretchTime->SetTimeMs(1000);
    rig.host.duration = 0;  // unknown length: nothing can be stretched
    dlg.btnapply->click();
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(row.caption));
  }
  ProgramDir = savedProgramDir;
}
