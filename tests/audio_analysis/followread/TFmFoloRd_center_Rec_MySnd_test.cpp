/*
 * Drives the learner's recorder through a fake window whose log lists, in order, the calls the
 * recorder makes on it. Init binds the window's recordSwitch, and the tests then start and stop
 * recordings by calling that function as the window would. DiskMicrophone supplies the sound and
 * the folder for the files, and ScriptedMessageBox catches the messages. Clearing the log after
 * Init keeps the later comparisons to the switch alone. Where a start fails for want of a capture
 * device, the recording tests skip.
 */
#include "audio_analysis/followread/TFmFoloRd_center_Rec_MySnd.h"

#include "audio_analysis/followread/DiskMicrophone.h"
#include "audio_analysis/followread/FakeRecordWindow.h"
#include "audio_analysis/followread/TACap_com.h"
#include "audio_analysis/followread/TFmFoloRd_ARec_UI.h"
#include "foundation/ProgramPaths.h"
#include "support/EventPump.h"
#include "support/ScopedUiLanguage.h"
#include "support/ScriptedMessageBox.h"
#include "support/ToneBursts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {
// A new QFileInfo on each call has no cached size, so a polling caller sees the file grow; a file
// that does not exist yet counts as 0 bytes.
qint64 sizeOf(const QString &file) { return QFileInfo(file).size(); }

// One recording behind the record switch: the window is told in the order
// the switch needs, the file grows while it records and is a WAV of the
// learner's voice once the switch is off.
TEST(TFmFoloRd_center_Rec_MySnd, TheRecordSwitchRecordsTheLearnerIntoTheNextFile) {
  // Bursts of 0.3 s and 0.4 s with a 0.3 s pause make 1 s of 16-bit mono, 16000 * 2 = 32000 bytes.
  const ToneBursts voice = MakeToneBursts(16000, 1, 16, {0.3, 0.4}, {0.3});
  DiskMicrophone mic(voice.pcm);
  ScriptedMessageBox box;
  FakeRecordWindow window;
  TFmFoloRd_center_Rec_MySnd recorder(window);
  recorder.Init(mic.dir.filePath("record_mySnd.wav"), mic.dir.filePath("sets_uni.ini"));
  EXPECT_EQ(window.log, QStringList({"record file", "bound", "shown"}));
  ASSERT_TRUE(window.recordSwitch);
  window.log.clear();

  // Two messages on a failed start are taken as a machine without a capture device; any other
  // failure fails the test with the first message's text.
  if (!window.recordSwitch(true)) {
    if (box.shown().size() == 2) GTEST_SKIP() << "SDL offers no capture device here";
    FAIL() << box.shown().value(0).text.toStdString();
  }
  EXPECT_TRUE(recorder.Recording());
  const QString file = mic.dir.filePath("record_mySnd1.wav");
  EXPECT_EQ(window.current, file);
  // The timer stops before the reader and the header change and restarts after both, and automatic
  // mode is switched off last, once the recording runs.
  EXPECT_EQ(window.log,
            QStringList({"timer off", "hw off", "reader", "header", "timer on", "auto off"}));
  WAVEFORMATEX format{};
  ASSERT_TRUE(recorder.SettingsForm()->Capture().GetCaptureFormat(format));
  // The file's final header comes at the stop, so until then the window depends on being handed
  // the format the device really captures in.
  EXPECT_EQ(window.header.SampleRate, format.nSamplesPerSec);
  EXPECT_EQ(window.header.BlockAlign, format.nBlockAlign);
  EXPECT_EQ(recorder.SettingsForm()->Capture().BufferMs(), 10);
  // Waits for 44 header bytes plus the 32000 of the voice, 32044 in all; switching off earlier
  // would cut the voice short and fail the comparison below.
  ASSERT_TRUE(PumpUntil([&] { return sizeOf(file) >= 44 + voice.pcm.size(); }, 10000));
  window.log.clear();

  EXPECT_TRUE(window.recordSwitch(false));
  EXPECT_FALSE(recorder.Recording());
  // The redraw follows the end of the header, so it finds the finished file, and the two controls
  // come back after it.
  EXPECT_EQ(window.log, QStringList({"timer off", "header end", "redraw", "auto on", "hw on"}));
  EXPECT_TRUE(box.shown().isEmpty());
  TWavHeaderRec header;
  QByteArray data;
  ASSERT_TRUE(ReadRecording(file, header, &data));
  // Only the start is compared, because capture may have gone on past the voice before the switch
  // went off.
  EXPECT_TRUE(data.startsWith(voice.pcm));

  // The next recording takes the next file.
  ASSERT_TRUE(window.recordSwitch(true));
  EXPECT_EQ(QFileInfo(window.current).fileName(), "record_mySnd2.wav");
  window.recordSwitch(false);
}

