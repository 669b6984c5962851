/*
 * Builds a real player on the BASS engine, loads the given subtitle through the pool and joins the
 * sentence bar and repeat handler to the fakes. The constructor sets each host and view before it
 * rebinds the bar to the subtitle. RunUntil then plays the part of the main loop: it pumps Qt
 * events and hands the player's position to the bar.
 */
#include "SentenceRig.h"

#include "playback/engines/BassLoader.h"
#include "playback/engines/Tmp_base_fun_Bass.h"
#include "playback/study_bar/TRepControl.h"
#include "subtitles/TSrtHandle_base.h"
#include "support/MediaFixtures.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QTimer>

void FakeFollowReadWindow::ClickPlayMyVoice() {
  Log("play my voice");
  // The end is reported from the event loop, so this call returns before voicePlayed runs.
  QTimer::singleShot(voiceMs, [this] {
    if (voicePlayed) voicePlayed();
  });
}

SentenceRig::SentenceRig(const QString &srt) {
  player = std::make_unique<Tmp_base>([](quint8 kind, Tmp_base &owner) {
    return kind == kEngineBass ? std::make_unique<Tmp_base_fun_Bass>(owner) : nullptr;
  });
  player->SetEngine(kEngineBass);
  const QString media = MediaFixtures::file(MediaFixtures::Media::TonesMp3Cbr);
  // Leaving here keeps ready false and bar and rep null, so a test has to check ready before it
  // uses them.
  if (media.isEmpty() || player->OpenFile(media) != 0) return;
  player->GetDuration();
  player->SetOpenPhase(TOpenPhase::Ready);
  player->SetRepeatMode(kRepeatNormal);

  const QString srtPath = dir.filePath("tones.srt");
  QFile file(srtPath);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(srt.toUtf8());
  file.close();
  pool = std::make_unique<TsrtH_Pool>();
  TsrtH_Pool::LoadHandle(srtPath, pool->Main);

  bar = std::make_unique<TSrtBarSentence>(*player);
  rep = std::make_unique<TRepHandle>(*player);
  bar->SetHost(&host);
  bar->SetControls(&host);
  bar->SetMainSubtitle(&host);
  bar->SetViews(&views);
  bar->SetNoteLinks(&views);
  bar->SetRepHandle(rep.get());
  rep->SetHost(&repeatHost);
  rep->SetWaveView(&repeatHost);
  rep->SetMainSubtitle(&host);
  rep->SetBar(bar.get());
  rep->SetFollowReadWindow(&window);
  window.voicePlayed = [this] { rep->RepControl().OnMyVoicePlayed(); };
  player->SetSentenceNav(bar.get());
  player->SetRepeatHandler(rep.get());
  bar->RebindSubtitle();
  bar->ResetForNewSubtitle();
  ready = pool->Main && pool->Main->GetCount() > 0;
}

SentenceRig::~SentenceRig() {
  if (player) player->SetLocked(true);
  // rep and bar were built on a reference to the player, so they go before it, and BASS is shut
  // down last.
  rep.reset();
  bar.reset();
  player.reset();
  BassShutdown();
}

bool SentenceRig::RunUntil(const std::function<bool()> &done, qint32 timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  qint64 nextTick = 0;
  // done() is asked before the clock, so a condition that already holds succeeds even with a
  // timeout of 0.
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents();
    if (clock.elapsed() >= nextTick) {
      nextTick = clock.elapsed() + 50;
      bar->showdia(player->GetPosition());
    }
    QThread::msleep(2);
  }
  return true;
}

void SentenceRig::RunFor(qint32 ms) {
  QElapsedTimer clock;
  clock.start();
  // The extra second lets the condition end the wait before the timeout does: for 200 ms the limit
  // is 1200.
  RunUntil([&] { return clock.elapsed() >= ms; }, ms + 1000);
}
