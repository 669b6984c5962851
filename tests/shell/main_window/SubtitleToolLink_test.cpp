/*
 * Drives the subtitle tool commands of a started main window and checks the modal windows they
 * open. Each test starts its own rig and window, then hands a command to ToolModalShownBy, which
 * watches for the modal window from inside that command, lets the test read it and closes it. The
 * command blocks while its window is up, so values are copied into locals during the look and
 * compared after the return. The cases cover captions and freeing, menu keys, which script tool a
 * subtitle kind leads to, and the pause of playback.
 */
#include "MainWindowRig.h"

#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/main_window/SonveraProgram.h"
#include "shell/study/ISubtitleToolServices.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"
#include "support/ScriptedMessageBox.h"
#include "tools/script/TFmtool_Lrcrtf2script.h"
#include "tools/script/TFmtool_subt2script.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Runs `act`; the first modal window it shows is read by `look` and closed. The
// window's name, or empty when none showed.
QString ToolModalShownBy(const std::function<void()> &act,
                         const std::function<void(QDialog &)> &look = {}) {
  // Stays empty if `act` returns without a modal dialog having been seen, which lets a caller test
  // that a command opens nothing.
  QString shown;
  QTimer poll;
  // The timer fires in the event loop that a modal window runs inside `act`. It has to be started
  // before `act`, because control doesn't come back here until that window is closed.
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog) return;
    // Stopped before `look` runs, so an event loop started in there can't make the poll handle a
    // second window.
    poll.stop();
    shown = dialog->objectName();
    if (look) look(*dialog);
    // Ends the modal loop so that `act` can return. Name and contents are read before this, as the
    // dialog may be destroyed once it is closed.
    dialog->reject();
  });
  poll.start();
  act();
  return shown;
}

// Returns the full path, or an empty string if the file can't be opened. The bytes reach the disk
// when `file` is destroyed on return, so the path is ready to be opened by the caller.
QString WriteToolFile(const QTemporaryDir &dir, const char *name, const QByteArray &bytes) {
  QFile file(dir.filePath(QString::fromLatin1(name)));
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(bytes);
  return file.fileName();
}

// Two cues, 0.5 to 1.5 s and 2.0 to 3.5 s. The tests look for the words of the second one, which
// shows that the text was read past the first cue.
const char kToolLessonSrt[] =
    "1\r\n00:00:00,500 --> 00:00:01,500\r\nFirst tone\r\n\r\n"
    "2\r\n00:00:02,000 --> 00:00:03,500\r\nSecond tone\r\n\r\n";

