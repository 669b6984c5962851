#include "audio_analysis/followread/DiskMicrophone.h"
#include "audio_analysis/followread/TFmFoloRdUI.h"
#include "audio_analysis/followread/TswitchBtn.h"
#include "audio_analysis/wave/WaveHeader.h"
#include "foundation/ProgramPaths.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TRepControl.h"
#include "playback/study_bar/TRepHandle.h"
#include "shell/study/TFollowReadLink.h"
#include "support/DiskAudio.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"
#include "support/ToneBursts.h"

#include "HeardProgram.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

void AddAct(TFoloRd_Plan &plan, quint8 type, qint32 value) {
  TFoloRd_act &act = plan.Add();
  act.SetType(type);
  act.IsRelative = false;
  act.ActValue = value;
}

QByteArray ReadAll(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool IsWholeWav(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  TWavHeaderRec header;
  ReadWavHeader(file, header);
  return IsValidWavHeader(header) && header.RiffSize == file.size() - 8 &&
         header.DataSize == file.size() - 44 && header.DataSize > 0;
}

// A learner runs a plan of listening, recording and hearing himself over
// the three sentences of a lesson, hands off, with SDL's disk driver as both
// loudspeaker and microphone. The media plays into one file; the recording's
// playback (its own device) into another, switched to once the media's
// device is open, since each device opened on the disk driver truncates its
// file: so the other file holds the last playback of my voice (or the
// monitor of a recording started after it).
TEST(FollowReadPlanHeard, APlanRunsThreeSentencesUnattended) {
  QTemporaryDir mediaDir;
  QString error;
  const QString lesson =
      MediaFixtures::toneLesson(mediaDir.path(), MediaFixtures::kTonesSrt, &error);
  ASSERT_FALSE(lesson.isEmpty()) << error.toStdString();
  // The voice, in the disk microphone's format: 0.2 s of quiet, then 0.8 s
  // of tone.
  const ToneBursts voice = MakeToneBursts(44100, 2, 16, {0.0, 0.8}, {0.2});
  QFile voiceFile(mediaDir.filePath("voice.raw"));
  ASSERT_TRUE(voiceFile.open(QIODevice::WriteOnly));
  voiceFile.write(voice.pcm);
  voiceFile.close();
  const QString mine = mediaDir.filePath("my voice heard.raw");

  QByteArray media;
  QByteArray myVoice;
  TWavHeaderRec recorded;  // the recording's format, which its playback keeps
  QStringList captions;
  QList<int> sentences;
  {
    EnvGuard microphone("SDL_DISKAUDIOFILEIN", voiceFile.fileName().toLocal8Bit());
    HeardProgram program;
    ASSERT_TRUE(program.Open(lesson));
    TFmSvPlayer_Main &window = program.Window();
    window.MediaPlayer()->PauseByUser(nullptr);
    program.Settle();
    EnvGuard playback("SDL_DISKAUDIOFILE", mine.toLocal8Bit());

    auto *link = window.StudyWindows().Find<TFollowReadLink>();
    ASSERT_NE(link, nullptr);
    window.Action(QStringLiteral("Act_foloRead_OpenUIFm"))->trigger();
    ASSERT_TRUE(link->IsUIShowing());
    TRepControl &control = window.RepeatHandler()->RepControl();
    control.Plan.Clear();
    AddAct(control.Plan, kActPlayMedia, 1);
    AddAct(control.Plan, kActRecord, 1);
    AddAct(control.Plan, kActPlayMyVoice, 1);
    // The lesson may have sounded for a moment between opening and the pause
    // above; what the plan plays comes after this.
    const qsizetype planStart = qsizetype(program.HeardFrames()) * kHeardFrameBytes;
    window.Action(QStringLiteral("Act_foloRead_AutoMode"))->trigger();
    TFmFoloRdUI &ui = *link->Set().Window;
    ASSERT_TRUE(ui.btnAutoMode->IsOn());
    const bool done = PumpUntil(
        [&] {
          if (captions.isEmpty() || captions.last() != ui.windowTitle())
            captions << ui.windowTitle();
          if (sentences.isEmpty() || sentences.last() != control.SentenceIndex)
            sentences << control.SentenceIndex;
          return sentences.size() > 3;
        },
        45000);
    ui.btnAutoMode->Click();
    // The third recording (each new one removes the ones before) is whole.
    EXPECT_EQ(ui.CurrentRecordFile(), UserTmpDir + "record_mySnd3.wav");
    EXPECT_TRUE(IsWholeWav(ui.CurrentRecordFile()));
    QFile last(ui.CurrentRecordFile());
    ASSERT_TRUE(last.open(QIODevice::ReadOnly));
    ReadWavHeader(last, recorded);
    myVoice = ReadAll(mine);  // the next recording's monitor opens a device on it
    // Closing during a recording stops it, whole, before follow-read ends.
    ASSERT_TRUE(link->SetRecordSwitch(true));
    const QString closing = ui.CurrentRecordFile();
    ASSERT_TRUE(PumpUntil([&] { return QFileInfo(closing).size() > 44 + 8820; }, 20000));
    ui.close();
    EXPECT_FALSE(ui.btnRecord->IsOn());
    EXPECT_FALSE(window.MediaPlayer()->Repeat().FollowReadActive);
    EXPECT_TRUE(IsWholeWav(closing));
    media = program.Heard().mid(planStart);
    program.Close();
    ASSERT_TRUE(done) << captions.join(" | ").toStdString();
  }
  ASSERT_GE(sentences.size(), 4);
  for (int k = 1; k < 4; ++k) EXPECT_EQ(sentences[k], (sentences[k - 1] + 1) % 3);
  // Each sentence: listen, speak, hear myself, in that order.
  const QStringList cycle = {"Listen.....", "Speaking.....", "play my voice.   "};
  int found = 0;
  for (const QString &caption : captions)
    if (caption == cycle[found % 3]) ++found;
  EXPECT_GE(found, 9) << captions.join(" | ").toStdString();
  // Heard: the three sentences on the media's device, my voice, 0.8 s of
  // tone, on its own (the last playback).
  ASSERT_FALSE(media.isEmpty()) << "nothing this process played reached the disk driver";
  const auto sentenceBursts = DiskAudio::bursts(media, 2, 2000, 4410);
  ASSERT_GE(sentenceBursts.size(), 3u);  // the fourth sentence may have begun
  for (size_t k = 0; k < 3; ++k)
    EXPECT_NEAR(
        double(sentenceBursts[k].last - sentenceBursts[k].first) / MediaFixtures::kTonesRate, 1.5,
        0.05);
  const auto voiceBursts =
      DiskAudio::bursts(myVoice, recorded.Channels, 2000, long(recorded.SampleRate / 10));
  ASSERT_EQ(voiceBursts.size(), 1u) << "my voice was not heard once";
  EXPECT_NEAR(double(voiceBursts[0].last - voiceBursts[0].first) / recorded.SampleRate, 0.8, 0.05)
      << recorded.SampleRate << " Hz, " << recorded.Channels << " channels";
}

}  // namespace
