// Opening a 2-hour MP3 with a 2,000-row subtitle, from the request (a drop on
// the main window) to the first sentence in the subtitle bar. The open flow's
// own 500 ms step is part of the figure.
#include "MsCounters.h"

#include "foundation/ProgramPaths.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/main_window/MainWindowRig.h"
#include "shell/main_window/SonveraProgram.h"
#include "shell/main_window/TFmSvPlayer_Main.h"
#include "subtitles/SubtitleTime.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"
#include "support/ScriptedMessageBox.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kLessonMinutes = 120;
constexpr int kRows = 2000;

// Rows spread over the two hours: 3 s of speech every 3.6 s.
bool WriteSrt(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray text;
  for (int i = 0; i < kRows; ++i) {
    const qint32 start = i * 3600;
    text += QString("%1\r\n%2 --> %3\r\nSentence number %1 of the lesson\r\n\r\n")
                .arg(i + 1)
                .arg(FormatSrtTime(start), FormatSrtTime(start + 3000))
                .toUtf8();
  }
  return file.write(text) == text.size() && file.flush();
}

void BM_OpenLongLessonToFirstSentence(benchmark::State &state) {
  QString error;
  const QString tones = MediaFixtures::longMp3(kLessonMinutes, false, &error);
  QTemporaryDir userDir, mediaDir;
  const QString media = mediaDir.path() + "/lesson.mp3";
  if (tones.isEmpty() || !QFile::link(tones, media) || !WriteSrt(mediaDir.path() + "/lesson.srt")) {
    state.SkipWithError(("no lesson: " + error).toUtf8().constData());
    return;
  }
  HeadlessProgram program(userDir.path());
  ScriptedMessageBox messages;  // the waveform offer and other questions answer Cancel
  auto window = CreateStartupForms(nullptr, new QWidget());
  std::vector<double> ms;
  for (auto _ : state) {
    // Another file first, so each round opens the lesson anew.
    const QString before = MediaFixtures::file(MediaFixtures::Media::TonesMp3Cbr);
    window->OpenFlow().OpenDroppedFiles({before});
    PumpUntil(
        [&] {
          return window->MediaPlayer()->Open().FileName == before &&
                 !window->MediaPlayer()->Open().Opening() &&
                 !MainWindowRigAccess::tmr_fileopen_saveOld(*window)->isActive();
        },
        20000);
    QElapsedTimer opened;
    opened.start();
    window->OpenFlow().OpenDroppedFiles({media});
    const bool shown = PumpUntil(
        [&] {
          return window->MediaPlayer()->Open().FileName == media &&
                 window->MediaPlayer()->Open().Ready() &&
                 window->SubtitleBar()->Cursor().Index() >= 0;
        },
        20000);
    ms.push_back(double(opened.elapsed()));
    if (!shown) state.SkipWithError("the first sentence never showed");
  }
  ReportMsCounters(state, std::move(ms));
}

}  // namespace

BENCHMARK(BM_OpenLongLessonToFirstSentence)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
