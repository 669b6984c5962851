#include "shell/study/TNoteWindowLink.h"

#include "MainWindowRig.h"
#include "foundation/ProgramPaths.h"
#include "notes/TFmNote.h"
#include "notes/TRhNotSubMgr_Note.h"
#include "platform/panels/IDockedPane.h"
#include "platform/win/ProfileStore.h"
#include "playback/player/Tmp_base.h"
#include "shell/options/TFmOptions.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitle_views/panes/IRxScrollView.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "subtitles/TsrtH_Pool.h"
#include "support/EventPump.h"
#include "support/FileSizeLimit.h"
#include "support/MediaFixtures.h"
#include "support/ScriptedMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TFmNote &noteWindow(TFmSvPlayer_Main &main) {
  return *dynamic_cast<TFmNote *>(main.StudyWindows().Find<INoteWindowServices>()->Pane()->Self());
}

TEST(NoteWindowLink, TheNoteWindowJoinsAtStartUpWithItsCommands) {
  MainWindowRig rig;
  auto window = rig.Start();
  ASSERT_NE(window->StudyWindows().Find<INoteWindowServices>(), nullptr);
  TFmNote &note = noteWindow(*window);
  EXPECT_EQ(note.ContentPanel()->objectName(), "pnlall");
  for (const char *name :
       {"ActNote_showCoolBar", "Act_dictation_Save", "ActSpellCheck", "actSpellSetUp"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(window->Action(QLatin1String(name))->isEnabled());
  }
  EXPECT_EQ(window->StudyWindows().Find<INoteWindowServices>()->NoteAction("ActInsertNote1"),
            note.Action("ActInsertNote1"));
}

// Note > Note tool bars lists the note window's tool bars and shows and hides them.
TEST(NoteWindowLink, TheNoteToolBarsMenuShowsAndHidesTheBars) {
  MainWindowRig rig;
  auto window = rig.Start();
  TFmNote &note = noteWindow(*window);
  QMenu *menu = window->Menu(QStringLiteral("muNoteToolBars_Base"));
  ASSERT_NE(menu, nullptr);
  QStringList names;
  for (const QAction *action : menu->actions()) names << action->objectName();
  EXPECT_EQ(names,
            (QStringList{"ActTbar_Bold", "ActTbar_ClBtn", "ActTbar_copy", "ActTbar_Edit",
                         "ActTbar_EditEx", "ActTbar_file", "ActTbar_FuncWin", "ActTbar_Teacher"}));
  QAction *format = menu->actions().value(0);
  ASSERT_NE(format, nullptr);
  ASSERT_TRUE(format->isChecked());
  format->trigger();
  EXPECT_TRUE(note.toolBar(0)->isHidden());
  format->trigger();
  EXPECT_FALSE(note.toolBar(0)->isHidden());
}

// A note file that is no note (a picture under the note's name) is reported
// when the media opens, and the pane stays empty.
TEST(NoteWindowLink, ADamagedNoteIsReported) {
  MainWindowRig rig;
  auto window = rig.Start();
  ScriptedMessageBox messages;
  QTemporaryDir dir;
  const QString file = dir.filePath("lesson.note.rtf");
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    QByteArray bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    for (int i = 0; i < 600; ++i) bytes += char(i * 7 % 256);
    out.write(bytes);
  }
  window->MediaFileOptions()->Record.Found = true;  // the media's stored record names it
  window->MediaFileOptions()->Record.NoteFile = file;
  window->StudyWindows().Find<INoteWindowServices>()->LoadNoteForMedia(false);
  ASSERT_EQ(messages.shown().size(), 1);
  EXPECT_EQ(messages.shown()[0].text, " This note file may be broken! \r\n" + file);
  EXPECT_EQ(noteWindow(*window).NotePane().Editor()->length(), 0);
}

