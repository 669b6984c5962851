// A long dictation and an old-style note of 5,000 links: indexing them after
// an edit, following playback, which runs on every 50 ms main-timer tick, and
// tidying the dictation's line breaks.
#include "subtitles/TRxLinkNoting.h"
#include "subtitles/TRxLrcLinkNoting.h"
#include "subtitles/TTntRichEdit_Rx.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kLinks = 5000;

QString dictationText() {
  QString text = "  \r  \r[>d]    \r";
  for (int i = 0; i < kLinks; ++i)
    text += TRxLrcLinkNoting::FormatTimeTag(i * 3000, true, 2) +
            " A sentence of the lesson, as the learner heard it. [Pause]\r";
  return text + "[/d]    \r  \r  ";
}

QString oldNoteText() {
  QString text;
  for (int i = 0; i < kLinks; ++i)
    text += TRxLinkNoting::BuildLinkText(i * 3000, i * 3000 + 2500) +
            " A sentence of the lesson, with the learner's note.\r";
  return text;
}

void BM_IndexDictation5000(benchmark::State &state) {
  TTntRichEdit_Rx edit;
  edit.replaceSelection(dictationText());
  TRxLrcLinkNoting engine(nullptr, &edit);
  engine.TeacherMarks = true;
  for (auto _ : state) {
    engine.IndexDirty = engine.PlainTextDirty = true;
    engine.BuildIndex();
    benchmark::DoNotOptimize(engine.LinkCount);
  }
}
BENCHMARK(BM_IndexDictation5000)->Unit(benchmark::kMillisecond);

void BM_IndexOldNote5000(benchmark::State &state) {
  TTntRichEdit_Rx edit;
  edit.replaceSelection(oldNoteText());
  TRxLinkNoting engine(nullptr, &edit);
  for (auto _ : state) {
    engine.IndexDirty = engine.PlainTextDirty = true;
    engine.BuildIndex();
    benchmark::DoNotOptimize(engine.LinkCount);
  }
}
BENCHMARK(BM_IndexOldNote5000)->Unit(benchmark::kMillisecond);

// One tick per 50 ms of a play-through: every few ticks the sentence changes.
void BM_FollowPlaybackTick(benchmark::State &state) {
  TTntRichEdit_Rx edit;
  edit.replaceSelection(dictationText());
  TRxLrcLinkNoting engine(nullptr, &edit);
  engine.FollowPlayback = engine.LinkedMode = true;
  engine.BuildIndex();
  qint32 ms = 0;
  for (auto _ : state) {
    engine.SyncToTime(ms);
    ms = (ms + 50) % (kLinks * 3000);
  }
}
BENCHMARK(BM_FollowPlaybackTick)->Unit(benchmark::kMicrosecond);

// Switching the dictation's layout: 5,000 line breaks go, then come back.
void BM_TidyDictationBothLayouts(benchmark::State &state) {
  TTntRichEdit_Rx edit;
  edit.replaceSelection(dictationText());
  TRxLrcLinkNoting engine(nullptr, &edit);
  for (auto _ : state) {
    for (bool paragraphs : {true, false}) {
      engine.ParagraphLayout = paragraphs;
      engine.TidyLineBreaks();
    }
    benchmark::DoNotOptimize(engine.LinkCount);
  }
}
BENCHMARK(BM_TidyDictationBothLayouts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
