#include "shell/study/TVobSubExtractorAdapter.h"

#include "MainWindowRig.h"

#include "doccompare/QStringPrinter.h"
#include "foundation/ProgramPaths.h"
#include "shell/main_window/SonveraProgram.h"
#include "shell/main_window/TFmSvPlayer_Main.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"
#include "subtitles/TsubTAllFFnames.h"
#include "support/FakeUpwardServices.h"
#include "support/MediaFixtures.h"
#include "support/VobSubWriter.h"
#include "tools/vobsub/TFmSubR_06.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Answers the stream dialog as a learner would, once it is up: picks the item
// and presses Enter (which confirms without the overwrite question), or
// presses Cancel for item -1.
class StreamDialogAnswer {
 public:
  explicit StreamDialogAnswer(int item) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this, item] {
      auto *dialog = dynamic_cast<TFmSubR_06 *>(QApplication::activeModalWidget());
      if (!dialog) return;
      timer_.stop();
      ++shown;
      for (int i = 0; i < dialog->ComboBoxLanguage->count(); ++i)
        items << dialog->ComboBoxLanguage->itemText(i);
      if (item < 0) {
        dialog->btnCancel->click();
        return;
      }
      dialog->ComboBoxLanguage->setCurrentIndex(item);
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(dialog, &enter);
    });
    timer_.start();
  }
  int shown = 0;
  QStringList items;

 private:
  QTimer timer_;
};

class MainWindowVobSubTest : public ::testing::Test {
 protected:
  std::unique_ptr<TFmSvPlayer_Main> Start() { return CreateStartupForms(nullptr, new QWidget()); }
  QString path(const QString &name) const { return mediaDir.filePath(name); }

  QTemporaryDir userDir;
  HeadlessProgram program{userDir.path()};
  QTemporaryDir mediaDir;
  TsrtH_Pool pool;  // the program's subtitle pool
};

// A film ripped with only its VobSub subtitle opens with the display times of
// the chosen stream as its sentence timeline.
TEST_F(MainWindowVobSubTest, MediaWithOnlyAVobSubSubtitleOpensWithItsTimeCodes) {
  auto window = Start();
  QString error;
  const QString tones = MediaFixtures::file(MediaFixtures::Media::TonesMp3Cbr, &error);
  ASSERT_FALSE(tones.isEmpty()) << error.toStdString();
  ASSERT_TRUE(QFile::copy(tones, path("film.mp3")));
  using Sp = VobSubWriter::Subpicture;
  const QList<Sp> subpictures{Sp{1, 900000}, Sp{0, 1350000}, Sp{1, 1800000, 90}};
  ASSERT_TRUE(VobSubWriter::Write(path("film"), VobSubWriter::Build({"en", "zh"}, subpictures)));
  FakeCurrentMedia media;  // what the open flow registers for the opened file
  media.media = path("film.mp3");

  StreamDialogAnswer answer(1);
  window->Subtitles()->LoadSubtsForMedia();

  EXPECT_EQ(answer.shown, 1);
  EXPECT_EQ(answer.items, (QStringList{"00 - English", "01 - Chinese"}));
  EXPECT_TRUE(window->Action("ActSubT_getIdxSub_axix")->isEnabled());
  ASSERT_NE(pool.Main, nullptr);
  EXPECT_EQ(pool.GetMainFileName(), path("film.idxsub.Chinese.srt"));
  EXPECT_TRUE(window->MainSubtitleLoaded());
  ASSERT_EQ(pool.Main->GetCount(), 2);
  const qint32 expected[][2] = {{10000, 11137}, {21024, 21137}};
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(pool.Main->GetStart(row), expected[row][0]) << row;
    EXPECT_EQ(pool.Main->GetEnd(row), expected[row][1]) << row;
  }
  // The file list marks it as the main subtitle in the interface's language.
  TsubTAllFFnames files;
  files.SetMediaFile(path("film.mp3"), true);
  EXPECT_TRUE(files.Names.contains(".idxsub.Chinese.srt    ( Main subtitle )"))
      << files.Names.join(" | ").toStdString();
}

// A dialog closed without choosing leaves the proposed name as it was and
// writes nothing.
TEST_F(MainWindowVobSubTest, CancelledStreamDialogWritesNothing) {
  ASSERT_TRUE(VobSubWriter::Write(path("film"), VobSubWriter::Build({"en"}, {{0, 900000}})));
  StreamDialogAnswer answer(-1);
  QString srt = path("film.idxsub.srt");
  EXPECT_FALSE(TVobSubExtractorAdapter().ExtractTimeCodes(path("film.idx"), &srt));
  EXPECT_EQ(answer.shown, 1);
  EXPECT_EQ(srt, path("film.idxsub.srt"));
  EXPECT_EQ(QDir(mediaDir.path()).entryList({"*.srt"}), QStringList());
}

}  // namespace