// The check dialog works on the note pane and its answers reach the note;
// the settings dialog keeps its choices in the user folder.
TEST(NoteWindowLink, SpellingDialogsWorkOnTheNote) {
  if (!QFile::exists("/usr/share/hunspell/en_US.dic")) GTEST_SKIP() << "no en_US dictionary";
  MainWindowRig rig;
  auto window = rig.Start();
  TRhNotSubMgr_Note &pane = noteWindow(*window).NotePane();
  pane.Editor()->replaceSelection(QStringLiteral("The trane leaves Sonvera"));
  pane.Editor()->setSelection(0, 0);
  QStringList seen;
  const auto answer = [&seen](auto step) {
    QTimer::singleShot(0, [&seen, step] {
      auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
      if (!dialog) return;
      seen << dialog->objectName();
      step(*dialog);
    });
  };
  answer([](QDialog &dialog) {
    // "trane": take the first suggestion; "Sonvera": add it.
    dialog.findChild<QLineEdit *>("edChangeTo")->setText("train");
    dialog.findChild<QPushButton *>("btnChange")->click();
    dialog.findChild<QPushButton *>("btnAdd")->click();
    dialog.findChild<QPushButton *>("btnCancel")->click();
  });
  window->StudyWindows().Find<INoteWindowServices>()->SpellCheck(
      dynamic_cast<QWidget *>(pane.View()));
  EXPECT_EQ(pane.Editor()->text(), "The train leaves Sonvera");
  QFile learned(SugLearnFile);
  ASSERT_TRUE(learned.open(QIODevice::ReadOnly));
  EXPECT_EQ(learned.readAll(), "Sonvera\n");

  answer([](QDialog &dialog) {
    dialog.findChild<QCheckBox *>("ckbIgnoreUpper")->setChecked(true);
    dialog.findChild<QPushButton *>("btnOk")->click();
  });
  window->Action(QStringLiteral("actSpellSetUp"))->trigger();
  EXPECT_EQ(seen, (QStringList{"FmSpellCheck", "FmSpellSetup"}));
  EXPECT_EQ(ProfileStore::readString(SetsAddictIniFile, ProfileStore::Flavor::Ansi, "Spelling",
                                     "IgnoreUpperCase", ""),
            "1");
}

// The note editor takes the keys from the main window only where the note is
// the learner's place: the window maximised, or the note shown over full screen.
TEST(NoteWindowLink, TheEditorTakesTheFocusOnlyWhereTheNoteIsWorkedOn) {
  MainWindowRig rig;
  auto window = rig.Start();
  window->show();
  window->activateWindow();
  TFmNote &note = noteWindow(*window);
  auto *editor = dynamic_cast<QWidget *>(note.ActivePane()->View());
  struct Row {
    bool maximised, fullScreen, noteShown, focused;
  } rows[] = {
      {false, false, false, false},
      {true, false, false, true},
      {true, true, false, false},
      {false, true, true, true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(testing::Message() << row.maximised << row.fullScreen << row.noteShown);
    window->ScreenButton()->setChecked(row.maximised);
    window->MediaPlayer()->SetFullScreen(row.fullScreen);
    // Over full screen the note shows in its own window; the keys stay with the main window.
    QWidget *host = note.ContentPanel()->parentWidget();
    if (row.noteShown) note.Dock(&note);
    note.setVisible(row.noteShown);
    window->activateWindow();
    window->setFocus();
    QCoreApplication::processEvents();
    window->StudyWindows().Find<INoteWindowServices>()->FocusEditorIfDocked();
    QCoreApplication::processEvents();
    // The editor is its window's focus (the note window's takes the keys when activated).
    EXPECT_EQ(editor->window()->focusWidget() == editor, row.focused);
    editor->clearFocus();
    if (row.noteShown) note.Dock(host);
  }
  window->MediaPlayer()->SetFullScreen(false);
  note.hide();
}

// The note window's font command opens the options window on its note-font page.
TEST(NoteWindowLink, TheFontCommandOpensTheNoteFontPage) {
  MainWindowRig rig;
  auto window = rig.Start();
  noteWindow(*window).Action("ActEditSetFont")->trigger();
  TFmOptions *options = window->OptionsWindow();
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->isVisible());
  EXPECT_EQ(options->PgCtrl1->currentWidget(), options->TabFont_note);
  options->hide();
}

// The program closes only when a modified note is safe on disk; the player
// is locked for closing, which no longer stops the save.
TEST(NoteWindowLink, ClosingSavesTheModifiedNoteOrStaysOpen) {
  MainWindowRig rig;
  auto window = rig.Start();
  ScriptedMessageBox messages;
  QTemporaryDir dir;
  TRhNotSubMgr_Note &pane = noteWindow(*window).NotePane();
  pane.FileName = dir.filePath("lesson.note.rtf");
  pane.Editor()->replaceSelection(QStringLiteral("[0:01.00] ") + QString(3000, u'w'));
  pane.Editor()->setModified(true);
  {
    const FileSizeLimit limit(500);
    EXPECT_FALSE(window->CloseFlow().FormCloseQuery());
  }
  EXPECT_FALSE(window->MediaPlayer()->IsLocked());
  EXPECT_TRUE(pane.Editor()->isModified());
  EXPECT_FALSE(QFile::exists(pane.FileName));
  EXPECT_TRUE(window->CloseFlow().FormCloseQuery());
  EXPECT_TRUE(window->MediaPlayer()->IsLocked());
  EXPECT_FALSE(pane.Editor()->isModified());
  EXPECT_GT(QFile(pane.FileName).size(), 3000);
  // The study project written at closing keeps the note's file.
  EXPECT_EQ(window->MediaFileOptions()->Record.NoteFile, pane.FileName);
}

}  // namespace

