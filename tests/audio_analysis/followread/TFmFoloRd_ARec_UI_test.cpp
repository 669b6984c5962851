/*
 * Operates the recording settings form by clicks and values, and reads the outcome from the
 * capture object behind it, the recorded file and the scripted message box. Init comes first in
 * each test, since it gives the form its recording file; where a device is needed, the test then
 * skips if SDL offers none. Two tests replace the registered list of capture devices and call
 * RegisterSystemFilters again once their form is gone, so that later tests find the usual devices.
 */
#include "audio_analysis/followread/TFmFoloRd_ARec_UI.h"

#include "audio_analysis/followread/DiskMicrophone.h"
#include "audio_analysis/followread/TACap_com.h"
#include "audio_analysis/wave/WaveHeader.h"
#include "platform/dshow/SystemDeviceEnum.h"
#include "platform/filters/FilterClasses.h"
#include "platform/filters/SdlCaptureSource.h"
#include "support/EventPump.h"
#include "support/ScriptedMessageBox.h"
#include "support/ToneBursts.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
// The learner tries the microphone: "test Record" records into the form's
// file until "Stop", which leaves a WAV of what was said.
TEST(TFmFoloRd_ARec_UI, ATestRecordingRecordsUntilStop) {
  const ToneBursts voice = MakeToneBursts(16000, 1, 16, {0.2, 0.3}, {0.2});
  DiskMicrophone mic(voice.pcm);
  ScriptedMessageBox box;
  TFmFoloRd_ARec_UI form;
  const QString file = mic.dir.filePath("record_mySnd1.wav");
  form.Init(file, {});
  if (form.Capture().Devices().isEmpty()) GTEST_SKIP() << "SDL offers no capture device here";
  form.show();
  form.btnRecord->click();
  EXPECT_TRUE(form.Capture().Recording());
  EXPECT_FALSE(form.btnStop->isHidden());
  EXPECT_FALSE(form.btnRecord->isEnabled());
  // The stop has to wait for the header and the whole voice, since the last check looks for all of
  // its samples.
  ASSERT_TRUE(PumpUntil([&] { return QFileInfo(file).size() >= 44 + voice.pcm.size(); }, 10000));
  form.btnStop->click();
  EXPECT_FALSE(form.Capture().Recording());
  EXPECT_TRUE(form.btnStop->isHidden());
  EXPECT_TRUE(form.btnRecord->isEnabled());
  EXPECT_TRUE(box.shown().isEmpty());
  TWavHeaderRec header;
  QByteArray data;
  ASSERT_TRUE(ReadRecording(file, header, &data));
  EXPECT_TRUE(data.startsWith(voice.pcm));
}

// A test recording that cannot start is told and the form is ready again;
// closing the form ends a test recording still running.
TEST(TFmFoloRd_ARec_UI, TheButtonsComeBackAndNothingRecordsUnseen) {
  DiskMicrophone mic(QByteArray(64000, '\0'));
  ScriptedMessageBox box;
  TFmFoloRd_ARec_UI form;
  form.Init(mic.dir.filePath("gone/record_mySnd1.wav"), {});
  if (form.Capture().Devices().isEmpty()) GTEST_SKIP() << "SDL offers no capture device here";
  form.show();
  form.btnRecord->click();
  ASSERT_EQ(box.shown().size(), 1);
  EXPECT_TRUE(box.shown()[0].text.startsWith("Can't record into "));
  EXPECT_TRUE(form.btnStop->isHidden());
  EXPECT_TRUE(form.btnRecord->isEnabled());

  // The same form is filled a second time, now with a folder that exists, so the failed start must
  // leave nothing behind that blocks a new one.
  form.Init(mic.dir.filePath("record_mySnd1.wav"), {});
  form.btnRecord->click();
  EXPECT_TRUE(form.Capture().Recording());
  // Qt sends no hide event to a widget that is not visible, so this step depends on the form
  // having been shown above.
  form.hide();
  EXPECT_FALSE(form.Capture().Recording());
  EXPECT_TRUE(form.btnRecord->isEnabled());
}