// Every tool command opens its own window, translated into the interface
// language (English, Simplified and Traditional Chinese), and frees it when closed.
TEST(SubtitleToolLink, EachToolOpensFromItsMenuEntryInTheInterfaceLanguage) {
  MainWindowRig rig;
  auto window = rig.Start(true);
  ScriptedMessageBox messages;
  // One menu action, the object name of the window it must open, and that window's caption in
  // three languages. Traditional stands before Simplified here, while the language numbers run the
  // other way: 1 is Simplified, 2 is Traditional.
  struct Case {
    const char *action;
    const char *form;
    const char *english;
    const char *traditional;
    const char *simplified;
  };
  // Two actions may share a form: Act_subt2Srt and ActLrcToSrt1 both open TFmtool_subt_Trans.
  const Case cases[] = {
      {"Act_subt2Srt", "TFmtool_subt_Trans", "Subtitle converter", "字幕格式轉換器",
       "字幕格式转换器"},
      {"ActLrcToSrt1", "TFmtool_subt_Trans", "Subtitle converter", "字幕格式轉換器",
       "字幕格式转换器"},
      {"Act_subt2Srt_Multi", "TFmtool_subt_Trans_Batch",
       "Convert many subtitles: Lrc, Smi, Smil, Sami --> srt",
       "字幕格式轉換器（批次）: Lrc, Smi, Smil, Sami --> srt",
       "字幕格式转换器（批次）: Lrc, Smi, Smil, Sami --> srt"},
      {"Act_Note_V150_toV200_Multi", "TFmtool_note_Ver150_to_200_Batch",
       "Update old notes ( *.note.rtf ): 1.50 --> 2.00",
       "筆記本檔轉換器 ( *.note.rtf ) : 舊版1.50 ---> 2.00",
       "笔记本文件转换器 ( *.note.rtf ) : 旧版1.50 ---> 2.00"},
      {"Act_subt_Ansi2Uni", "TFmtool_ansi2Uni", "8-bit subtitle to Unicode",
       "字幕檔格式轉換:   Ansi   --->  Unicode", "字幕文件格式转换:   Ansi   --->  Unicode"},
      {"Act_Subt_split_Bilang", "TFmtool_Bilang_split", "Split a bilingual subtitle",
       "拆分雙語字幕", "拆分双语字幕"},
      {"Act_subt2Bilang", "TFmtool_subt2Bilang", "Merge into a bilingual subtitle",
       " 合成雙語字幕  ", "合成双语字幕"},
      {"Act_subt2Script", "TFmtool_subt2script", "Subtitle to script (SRT, LRC to plain text)",
       "轉換成無時間碼的文檔 ( Srt, Lrc ---> 文本 )",
       "转换成无时间码的文档 ( Srt, Lrc ---> 文本 )"},
  };
  for (const int language : {0, 1, 2}) {
    // Switched on the running window, so the captions must follow a change of language without a
    // restart.
    window->UiLanguage().SetUiLanguage(language);
    for (const Case &c : cases) {
      QAction *action = window->Action(QString::fromLatin1(c.action));
      ASSERT_NE(action, nullptr) << c.action;
      EXPECT_TRUE(action->isEnabled()) << c.action;
      QString caption;
      const QString shown =
          ToolModalShownBy([action] { action->trigger(); },
                           [&caption](QDialog &dialog) { caption = dialog.windowTitle(); });
      EXPECT_EQ(shown, QString::fromLatin1(c.form)) << c.action;
      // Both sides are trimmed because some captions carry padding, such as the Traditional one
      // for Act_subt2Bilang. Spaces inside a caption still have to match.
      EXPECT_EQ(caption.trimmed(), QString::fromUtf8(language == 0   ? c.english
                                                     : language == 1 ? c.simplified
                                                                     : c.traditional)
                                       .trimmed())
          << c.action;
      // Searches the window's descendants by object name, so a dialog that was hidden but kept as
      // a child is found. No events are run between the trigger and this check, so the dialog must
      // be gone by the time the command returns.
      EXPECT_TRUE(window->findChildren<QDialog *>(QString::fromLatin1(c.form)).isEmpty())
          << c.form << " was not freed";
    }
  }
}

// Each entry of the subtitle tools' menu has a key of its own, in English and in Chinese.
TEST(SubtitleToolLink, TheToolsMenuKeysAreDistinct) {
  MainWindowRig rig;
  auto window = rig.Start(true);
  QMenu *tools = window->Menu(QStringLiteral("ActToolsBase"));
  ASSERT_NE(tools, nullptr);
  for (const int language : {0, 2}) {
    window->UiLanguage().SetUiLanguage(language);
    QStringList keys;
    for (const QAction *entry : tools->actions()) {
      // Gives the Alt key marked by "&" in the text: "&Merge" would give Alt+M. Separators and
      // entries without a mark give an empty sequence and are skipped.
      const QKeySequence key = QKeySequence::mnemonic(entry->text());
      if (key.isEmpty()) continue;
      EXPECT_FALSE(keys.contains(key.toString())) << entry->text().toStdString();
      keys << key.toString();
    }
    // Without a lower bound the test would pass on a menu that had lost its key marks, since there
    // would be nothing to compare.
    EXPECT_GE(keys.size(), 8) << language;
  }
}

// The subtitle bar's script command (and File, Save as script) opens the
// script tool on the open subtitle, without its file source.
TEST(SubtitleToolLink, TheScriptCommandShowsTheOpenSubtitle) {
  MainWindowRig rig;
  auto window = rig.Start(true);
  ScriptedMessageBox messages;
  QTemporaryDir dir;
  const QString srt = WriteToolFile(dir, "lesson.srt", kToolLessonSrt);
  window->Subtitles()->OpenSubtFile(srt, true);
  // Both routes run on the same open subtitle. The lambdas have different types, so each is
  // wrapped in std::function to form one list.
  for (const std::function<void()> &run :
       {std::function<void()>([&] { window->SubtitleBar()->ActSaveAsScriptExecute(); }),
        std::function<void()>(
            [&] { window->Action(QStringLiteral("Act_File_SaveAsScript"))->trigger(); })}) {
    // Starts as true so that the check below fails if no window opens and the look never runs.
    bool sourceShown = true;
    QString text;
    const QString shown = ToolModalShownBy(run, [&](QDialog &dialog) {
      auto &script = static_cast<TFmtool_subt2script &>(dialog);
      sourceShown = script.Pnl_src->isVisible();
      text = script.rhOri->toPlainText();
    });
    EXPECT_EQ(shown, QStringLiteral("TFmtool_subt2script"));
    EXPECT_FALSE(sourceShown);
    EXPECT_TRUE(text.contains(QStringLiteral("Second tone"))) << text.toStdString();
  }
}

