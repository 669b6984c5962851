// A lesson whose subtitle came from the web in its language's legacy 8-bit
// code page (Russian in windows-1251, Czech in windows-1250), opened with no
// code page chosen, in the English and the Simplified Chinese UI: the subtitle
// bar, the viewer and the editor show its words. Set SONVERA_SCREENSHOT_DIR to
// keep a picture of each window.
#include "MainWindowRig.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/study/TSrtEditorLink.h"
#include "shell/study/TSrtViewerLink.h"
#include "subtitle_views/editor/TFmSrtEditor.h"
#include "subtitle_views/editor/TSrtEditorGridModel.h"
#include "subtitle_views/editor/TSrtEditorSession.h"
#include "subtitle_views/viewer/TFmSrtViewer.h"
#include "subtitle_views/viewer/TSrtViewerText.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "support/EventPump.h"
#include "support/LegacyTexts.h"
#include "support/MediaFixtures.h"
#include "support/ScriptedMessageBox.h"

#include <QAction>
#include <QDir>

#include <gtest/gtest.h>

namespace {

// Does nothing unless the variable is set and the window exists, so an ordinary run writes no
// pictures. The 200 ms of event handling lets pending layout and paint work finish before the
// grab.
void keep(QWidget *window, const QString &name) {
  const QString dir = qEnvironmentVariable("SONVERA_SCREENSHOT_DIR");
  if (dir.isEmpty() || !window) return;
  PumpFor(200);
  window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

TEST(LegacySubtitleScreens, BarViewerAndEditorShowTheWordsInEachUiLanguage) {
  const LegacyTexts::Encoded encodings[] = {{1251, "CP1251", LegacyTexts::kRussian},
                                            {1250, "CP1250", LegacyTexts::kCzech}};
  for (const char *ui : {"Eng", "Chs"}) {
    for (const LegacyTexts::Encoded &encoding : encodings) {
      // For example "Eng_CP1251", which gives legacy_bar_Eng_CP1251.png: the four rounds then keep
      // separate pictures and separate failure traces.
      const QString name = QStringLiteral("%1_%2").arg(QLatin1String(ui), encoding.iconv);
      SCOPED_TRACE(name.toStdString());
      const QStringList lines = LegacyTexts::Lines(encoding.language);
      const QByteArray srt = LegacyTexts::IconvEncode(LegacyTexts::Srt(lines), encoding.iconv);
      ASSERT_FALSE(srt.isNull());
      QTemporaryDir mediaDir;
      QString error;
      // Handed over as a plain char pointer, so the text ends at its first zero byte; these 8-bit
      // encodings put none between the letters, as UTF-16 would.
      const QString lesson = MediaFixtures::toneLesson(mediaDir.path(), srt.constData(), &error);
      ASSERT_FALSE(lesson.isEmpty()) << error.toStdString();

      // A new program for each round, so nothing from the round before can help this one. The
      // window is declared after the rig and the message box, so it is destroyed before them, also
      // when an ASSERT leaves the test early.
      MainWindowRig rig;
      ScriptedMessageBox messages;
      auto window = rig.Start(true);
      // The language is switched before the lesson is dropped, so the subtitle is read under the
      // UI language being tested.
      window->Action(QStringLiteral("ActUILang_") + QLatin1String(ui))->trigger();
      window->resize(1000, 700);
      window->show();
      window->OpenFlow().OpenDroppedFiles({lesson});
      ASSERT_TRUE(PumpUntil([&] { return window->MediaPlayer()->Open().Ready(); }, 20000));
      // Paused so that playback doesn't move the bar on to another sentence while it is checked.
      window->MediaPlayer()->PauseByUser(nullptr);

      TFmSrtBar &bar = *window->SubtitleBar();
      // Sentences count from 0 here: 1 is the second line, lines[1].
      bar.ShowSentence(1, true);
      EXPECT_EQ(bar.ShownText(), lines[1]);
      keep(window.get(), QStringLiteral("legacy_bar_") + name);

      window->Action(QStringLiteral("ActShowSrtViewer"))->trigger();
      auto *viewer = window->StudyWindows().Find<TSrtViewerLink>();
      ASSERT_TRUE(viewer && viewer->Window());
      // The viewer holds the whole subtitle in one text, so each line is looked for inside it, not
      // compared with it.
      const QString shown = viewer->Window()->Text().Editor()->text();
      for (const QString &line : lines) EXPECT_TRUE(shown.contains(line)) << line.toStdString();
      keep(viewer->Window(), QStringLiteral("legacy_viewer_") + name);

      window->Action(QStringLiteral("ActLout_subtEd"))->trigger();  // the editor's layout
      auto *editor = window->StudyWindows().Find<TSrtEditorLink>();
      ASSERT_TRUE(editor && editor->Window());
      const TSrtEditorGridModel &grid = editor->Window()->Session().Grid();
      // Must stop the test when it fails: the loop below uses the row number as an index into
      // lines.
      ASSERT_EQ(grid.rowCount(), lines.size());
      for (int row = 0; row < grid.rowCount(); ++row)
        EXPECT_EQ(grid.index(row, TSrtEditorGridModel::col_content_htm).data().toString(),
                  lines[row]);
      keep(window.get(), QStringLiteral("legacy_editor_") + name);
      window.reset();
    }
  }
}

}  // namespace