TEST(TFmFoloRd_ARec_UI, TheControlsSetTheRecording) {
  DiskMicrophone mic(QByteArray(3200, '\0'));
  ScriptedMessageBox box;
  TFmFoloRd_ARec_UI form;
  form.Init(mic.dir.filePath("record_mySnd1.wav"), {});
  EXPECT_EQ(form.Capture().BufferMs(), 10);
  // The form is not shown in this test, so isVisible() would be false for every control;
  // isHidden() tells what the form itself has set.
  EXPECT_TRUE(form.AudioFormats->isHidden());
  EXPECT_TRUE(form.pnlBuffer->isHidden());
  form.btnMore->click();
  EXPECT_FALSE(form.pnlBuffer->isHidden());
  form.EdBuffDelayT->setValue(250);
  EXPECT_EQ(form.Capture().BufferMs(), 250);
  EXPECT_EQ(form.EdBuffDelayT->minimum(), 10);
  EXPECT_EQ(form.EdBuffDelayT->maximum(), 1000);
  // The buffer checks above need no device. The level belongs to an input line, so the rest is
  // skipped without one.
  if (form.Capture().Devices().isEmpty()) GTEST_SKIP() << "SDL offers no capture device here";
  EXPECT_EQ(form.slid_MixLevel->value(), 100);
  form.slid_MixLevel->setValue(40);
  EXPECT_EQ(form.Capture().GetMixLevel(form.Capture().InputLineIndex()), 40);
  // The level chosen stays for the device when the form is filled again.
  form.FillDevices();
  EXPECT_EQ(form.slid_MixLevel->value(), 40);
  EXPECT_EQ(form.Capture().GetMixLevel(form.Capture().InputLineIndex()), 40);
}

// A device whose only line carries the computer's own sound offers none and
// says so, once per choice of it; another device offers its microphone.
TEST(TFmFoloRd_ARec_UI, ADeviceWithoutAnInputLineIsReported) {
  RegisterSystemFilters();
  CSystemDeviceEnum::RegisterCategory(CLSID_AudioInputDeviceCategory, [] {
    auto device = [](const char *name, std::string sdlName) {
      return DeviceEntry{QString::fromLatin1(name).toStdU16String(), CLSID_SdlCaptureSource,
                         [sdlName]() -> IUnknown * {
                           return static_cast<IBaseFilter *>(new CSdlCaptureSource(sdlName));
                         }};
    };
    // The order matters: Init chooses the first device, whose line is not offered, and so reports
    // it at once. The second device offers "Microphone".
    return std::vector<DeviceEntry>{device("Line In", "Line In"), device("Default", "")};
  });
  ScriptedMessageBox box;
  {
    TFmFoloRd_ARec_UI form;
    form.Init("record_mySnd1.wav", {});
    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_TRUE(box.shown()[0].text.startsWith("No audio input Line !!!\r\n\r\n"));
    EXPECT_EQ(form.InputLines->count(), 0);

    form.AudioCapFilters->setCurrentRow(1);
    // Setting the row in code is not a click, so the handler is called directly.
    form.AudioCapFiltersClick();
    EXPECT_EQ(box.shown().size(), 1);
    ASSERT_EQ(form.InputLines->count(), 1);
    EXPECT_EQ(form.InputLines->currentText(), "Microphone");
    EXPECT_EQ(form.Capture().InputLineIndex(), 0);

    form.AudioCapFilters->setCurrentRow(0);
    form.AudioCapFiltersClick();
    // Going back to the first device reports it again: one message from Init, none for the second
    // device, and now the second message.
    EXPECT_EQ(box.shown().size(), 2);
  }
  RegisterSystemFilters();
}

TEST(TFmFoloRd_ARec_UI, WithoutARecordingDeviceSaysSo) {
  RegisterSystemFilters();
  // The empty list has to be put in after RegisterSystemFilters, which registers SDL's devices for
  // this category and would replace it.
  CSystemDeviceEnum::RegisterCategory(CLSID_AudioInputDeviceCategory,
                                      [] { return std::vector<DeviceEntry>(); });
  ScriptedMessageBox box;
  {
    TFmFoloRd_ARec_UI form;
    form.Init("record_mySnd1.wav", {});
    EXPECT_EQ(form.AudioCapFilters->count(), 0);
  }
  RegisterSystemFilters();  // SDL's devices again for the other tests
  QStringList texts;
  for (const auto &shown : box.shown()) texts << shown.text;
  // Both texts are compared as a whole list, so a further message, a missing one or another order
  // fails the test.
  EXPECT_EQ(texts, QStringList({"no AudioInputDevice", "can not find any recording device"}));
}
}  // namespace
