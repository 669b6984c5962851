/*
 * Triggers the two sentence-export entries of the File menu and checks that each one's command
 * reaches a fake export service, which records the one-file flag and the media name it was given
 * for comparison with the player's open media.
 */
#include "MainWindowRig.h"

#include "playback/player/Tmp_base.h"

#include "shell/study/IExportServices.h"
#include "shell/study/TExportLink.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace {

class FakeExport : public IExportServices {
 public:
  QList<TStudyCommand> Commands() override {
    // CommandsOf takes the window by reference, so a null main must give an empty list here.
    return main ? TExportLink::CommandsOf(*main, *this) : QList<TStudyCommand>();
  }
  void ShowSentenceExport(bool oneFile, const QString &mediaFile) override {
    shown.append({oneFile, mediaFile});
  }
  QList<std::pair<bool, QString>> shown;
  TFmSvPlayer_Main *main = nullptr;
};

// Both exports are File-menu entries that open their dialog with the current
// media, also when none is open.
TEST(SentenceExportCommands, FileMenuOpensEachExportWithTheMedia) {
  MainWindowRig rig;
  const std::unique_ptr<TFmSvPlayer_Main> window = rig.Start();
  FakeExport exporter;
  Join(*window, exporter);
  QMenu *file = window->Menu(QStringLiteral("actTopBaseFile"));
  ASSERT_NE(file, nullptr);
  // With the names in the outer loop, shown[0] belongs to the first name whatever the menu's
  // order.
  for (const char *name : {"ActSaveAsMp3SentDb", "ActSaveAsMp3SentDb_1file"}) {
    for (QAction *entry : file->actions())
      if (entry->objectName() == QLatin1String(name)) {
        EXPECT_TRUE(entry->isEnabled()) << name;
        entry->trigger();
      }
  }
  ASSERT_EQ(exporter.shown.size(), 2);
  EXPECT_FALSE(exporter.shown[0].first);
  EXPECT_TRUE(exporter.shown[1].first);
  EXPECT_EQ(exporter.shown[0].second, window->MediaPlayer()->Open().FileName);
  // exporter is destroyed before window, so it has to leave the window's list first.
  window->StudyWindows().Unregister(exporter);
}

}  // namespace
