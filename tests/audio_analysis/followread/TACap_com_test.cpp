/*
 * Records from SDL's capture device, fed with known samples where the sound matters, and checks
 * the WAV file that is left. A recording follows a fixed order: select a device, if wanted a
 * format and buffer length, name the output file, start, pump events until the file has grown,
 * stop. Message boxes are scripted, so a refusal can be read back as text. Tests that need a
 * device skip when SDL offers none. The last one swaps the registered device list for an empty one
 * and has to restore it, because that registration is shared between tests.
 */
#include "audio_analysis/followread/TACap_com.h"

#include "audio_analysis/followread/DiskMicrophone.h"
#include "audio_analysis/followread/TWaveFmtToWavHeader.h"
#include "audio_analysis/wave/WaveHeader.h"
#include "platform/dshow/ClassTable.h"
#include "platform/dshow/DeviceMoniker.h"
#include "platform/dshow/SystemDeviceEnum.h"
#include "platform/filters/FilterClasses.h"
#include "platform/filters/SdlCaptureSource.h"
#include "platform/filters/SdlDevices.h"
#include "platform/filters/SystemFilters.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"
#include "support/OpenAudioDevices.h"
#include "support/ScriptedMessageBox.h"
#include "support/ToneBursts.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Returns the index of the first capture format with this rate and channel count, or -1 when there
// is none. Entries without a wave format are passed over, and the bit depth is not compared.
int formatIndex(const TACap_com &cap, uint32_t rate, uint16_t channels) {
  for (size_t i = 0; i < cap.Formats().size(); ++i) {
    const WAVEFORMATEX *wf = cap.Formats()[i].waveFormat();
    if (wf && wf->nSamplesPerSec == rate && wf->nChannels == channels) return int(i);
  }
  return -1;
}

// A new QFileInfo for each call avoids a cached size while the file grows; a file that is not
// there yet counts as 0.
qint64 fileSize(const QString &file) { return QFileInfo(file).size(); }

// The learner's voice, recorded from the device into a WAV file: while it
// records the file grows with the sound behind a blank header; after the stop
// the header sizes the file and tells the capture format, and the samples are
// the voice.
TEST(TACap_com, RecordsTheDeviceIntoAWavFile) {
  const ToneBursts voice = MakeToneBursts(16000, 1, 16, {0.3, 0.4}, {0.3});
  DiskMicrophone mic(voice.pcm);
  ScriptedMessageBox box;
  TACap_com cap;
  if (cap.Devices().isEmpty()) GTEST_SKIP() << "SDL offers no capture device here";
  ASSERT_TRUE(cap.SelectDevice(0));
  EXPECT_EQ(cap.InputLines().size(), 1);
  EXPECT_EQ(cap.InputLineIndex(), 0);
  EXPECT_EQ(cap.MixLevel(), 100);
  cap.SetMixLevel(0, 50);
  EXPECT_EQ(cap.GetMixLevel(0), 50);
  cap.SetMixLevel(0, 100);
  const int mono16k = formatIndex(cap, 16000, 1);
  ASSERT_GE(mono16k, 0);
  cap.SelectFormat(mono16k);
  cap.SetBufferMs(10);
  const QString file = mic.dir.filePath("record_mySnd1.wav");
  cap.SetOutputFile(file);

  ASSERT_TRUE(cap.StartRecording());
  EXPECT_TRUE(cap.Recording());
  // 44 bytes of header plus the samples: before the file is this long, the voice cannot be whole
  // in it.
  const qint64 wanted = 44 + voice.pcm.size();
  ASSERT_TRUE(PumpUntil([&] { return fileSize(file) >= wanted; }, 10000));
  {
    QFile growing(file);
    ASSERT_TRUE(growing.open(QIODevice::ReadOnly));
    EXPECT_EQ(growing.read(44), QByteArray(44, '\0'));
  }
  cap.StopRecording();
  EXPECT_FALSE(cap.Recording());
  EXPECT_TRUE(box.shown().isEmpty());

  TWavHeaderRec header;
  QByteArray data;
  ASSERT_TRUE(ReadRecording(file, header, &data));
  WAVEFORMATEX format{};
  ASSERT_TRUE(cap.GetCaptureFormat(format));
  TWavHeaderRec expected;
  TWaveFmtToWavHeader(format, expected);
  // Bytes 8 to 35 are compared. The RIFF size before them and the data chunk's size after them are
  // left out, since they depend on how long the recording ran.
  EXPECT_EQ(WavHeaderBytes(header).mid(8, 28),
            WavHeaderBytes(expected).mid(8, 28));  // "WAVE" to the bits
  EXPECT_EQ(header.SampleRate, 16000u);
  EXPECT_EQ(header.Channels, 1);
  // Only the beginning must match, because capture can go on between the last voice sample and the
  // stop.
  EXPECT_TRUE(data.startsWith(voice.pcm));
}

