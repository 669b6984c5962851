// A note pane with 5,000 time tags: loading and indexing the note, a
// highlight pass of the main timer (one that moves the marks and one that
// finds nothing to do), an automatic tag insertion and the SRT export.
#include "foundation/RichEditFiles.h"
#include "notes/TRhNotSubMgr_Note.h"
#include "subtitles/TRxLinkNoting.h"
#include "subtitles/TRxLrcLinkNoting.h"
#include "subtitles/TTntRichEdit_Rx.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kLinks = 5000;

// A note of kLinks tags, 3 s apart, each with a line of text and a blank line.
QString writeNote(const QTemporaryDir &dir) {
  TTntRichEdit_Rx edit;
  QString text;
  for (int i = 0; i < kLinks; ++i)
    text += TRxLrcLinkNoting::FormatTimeTag(i * 3000, true) +
            QString::fromUtf16(u" The learner wrote this sentence \u4f60\u597d, line ") +
            QString::number(i) + "\r\r";
  edit.replaceSelection(text);
  const QString path = dir.filePath("lesson.note.rtf");
  RichEditSaveToFile(edit, path);
  return path;
}

struct Pane {
  Pane() {
    TRhNoteMgr::SetTickSource([this] { return now += 1000; });
    manager.Init();
    manager.LoadFile(file);
  }
  ~Pane() { TRhNoteMgr::SetTickSource({}); }
  QTemporaryDir dir;
  QString file = writeNote(dir);
  qint64 now = 1000000;
  TRhNotSubMgr_Note manager{nullptr};
};

void BM_LoadAndIndex(benchmark::State &state) {
  Pane pane;
  for (auto _ : state) {
    pane.manager.LoadFile(pane.file);
    benchmark::DoNotOptimize(pane.manager.Engine()->GetLinkCount());
  }
}
BENCHMARK(BM_LoadAndIndex)->Unit(benchmark::kMillisecond);

void BM_HighlightMoves(benchmark::State &state) {
  Pane pane;
  int i = 0;
  for (auto _ : state) pane.manager.SyncHighlight((i++ % kLinks) * 3000 + 100);
}
BENCHMARK(BM_HighlightMoves)->Unit(benchmark::kMicrosecond);

void BM_HighlightUnchanged(benchmark::State &state) {
  Pane pane;
  pane.manager.SyncHighlight(2500 * 3000);
  for (auto _ : state) pane.manager.SyncHighlight(2500 * 3000 + 100);
}
BENCHMARK(BM_HighlightUnchanged)->Unit(benchmark::kMicrosecond);

void BM_InsertAutomatic(benchmark::State &state) {
  Pane pane;
  int i = 0;
  for (auto _ : state) pane.manager.InsertTimeMark((i++ % kLinks) * 3000 + 1500, false, true);
}
BENCHMARK(BM_InsertAutomatic)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_ExportSrt(benchmark::State &state) {
  Pane pane;
  const QString target = pane.dir.filePath("lesson.srt");
  for (auto _ : state) pane.manager.ExportLinksAsSrt(target);
}
BENCHMARK(BM_ExportSrt)->Unit(benchmark::kMillisecond);

}  // namespace