// The dictation's script tool opens only for a dictation (LRC-RTF) subtitle and
// shows its text without time tags.
TEST(SubtitleToolLink, TheDictationScriptToolNeedsADictation) {
  MainWindowRig rig;
  auto window = rig.Start(true);
  ScriptedMessageBox messages;
  QTemporaryDir dir;
  window->Subtitles()->OpenSubtFile(WriteToolFile(dir, "lesson.srt", kToolLessonSrt), true);
  ISubtitleToolServices *tools = window->StudyWindows().Find<ISubtitleToolServices>();
  ASSERT_NE(tools, nullptr);
  // With an SRT open the call must return without a modal window, which ToolModalShownBy reports
  // as an empty name.
  EXPECT_TRUE(ToolModalShownBy([tools] { tools->ShowLrcRtf2ScriptTool(); }).isEmpty());

  const QString dictation = dir.filePath("lesson.lrc-rtf");
  // The tags stand at 1.00 s and 3.50 s. The checks below want the second line's words in the
  // result but not its "[0:03.50]".
  ASSERT_TRUE(TLrcRtfHandle::SaveLrcRtfDocument(dictation,
                                                "\r[0:01.00] first line\r[0:03.50] second line"));
  window->Subtitles()->OpenSubtFile(dictation, true);
  QString result;
  // The same File action that leads to TFmtool_subt2script for an SRT must lead to the dictation's
  // tool now that an LRC-RTF is open.
  const QString shown =
      ToolModalShownBy([&] { window->Action(QStringLiteral("Act_File_SaveAsScript"))->trigger(); },
                       [&](QDialog &dialog) {
                         result = static_cast<TFmtool_Lrcrtf2script &>(dialog).Result().text();
                       });
  EXPECT_EQ(shown, QStringLiteral("TFmtool_Lrcrtf2script"));
  EXPECT_TRUE(result.contains(QStringLiteral("second line"))) << result.toStdString();
  EXPECT_FALSE(result.contains(QStringLiteral("[0:03.50]"))) << result.toStdString();
}

// Playback pauses while the script tool is open and goes on after it.
TEST(SubtitleToolLink, PlaybackPausesWhileTheScriptToolIsOpen) {
  // Declared before the rig and the window, so it is destroyed after them and the lesson's files
  // outlast the player that has them open.
  QTemporaryDir dir;
  QString error;
  const QString lesson = MediaFixtures::toneLesson(dir.path(), kToolLessonSrt, &error);
  ASSERT_FALSE(lesson.isEmpty()) << error.toStdString();
  MainWindowRig rig;
  auto window = rig.Start(true);
  ScriptedMessageBox messages;
  window->OpenFlow().OpenDroppedFiles({lesson});
  // Opening finishes while events run, so the test waits for the media to be ready before it
  // plays, and then for playback to have really begun. Otherwise a player that never started would
  // look like a paused one.
  ASSERT_TRUE(PumpUntil([&] { return window->MediaPlayer()->Open().Ready(); }, 15000));
  window->MediaPlayer()->PlayByUser(nullptr);
  ASSERT_TRUE(PumpUntil([&] { return window->MediaPlayer()->IsPlaying(); }, 20000));
  // True until the look proves otherwise, so a tool that doesn't open can't pass for a pause.
  bool playingMeanwhile = true;
  const QString shown =
      ToolModalShownBy([&] { window->Action(QStringLiteral("Act_subt2Script"))->trigger(); },
                       [&](QDialog &) { playingMeanwhile = window->MediaPlayer()->IsPlaying(); });
  EXPECT_EQ(shown, QStringLiteral("TFmtool_subt2script"));
  EXPECT_FALSE(playingMeanwhile);
  // Read straight after the command returns, with no events pumped: playback must be reported as
  // running again by then.
  EXPECT_TRUE(window->MediaPlayer()->IsPlaying());
}

}  // namespace