// A recording that cannot start says why and records nothing.
TEST(TACap_com, ARecordingThatCannotStartIsToldAndLeavesNoFile) {
  DiskMicrophone mic(QByteArray(3200, '\0'));
  struct Row {
    const char *name;
    bool selectDevice;
    QString file;
  };
  const Row rows[] = {
      {"missing folder", true, mic.dir.filePath("no such folder/record_mySnd1.wav")},
      {"no device chosen", false, mic.dir.filePath("record_mySnd1.wav")}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    ScriptedMessageBox box;
    TACap_com cap;
    if (cap.Devices().isEmpty()) GTEST_SKIP() << "SDL offers no capture device here";
    if (row.selectDevice) {
      ASSERT_TRUE(cap.SelectDevice(0));
    }
    cap.SetOutputFile(row.file);
    EXPECT_FALSE(cap.StartRecording());
    EXPECT_FALSE(cap.Recording());
    // Exactly one message for a failed start; the box is made anew for each row, so nothing is
    // carried over from the row before.
    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_TRUE(box.shown()[0].text.startsWith(QStringLiteral("Can't record into ")))
        << box.shown()[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(row.file));
    cap.StopRecording();
  }
}

// On a system with one output (SDL's dummy driver here, which records
// silence), the recording's preview takes the output a paused lesson holds: the
// learner records while the lesson waits, and the lesson plays on after.
TEST(TACap_com, RecordsWhileAPausedLessonHoldsTheOnlyOutput) {
  RegisterSystemFilters();
  QString error;
  const QString lesson = MediaFixtures::file(MediaFixtures::Media::TonesWav, &error);
  ASSERT_FALSE(lesson.isEmpty()) << error.toStdString();
  ComPtr<IGraphBuilder> graph;
  CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                   graph.putVoid());
  ASSERT_TRUE(graph);
  ASSERT_EQ(graph->RenderFile(lesson.toStdU16String().c_str(), nullptr), S_OK);
  auto control = graph.as<IMediaControl>(IID_IMediaControl);
  ASSERT_EQ(control->Pause(), S_OK);
  // The paused graph has to hold the device before the recording starts, or the test would prove
  // nothing about giving it up.
  ASSERT_EQ(OpenAudioDevices(), 1);

  QTemporaryDir dir;
  ScriptedMessageBox box;
  {
    // The inner scope destroys the capture object before the lesson runs again, so its preview
    // cannot still hold the output.
    TACap_com cap;
    if (cap.Devices().isEmpty()) GTEST_SKIP() << "SDL offers no capture device here";
    ASSERT_TRUE(cap.SelectDevice(0));
    const QString file = dir.filePath("record_mySnd1.wav");
    cap.SetOutputFile(file);
    ASSERT_TRUE(cap.StartRecording())
        << (box.shown().isEmpty() ? std::string() : box.shown()[0].text.toStdString());
    // No format is selected here, so the wait asks for 3200 bytes of sound beyond the header and
    // not for a certain playing time.
    EXPECT_TRUE(PumpUntil([&] { return fileSize(file) > 44 + 3200; }, 10000));
    cap.StopRecording();
  }
  EXPECT_TRUE(box.shown().isEmpty());
  EXPECT_EQ(control->Run(), S_OK);
  EXPECT_EQ(OpenAudioDevices(), 1) << "the lesson plays on";
  control->Stop();
}

TEST(TACap_com, WithoutACaptureDeviceSaysSo) {
  RegisterSystemFilters();
  CSystemDeviceEnum::RegisterCategory(CLSID_AudioInputDeviceCategory,
                                      [] { return std::vector<DeviceEntry>(); });
  ScriptedMessageBox box;
  {
    TACap_com cap;
    EXPECT_TRUE(cap.Devices().isEmpty());
    EXPECT_FALSE(cap.SelectDevice(0));
  }
  // Put SDL's devices back for the other tests.
  CSystemDeviceEnum::RegisterCategory(CLSID_AudioInputDeviceCategory, [] {
    std::vector<DeviceEntry> devices;
    for (const std::string &name : SdlAudioDeviceNames(true)) {
      // The factory keeps its own copy of the name, as it can be called after the loop and its
      // list of names are gone.
      devices.push_back({QString::fromStdString(name).toStdU16String(), CLSID_SdlCaptureSource,
                         [name]() -> IUnknown * {
                           return static_cast<IBaseFilter *>(new CSdlCaptureSource(name));
                         }});
    }
    return devices;
  });
  QStringList texts;
  for (const auto &shown : box.shown()) texts << shown.text;
  EXPECT_EQ(texts, QStringList({QStringLiteral("no AudioInputDevice"),
                                QStringLiteral("no audio device found ")}));
}
}  // namespace