namespace {

// A dictation opened as the main subtitle is shown and edited in the
// dictation pane, whose document the subtitle's rows are read from.
TEST(NoteWindowLink, ADictationSubtitleOpensInTheDictationPane) {
  MainWindowRig rig;
  auto window = rig.Start();
  ScriptedMessageBox messages;
  QTemporaryDir dir;
  const QString file = dir.filePath("lesson.lrc-rtf");
  ASSERT_TRUE(
      TLrcRtfHandle::SaveLrcRtfDocument(file, "\r[0:01.00] first line\r[0:03.50] second line"));
  TRhNotSubMgr &dictation = noteWindow(*window).DictationPane();
  EXPECT_TRUE(dictation.Editor()->ReadOnly());
  window->Subtitles()->OpenSubtFile(file, true);
  EXPECT_FALSE(dictation.Editor()->ReadOnly());
  EXPECT_TRUE(dictation.Editor()->text().contains("second line"));
  EXPECT_EQ(dictation.LinkCount(), 2);
  ASSERT_NE(SubtitlePool->GetMainHandle(), nullptr);
  EXPECT_EQ(SubtitlePool->GetMainHandle()->GetCount(), 2);
}

}  // namespace

namespace {

TEST(NoteWindowLink, TheNoteMenuSwitchesBetweenTheMediasNotes) {
  MainWindowRig rig;
  auto window = rig.Start();
  ScriptedMessageBox messages;
  QTemporaryDir dir;
  for (const char *name : {"lesson.note.rtf", "lesson.tom.note.rtf"}) {
    QFile note(dir.filePath(name));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write(QByteArray("{\\rtf1 ") + name + "}");
  }
  window->MediaPlayer()->SetFileName(dir.filePath("lesson.mp3"));
  window->MediaFileOptions()->Record.NoteFile = dir.filePath("lesson.note.rtf");
  window->OpenFlow().BuildNoteSwitchMenu();
  QMenu *menu = window->Menu(QStringLiteral("popNoteSelBase"));
  QList<QAction *> entries;
  for (QAction *a : menu->actions())
    if (a->objectName().startsWith("NoteSwh")) entries << a;
  ASSERT_EQ(entries.size(), 2);
  EXPECT_TRUE(entries[0]->isChecked());
  EXPECT_TRUE(menu->menuAction()->isVisible());
  entries[1]->trigger();
  EXPECT_EQ(noteWindow(*window).NotePane().FileName, dir.filePath("lesson.tom.note.rtf"));
  EXPECT_EQ(noteWindow(*window).NotePane().Editor()->text(), "lesson.tom.note.rtf");
  // The note pane's menu takes the submenu to its top, rebuilt with the new
  // note checked; the note menu takes it back when opened.
  QMenu *popup = noteWindow(*window).PopRhNote;
  window->AttachNoteSwitchMenu(popup);
  EXPECT_EQ(popup->actions().value(0), menu->menuAction());
  for (QAction *a : menu->actions())
    if (a->objectName().startsWith("NoteSwh")) {
      EXPECT_EQ(a->isChecked(), a->text().contains("tom")) << a->text().toStdString();
    }
  QMenu *noteMenu = window->Menu(QStringLiteral("ActTopBaseNote"));
  emit noteMenu->aboutToShow();
  EXPECT_EQ(noteMenu->actions().value(0), menu->menuAction());
  EXPECT_FALSE(popup->actions().contains(menu->menuAction()));
}

}  // namespace

namespace {

QByteArray noteBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Two lessons in one folder, each with its subtitle, some with a note file.
struct TwoLessons {
  QTemporaryDir dir;
  QString error;
  QString media[2];
  QString note[2];

