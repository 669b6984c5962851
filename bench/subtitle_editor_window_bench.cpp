// The editor window as the learner meets it on a long subtitle with two
// auxiliary ones: reset and fill (the first screen painted), moving to the
// next row, and the subtitle bar's tick telling it the playing row.
#include "subtitle_views/editor/ISrtEditorWindowHost.h"
#include "subtitle_views/editor/TFmSrtEditor.h"
#include "subtitle_views/editor/TSrtEditorGridView.h"
#include "subtitle_views/editor/TSrtEditorSession.h"
#include "subtitles/TSrtHandle.h"

#include <QAction>
#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Stands in for the main window so that the form runs without a player or a dialog: the answers
// are constants, the commands do nothing, and the questions are answered yes at once, so no pass
// waits for a user.
struct QuietHost : ISrtEditorWindowHost {
  qint32 PlayerPosition() override { return 0; }
  qint32 MediaLength() override { return 0; }
  void GotoTime(qint32) override {}
  void SetPlayFromTime(qint32) override {}
  int RepeatMode() override { return 0; }
  void SentenceRepeatNext() override {}
  void PauseByUser() override {}
  bool CompareSourceReady() override { return false; }
  int CompareSourceKind() override { return 0; }
  QString CompareSourcePath() override { return {}; }
  QString NoteMarkedBlock() override { return {}; }
  void ShowCompareSummary(const QString &) override {}
  bool LrcRtfSubtitleActive() override { return false; }
  bool DeleteConfirm() override { return true; }
  bool MergeConfirm() override { return true; }
  Answer AskYesNoCancel(const QString &) override { return Answer::Yes; }
  bool AskYesCancel(const QString &) override { return true; }
  QAction *MainAction(const char *) override { return nullptr; }
  bool PlayerPaused() override { return false; }
  void TogglePause() override {}
  void PlayByUser() override {}
  bool PlayerReady() override { return true; }
  void SetAutoPauseMode(bool) override {}
  void SaveSubtitle(bool) override {}
  void ApplyLanguage(QWidget *) override {}
  int ProgramType() override { return 7; }
  bool RebuildingLanguage() override { return false; }
  bool PaneCaptionsShown() override { return false; }
  bool MainMaximisedOrFullScreen() override { return false; }
  void SetMainCaption(const QString &) override {}
  void LockMainUpdates(bool) override {}
  void ReapplySpellLive() override {}
  void RebuildSubtitleMenus() override {}
  void ToggleEditor() override {}
  void EditorClosed() override {}
};

// Rows every 3 s with about 50 characters; the auxiliary rows a little off.
void fill(TSrtHandle &h, int rows, int offsetMs, const char *word) {
  QString text;
  for (int row = 0; row < rows; ++row) {
    // Each field is cut from the whole count of milliseconds by division and remainder: row 5000
    // without an offset starts at 15,000,000 ms, which gives 4 h, 250 % 60 = 10 min and 0 s, so
    // 04:10:00,000.
    const auto time = [](qint32 ms) {
      return QStringLiteral("%1:%2:%3,%4")
          .arg(ms / 3600000, 2, 10, QChar('0'))
          .arg(ms / 60000 % 60, 2, 10, QChar('0'))
          .arg(ms / 1000 % 60, 2, 10, QChar('0'))
          .arg(ms % 1000, 3, 10, QChar('0'));
    };
    const qint32 start = row * 3000 + offsetMs;
    // %1 stands twice in the pattern and arg() fills both, so the row number is in the text too:
    // row 0 of the main subtitle reads "Sentence 1 of the lesson". A row lasts 2.5 s, which leaves
    // 0.5 s before the next.
    text += QStringLiteral("%1\n%2 --> %3\n%4 %1 of the lesson, said slowly and clearly\n\n")
                .arg(row + 1)
                .arg(time(start), time(start + 2500), QLatin1String(word));
  }
  h.LoadFromText(text);
}

struct LongSubtitle {
  TSrtHandle main, aux1, aux2;
  QuietHost host;
  // Declared last because it takes the host by reference: members are built in this order and
  // destroyed in reverse, so the host and the three subtitles outlive the form.
  TFmSrtEditor form{host};
  LongSubtitle() {
    fill(main, 10000, 0, "Sentence");
    fill(aux1, 10000, 40, "Satz");
    fill(aux2, 10000, -40, "Phrase");
    form.EditorAction(QStringLiteral("ActViewfdAux2"))->setChecked(true);
    form.resize(900, 700);
    form.show();
    // The events of showing the window are handled here, in the set-up, so that they don't fall
    // into the first timed pass.
    QApplication::processEvents();
  }
};

void BM_EditorWindowResetAndFill(benchmark::State &state) {
  LongSubtitle s;
  for (auto _ : state) {
    s.form.ResetView(&s.main, &s.aux1, &s.aux2);
    // repaint() paints before it returns; update() would only queue a paint event, and this loop
    // doesn't process events.
    s.form.Grid().viewport()->repaint();
  }
}
BENCHMARK(BM_EditorWindowResetAndFill)->Unit(benchmark::kMillisecond);

void BM_EditorWindowNextRow(benchmark::State &state) {
  LongSubtitle s;
  s.form.ResetView(&s.main, &s.aux1, &s.aux2);
  s.form.FocusRow(5000);
  QAction *next = s.form.EditorAction(QStringLiteral("actRowNext"));
  for (auto _ : state) {
    // Going back to row 5000 before the end keeps a next row there for the trigger. The jump is
    // timed too, but at one row a step it comes once in 4,990 passes.
    if (s.form.Session().EditedRow() >= 9990) s.form.FocusRow(5000);
    next->trigger();
    QApplication::processEvents();  // what changed is painted
  }
}
BENCHMARK(BM_EditorWindowNextRow)->Unit(benchmark::kMillisecond);

// The bar's tick with a new playing row (the call itself), and with the two
// rows painted anew as the event loop would (painted:1).
void BM_EditorSelectRow(benchmark::State &state) {
  LongSubtitle s;
  s.form.ResetView(&s.main, &s.aux1, &s.aux2);
  const bool painted = state.range(0) != 0;
  int row = 0;
  for (auto _ : state) {
    // Runs through 1 to 29, then 0, so two passes in succession don't name the same row and the
    // playing row really moves.
    row = (row + 1) % 30;
    s.form.SetPlayingLine(row);
    if (painted) QApplication::processEvents();
  }
}
BENCHMARK(BM_EditorSelectRow)->ArgName("painted")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
