/*
 * Runs the real modal dialogs for a new blank subtitle and for assigning subtitle files, and
 * checks the names they return. Since each call blocks until its dialog closes, the test queues
 * the clicks beforehand and they run inside the dialog's own event loop. The fixture supplies two
 * small SRT files, a media name and a pool with the main already loaded.
 */
#include "shell/subtitle_manager/TSubtDialogs.h"

#include "shell/dialogs/TFmSvSubt_new.h"
#include "subtitles/TFmMFPrj_subT.h"
#include "subtitles/TsrtH_Pool.h"
#include "support/FakeUpwardServices.h"
#include "support/ScopedUiLanguage.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class SubtDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char *name : {"film.srt", "film.cn.srt"}) {
      QFile f(dir.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("1\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n\r\n");
    }
    media.media = dir.filePath("film.mp4");
    // The main is loaded up front because the assignment dialog is also opened without a
    // preselection, and film.srt must then still come back as main.
    ASSERT_TRUE(pool.LoadMain(dir.filePath("film.srt"), false, false));
  }

  // Runs `act` on the modal dialog of type T once it is shown.
  template <class T>
  void whenShown(std::function<void(T &)> act) {
    // A zero timer fires only once an event loop runs, here the dialog's. The action is captured
    // by copy because whenShown has returned by then.
    QTimer::singleShot(0, [act] {
      auto *dialog = dynamic_cast<T *>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      act(*dialog);
    });
  }

  QTemporaryDir dir;
  FakeCurrentMedia media;
  ScriptedSaveName saveName;
  TsrtH_Pool pool;
  ScopedUiLanguage language{kUiLangEng};
  TSubtDialogs dialogs;
};

TEST_F(SubtDialogs, ANewBlankSubtitleIsWrittenUnderTheAskedName) {
  saveName.answers = {dir.filePath("film.new.lrc")};
  // Starts as true, so the later false also proves that the queued action ran and that OK is
  // disabled until a format is chosen.
  bool okBeforeFormat = true;
  whenShown<TFmSvSubt_new>([&](TFmSvSubt_new &d) {
    okBeforeFormat = d.btn_AddnewOk->isEnabled();
    d.Cbox_Ext->setCurrentText(".lrc");
    d.btn_AddnewOk->click();
  });
  EXPECT_EQ(dialogs.NewBlankSubt(1), dir.filePath("film.new.lrc"));
  EXPECT_FALSE(okBeforeFormat);
  EXPECT_TRUE(QFile::exists(dir.filePath("film.new.lrc")));

  // Cancelling gives an empty name, which callers take as "nothing created".
  whenShown<TFmSvSubt_new>([](TFmSvSubt_new &d) { d.btn_AddnewCancel->click(); });
  EXPECT_EQ(dialogs.NewBlankSubt(1), "");
}

TEST_F(SubtDialogs, TheAssignmentDialogReturnsTheChosenSet) {
  const TSubtFileSet preselection{dir.filePath("film.srt"), dir.filePath("film.cn.srt"), {}};
  whenShown<TFmMFPrj_subT>([](TFmMFPrj_subT &d) { d.btn_exit->click(); });
  const TSubtFileSet chosen = dialogs.ShowSubtConfig(&preselection);
  EXPECT_EQ(chosen.aux1, dir.filePath("film.cn.srt"));
  EXPECT_EQ(chosen.aux2, "");

  whenShown<TFmMFPrj_subT>([](TFmMFPrj_subT &d) { d.btn_exit->click(); });
  EXPECT_EQ(dialogs.ShowSubtConfig(nullptr).main, dir.filePath("film.srt"));
}

}  // namespace