  TwoLessons(bool firstHasNote, bool secondHasNote) {
    const QString tones = MediaFixtures::file(MediaFixtures::Media::TonesMp3Cbr, &error);
    const char *names[] = {"first", "second"};
    const bool hasNote[] = {firstHasNote, secondHasNote};
    for (int i = 0; i < 2; ++i) {
      media[i] = dir.filePath(QLatin1String(names[i]) + ".mp3");
      note[i] = dir.filePath(QLatin1String(names[i]) + ".note.rtf");
      if (tones.isEmpty() || !QFile::copy(tones, media[i])) return;
      QFile srt(dir.filePath(QLatin1String(names[i]) + ".srt"));
      if (!srt.open(QIODevice::WriteOnly)) return;
      srt.write(MediaFixtures::kTonesSrt);
      if (!hasNote[i]) continue;
      QFile file(note[i]);
      if (!file.open(QIODevice::WriteOnly)) return;
      file.write(QByteArray("{\\rtf1 [0:01.00] Note of the ") + names[i] + " lesson\\par}");
    }
  }
};

// Each lesson keeps its own note: opening another lesson leaves the old note
// in its own file, and the new lesson starts with its own note or an empty
// one, which is saved beside it. Going back finds each note as it was left.
TEST(NoteWindowLink, EachLessonKeepsItsOwnNote) {
  const struct {
    const char *name;
    bool firstHasNote, secondHasNote;
  } rows[] = {
      {"from a lesson with a note to one without", true, false},
      {"from a lesson without a note to one with", false, true},
      {"between two lessons without notes", false, false},
      {"between two lessons with notes", true, true},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    TwoLessons lessons(row.firstHasNote, row.secondHasNote);
    ASSERT_TRUE(QFileInfo::exists(lessons.media[1])) << lessons.error.toStdString();
    const QByteArray firstNote = noteBytes(lessons.note[0]);
    MainWindowRig rig;
    ScriptedMessageBox messages;
    auto window = rig.Start();
    TRhNotSubMgr_Note &pane = noteWindow(*window).NotePane();
    const auto open = [&](int lesson) {
      window->OpenFlow().OpenDroppedFiles({lessons.media[lesson]});
      return PumpUntil(
          [&] {
            return window->MediaPlayer()->Open().FileName == lessons.media[lesson] &&
                   window->MediaPlayer()->Open().Ready();
          },
          20000);
    };
    const auto shows = [&](int lesson) {
      const bool hasNote = lesson == 0 ? row.firstHasNote : row.secondHasNote;
      const QString other = lesson == 0 ? "second lesson" : "first lesson";
      EXPECT_EQ(pane.Editor()->text().contains("Note of the"), hasNote) << lesson;
      EXPECT_FALSE(pane.Editor()->text().contains(other)) << lesson;
      EXPECT_FALSE(pane.Editor()->text().contains("Typed")) << lesson;
    };
    ASSERT_TRUE(open(0));
    shows(0);
    ASSERT_TRUE(open(1));
    shows(1);
    pane.Editor()->setSelection(pane.Editor()->length(), pane.Editor()->length());
    pane.Editor()->replaceSelection(QStringLiteral("Typed in the second lesson"));
    pane.Editor()->setModified(true);
    noteWindow(*window).Action("ActFileNoteSave")->trigger();
    EXPECT_EQ(noteBytes(lessons.note[0]), firstNote) << "the first lesson's note changed";
    // Its own note, or a new one beside it (named with the learner's name).
    const QString saved = pane.FileName;
    if (row.secondHasNote) {
      EXPECT_EQ(saved, lessons.note[1]);
    }
    EXPECT_TRUE(saved.startsWith(lessons.dir.filePath("second.")) && saved.endsWith(".note.rtf"))
        << saved.toStdString();
    EXPECT_TRUE(noteBytes(saved).contains("Typed in the second lesson"));
    EXPECT_EQ(noteBytes(saved).contains("Note of the second"), row.secondHasNote);
    EXPECT_FALSE(noteBytes(saved).contains("Note of the first"));
    EXPECT_EQ(window->MediaFileOptions()->Record.NoteFile, saved);
    ASSERT_TRUE(open(0));
    EXPECT_EQ(pane.Editor()->text().contains("Note of the first"), row.firstHasNote);
    EXPECT_FALSE(pane.Editor()->text().contains("Typed")) << "the second lesson's note shows";
    EXPECT_EQ(noteBytes(lessons.note[0]), firstNote);
    ASSERT_TRUE(open(1));
    EXPECT_TRUE(pane.Editor()->text().contains("Typed in the second lesson"));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
  }
}

}  // namespace