// While the plan runs the automatic-mode switch stays as it is and the
// hardware-setting button stays off.
TEST(TFmFoloRd_center_Rec_MySnd, InAutomaticModeTheModeSwitchIsLeftAlone) {
  DiskMicrophone mic(QByteArray(32000, '\0'));
  ScriptedMessageBox box;
  FakeRecordWindow window;
  window.autoMode = true;
  TFmFoloRd_center_Rec_MySnd recorder(window);
  recorder.Init(mic.dir.filePath("record_mySnd.wav"), {});
  window.log.clear();
  if (!window.recordSwitch(true)) GTEST_SKIP() << "SDL offers no capture device here";
  window.recordSwitch(false);
  // One log covers both switches. Against the manual run "auto off" is gone from the start and "hw
  // on" from the end, while "hw off" and "auto on" are still sent.
  EXPECT_EQ(window.log, QStringList({"timer off", "hw off", "reader", "header", "timer on",
                                     "timer off", "header end", "redraw", "auto on"}));
}

// A recording that cannot start leaves the switch to go back off and the
// window as before; only a real failure is told, in the interface's language,
// with the file it was to go into.
TEST(TFmFoloRd_center_Rec_MySnd, ARecordingThatCannotStartSwitchesNothingOn) {
  DiskMicrophone mic(QByteArray(32000, '\0'));
  struct Row {
    const char *name;
    int lang;
    QString base;
    // False makes the fake window fail to give a reader, a start that must end without a message
    // naming the file.
    bool readerMade;
    const char *told;  // how the message starts, or null when none is shown
    const char *reason;
  } rows[] = {
      {"folder missing", kUiLangEng, mic.dir.filePath("gone/record_mySnd.wav"), true,
       "Can't record into ", ": the device or the file cannot be opened"},
      {"folder missing, Chinese", kUiLangChs, mic.dir.filePath("gone/record_mySnd.wav"), true,
       "无法录音到 ", "：无法打开设备或文件"},
      {"no free name for the reader", kUiLangEng, mic.dir.filePath("record_mySnd.wav"), false,
       nullptr, nullptr},
  };
  // ProgramDir is global, so it is put back after the loop. The checks in the loop are EXPECTs,
  // which do not return, so a failing row still reaches that line.
  const QString savedDir = ProgramDir;
  ProgramDir = SONVERA_PROGRAM_DIR "/";
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    ScopedUiLanguage language(row.lang);
    ScriptedMessageBox box;
    FakeRecordWindow window;
    window.readerMade = row.readerMade;
    TFmFoloRd_center_Rec_MySnd recorder(window);
    recorder.Init(row.base, {});
    window.log.clear();
    EXPECT_FALSE(window.recordSwitch(true));
    EXPECT_FALSE(recorder.Recording());
    EXPECT_FALSE(window.log.contains("timer on"));
    EXPECT_FALSE(window.log.contains("auto off"));
    EXPECT_EQ(window.log.last(), "hw on");
    QStringList told;
    // Dropping ".wav" leaves ".../record_mySnd", which also matches a numbered name such as
    // record_mySnd1.wav. Messages that do not name the file are not counted.
    for (const auto &shown : box.shown())
      if (shown.text.contains(QDir::toNativeSeparators(row.base).chopped(4))) told << shown.text;
    if (row.told) {
      EXPECT_EQ(told.size(), 1);
      const QString text = told.value(0);
      EXPECT_TRUE(text.startsWith(QString::fromUtf8(row.told))) << text.toStdString();
      EXPECT_TRUE(text.endsWith(QString::fromUtf8(row.reason))) << text.toStdString();
    } else {
      EXPECT_TRUE(told.isEmpty());
    }
    // The last row is the one whose target folder exists, so it is there that a leftover recording
    // could show up.
    EXPECT_TRUE(QDir(mic.dir.path()).entryList({"record_mySnd*"}).isEmpty());
  }
  ProgramDir = savedDir;
}

TEST(TFmFoloRd_center_Rec_MySnd, TheSettingsShowForTheWindowsRecordingFile) {
  DiskMicrophone mic(QByteArray(32000, '\0'));
  ScriptedMessageBox box;
  FakeRecordWindow window;
  TFmFoloRd_center_Rec_MySnd recorder(window);
  recorder.Init(mic.dir.filePath("record_mySnd.wav"), mic.dir.filePath("sets_uni.ini"));
  // Set after Init, so the form can match it only if the file name is fetched when the settings
  // are shown.
  window.current = mic.dir.filePath("record_mySnd3.wav");
  int shown = 0;
  // Stands in for running the dialog modally, which would block the test; the form is examined
  // after the call returns.
  recorder.SetModalRunner([&](QDialog &dialog) {
    ++shown;
    EXPECT_EQ(&dialog, recorder.SettingsForm());
    return 0;
  });
  recorder.ShowRecSettings();
  EXPECT_EQ(shown, 1);
  TFmFoloRd_ARec_UI &form = *recorder.SettingsForm();
  EXPECT_EQ(form.OutputFile(), window.current);
  EXPECT_EQ(form.EdBuffDelayT->value(), 10);
  EXPECT_EQ(form.AudioCapFilters->count(), int(form.Capture().Devices().size()));
  // With no devices the list is empty and there is no selection to check.
  if (form.Capture().Devices().isEmpty()) return;
  EXPECT_EQ(form.AudioCapFilters->currentRow(), 0);
  EXPECT_EQ(form.InputLines->count(), 1);
  EXPECT_EQ(form.InputLines->currentIndex(), 0);
}
}  // namespace
