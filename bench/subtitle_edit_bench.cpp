// What a learner waits for while editing a long subtitle: a search over all
// rows, replacing everywhere, undoing and redoing a shift of every row, and
// one tick of a held shift button over three files.
#include "subtitle_views/search/TReplaceTextMatch_SrtH.h"
#include "subtitle_views/timing/TTimeAdjectJob.h"
#include "subtitle_views/undo/TFmNote_base_undo.h"
#include "subtitle_views/undo/TUndoManager.h"
#include "subtitles/TSrtHandle.h"
#include "subtitles/TsrtH_Pool.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000;

void fill(TSrtHandle_base &h) {
  h.Rows.clear();
  for (int i = 0; i < kRows; ++i) {
    const QString text = QString("Sentence number %1 of the lesson,\r\nwith a second line.").arg(i);
    h.Rows.push_back(std::make_unique<TsrtRec>(i * 3000 + 100, i * 3000 + 2500, text, text));
  }
}

void BM_FindFromOverAllRows(benchmark::State &state) {
  TSrtHandle h;
  fill(h);
  TReplaceTextMatch_SrtH find;
  find.SetSubtitle(&h);
  find.FindText = "NOT THERE";
  for (auto _ : state) benchmark::DoNotOptimize(find.FindFrom(false));
}
BENCHMARK(BM_FindFromOverAllRows)->Unit(benchmark::kMillisecond);

// Every row changes at each pass: "lesson" and "lecture" swap back and forth.
void BM_ReplaceAll(benchmark::State &state) {
  TSrtHandle h;
  fill(h);
  TReplaceTextMatch_SrtH find;
  find.SetSubtitle(&h);
  find.FindText = "lesson";
  find.ReplaceText = "lecture";
  for (auto _ : state) {
    benchmark::DoNotOptimize(find.ReplaceAll());
    std::swap(find.FindText, find.ReplaceText);
  }
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond);

struct Hooked {
  TSrtHandle h;
  TFmNote_base_undo undo;
  Hooked() {
    fill(h);
    h.OnBeforeEdit = [this](TSrtHandle_base *s, quint8 k, int f, int l) {
      undo.BeforeSubtEdit(s, k, f, l);
    };
    h.OnAfterEdit = [this](TSrtHandle_base *s, quint8 k, int f, int l) {
      undo.AfterSubtEdit(s, k, f, l);
    };
  }
};

void BM_ShiftAllRecorded(benchmark::State &state) {
  Hooked rig;
  for (auto _ : state) {
    rig.h.ShiftAll(50, true);
    state.PauseTiming();
    rig.undo.ClearAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShiftAllRecorded)->Unit(benchmark::kMillisecond);

void BM_UndoShiftAll(benchmark::State &state) {
  Hooked rig;
  rig.h.ShiftAll(50, true);
  for (auto _ : state) {
    rig.undo.Manager()->Undo();
    state.PauseTiming();
    rig.undo.Manager()->Redo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UndoShiftAll)->Unit(benchmark::kMillisecond);

void BM_RedoShiftAll(benchmark::State &state) {
  Hooked rig;
  rig.h.ShiftAll(50, true);
  rig.undo.Manager()->Undo();
  for (auto _ : state) {
    rig.undo.Manager()->Redo();
    state.PauseTiming();
    rig.undo.Manager()->Undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RedoShiftAll)->Unit(benchmark::kMillisecond);

// One tick: the main subtitle in memory and two other files already opened.
void BM_HoldTickOverThreeFiles(benchmark::State &state) {
  QTemporaryDir dir;
  TsrtH_Pool pool;
  auto *main = new TSrtHandle(&pool);
  fill(*main);
  main->FileName = dir.filePath("talk.srt");
  pool.Main = main;
  QStringList paths{main->FileName};
  for (const char *name : {"talk.eng.srt", "talk.chs.srt"}) {
    TSrtHandle other;
    fill(other);
    other.SaveAs(dir.filePath(name));
    paths << dir.filePath(name);
  }
  TTimeAdjectJob job(nullptr);
  job.ApplyOnce(paths, TTimeAdjectJob::Shift, 20);  // opens the files
  for (auto _ : state) benchmark::DoNotOptimize(job.ApplyOnce(paths, TTimeAdjectJob::Shift, 20));
}
BENCHMARK(BM_HoldTickOverThreeFiles)->Unit(benchmark::kMillisecond);

}  // namespace
