#include "export/sentences/TFmDlg_saveMp3_sentDB.h"
#include "export/sentences/TFmDlg_saveMp3_sentDB_1file_fast.h"

#include "export/convert/TMP3DirectSave.h"
#include "foundation/ProgramPaths.h"
#include "playback/engines/BassLoader.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TSubtitleRichText.h"
#include "subtitles/TsrtH_Pool.h"

#include "../convert/ConvertTestKit.h"
#include "SentenceLesson.h"
#include "support/KillPoint.h"
#include "support/ScopedUiLanguage.h"
#include "support/ScriptedMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using SentenceLesson::Kind;

class ExportDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ConvertTestKit::SetUpFilters(); }
  void SetUp() override { m_previousRichText = SetSubtitleRichText(&m_richText); }
  void TearDown() override {
    BassShutdown();
    SetSubtitleRichText(m_previousRichText);
    UserDir = m_savedUserDir;
  }

  SentenceLesson::Lesson lesson(const QString &folder, Kind kind, int seconds) {
    QDir().mkpath(folder);
    QString error;
    SentenceLesson::Lesson made = SentenceLesson::Make(folder, kind, seconds, &error);
    EXPECT_FALSE(made.media.isEmpty()) << error.toStdString();
    return made;
  }

  // The settings folder the program keeps BASS's frame index in, shared with a child process.
  void useSettingsFolder(const QString &folder) {
    QDir().mkpath(folder);
    UserDir = folder + '/';
  }

  // 300 ms before and after each sentence, frame by frame, into `folder`.
  static void exportSeparately(const QString &media, const QString &folder) {
    TFmDlg_saveMp3_sentDB dialog(nullptr);
    dialog.SetSourceFile(media);
    EXPECT_FALSE(dialog.cBoxHighAlgor->isHidden()) << "an MP3 can be copied frame by frame";
    EXPECT_TRUE(dialog.cBoxHighAlgor->isChecked());
    dialog.spinSilB->setValue(0.3);
    dialog.rdoBySec->setChecked(true);
    dialog.spinBySec->setValue(0.3);
    dialog.edSavePath->setText(folder + '/');
    dialog.btnOkClick();
  }

  static QByteArray bytesOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir m_dir;
  ScriptedMessageBox m_box;
  TSubtitleRichText m_richText;
  ISubtitleRichText *m_previousRichText = nullptr;
  QString m_savedUserDir = UserDir;
};

// The same settings give the same files: after a first export (which starts the sound library,
// as the player of an MP3 lesson does), and in a fresh process with the settings folder the
// first one left, whose player holds the sound device. Each file holds its sentence and the
// asked silence before and after it.
TEST_F(ExportDialogTest, SeparateFilesRepeatInOneProcessAndInAFreshOne) {
  const QString lessonFolder = m_dir.filePath("lesson");
  const SentenceLesson::Lesson made = lesson(lessonFolder, Kind::Mp3Cbr, 12);
  const QStringList lessonFiles = QDir(lessonFolder).entryList(QDir::Files);
  useSettingsFolder(m_dir.filePath("settings"));
  exportSeparately(made.media, m_dir.filePath("first"));
  exportSeparately(made.media, m_dir.filePath("second"));
  QProcessEnvironment env;
  env.insert("SONVERA_DIALOG_MEDIA", made.media);
  env.insert("SONVERA_DIALOG_FOLDER", m_dir.filePath("fresh"));
  env.insert("SONVERA_DIALOG_SETTINGS", m_dir.filePath("settings"));
  const KillPoint::ChildEnd child =
      KillPoint::RunChild("ExportDialogTest.ChildExportsSeparately", env);
  ASSERT_EQ(child.ExitCode, 0) << child.Output.toStdString();

  const QStringList names = QDir(m_dir.filePath("first")).entryList(QDir::Files);
  ASSERT_EQ(names.size(), made.rows.size());
  // Whole frames of silence: 300 ms at 44.1 kHz are 11 frames.
  const double silenceMs = TMP3DirectSave::MpegFramesForMs(300) * 1152 * 1000.0 / 44100;
  for (int i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i].toStdString());
    const QByteArray first = bytesOf(m_dir.filePath("first/" + names[i]));
    EXPECT_TRUE(first == bytesOf(m_dir.filePath("second/" + names[i])));
    EXPECT_TRUE(first == bytesOf(m_dir.filePath("fresh/" + names[i])));
    // The row (26 ms more but for the last), both silences, and up to two frames that lead
    // the copy in.
    const double row = made.rows[i].endMs - made.rows[i].startMs + (i + 1 < names.size() ? 26 : 0);
    const double decoded =
        double(SentenceLesson::DecodedDurationMs(m_dir.filePath("first/" + names[i])));
    EXPECT_GE(decoded, row + 2 * silenceMs - 27);
    EXPECT_LE(decoded, row + 2 * silenceMs + 2 * 27);
  }
  EXPECT_EQ(QDir(lessonFolder).entryList(QDir::Files), lessonFiles) << "nothing beside the lesson";
}

// The child of the test above: a fresh process, its settings folder the one the first left.
TEST_F(ExportDialogTest, ChildExportsSeparately) {
  const QString media = qEnvironmentVariable("SONVERA_DIALOG_MEDIA");
  if (media.isEmpty()) GTEST_SKIP() << "run as a child only";
  useSettingsFolder(qEnvironmentVariable("SONVERA_DIALOG_SETTINGS"));
  BassStartup();
  exportSeparately(media, qEnvironmentVariable("SONVERA_DIALOG_FOLDER"));
}

}  // namespace
