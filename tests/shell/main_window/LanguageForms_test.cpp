#include "HeardProgram.h"
#include "LanguageRules.h"
#include "MainWindowRig.h"

#include "dictionary/engine/TwdFreq.h"
#include "export/generator/GeneratorSliders.h"
#include "export/generator/TFmQZDxSrt_Center.h"
#include "foundation/ConstStrings.h"
#include "foundation/ProgType.h"
#include "foundation/TQZFileOpenSave.h"
#include "foundation/TQzLang.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/UiLanguage.h"
#include "foundation/UpwardServices.h"
#include "notes/TRhNoteMgr.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/main_window/MainActionTable.h"
#include "shell/main_window/StartupOffers.h"
#include "shell/options/TColorBox.h"
#include "shell/options/TFmOptions.h"
#include "shell/study/IDictionaryServices.h"
#include "shell/study/ISubtitleViewerServices.h"
#include "shell/study/TGeneratorLink.h"
#include "shell/study/TSrtEditorLink.h"
#include "shell/study/TSrtViewerLink.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "subtitle_views/editor/TFmSrtEditor.h"
#include "subtitle_views/editor/TSrtEditorGridModel.h"
#include "subtitle_views/editor/TSrtEditorGridView.h"
#include "subtitle_views/editor/TSrtEditorSession.h"
#include "subtitle_views/search/TFmFilter.h"
#include "subtitle_views/viewer/TFmSrtViewer.h"
#include "subtitles/TFmMFPrj_subT.h"
#include "subtitles/TFmSvMFPrj.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TRxLrcLinkNoting_note.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"
#include "support/ScriptedMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The fixture's tones copied into `dir` as a lesson; empty, with `error`
// told, on failure.
QString tonesLesson(const QTemporaryDir &dir, QString *error) {
  const QString tones = MediaFixtures::file(MediaFixtures::Media::TonesWav, error);
  const QString media = dir.filePath(QStringLiteral("lesson.wav"));
  if (tones.isEmpty()) return {};
  if (!QFile::copy(tones, media)) {
    *error = QStringLiteral("could not copy the tones");
    return {};
  }
  return media;
}

const char *const kCodes[] = {"eng", "chs", "cht"};

QString LangPath(const char *code) {
  return QStringLiteral(SONVERA_RESOURCES_DIR "/lang/%1.lang").arg(QLatin1String(code));
}

// Chinese under the English UI, English words under a Chinese one, or
// Traditional characters under the Simplified one are in the wrong language.
bool InLanguage(const QString &text, int langId) {
  if (langId == kUiLangEng) return !HasChinese(text);
  return EnglishWordsIn(text).isEmpty() && !(langId == kUiLangChs && HasTraditionalHan(text));
}

// A table column the learner never sees ("<table>Columns<i>_Caption").
bool HiddenColumn(QWidget *form, const QString &key) {
  static const QRegularExpression column(QStringLiteral("^(\\w+)Columns(\\d+)_Caption$"));
  const QRegularExpressionMatch match = column.match(key);
  if (!match.hasMatch()) return false;
  QTableView *table = nullptr;
  for (QWidget *w : QApplication::allWidgets())
    if (w->objectName() == match.captured(1) &&
        (w == form || form->isAncestorOf(w) || w->window() == form))
      table = qobject_cast<QTableView *>(w);
  return table && table->isColumnHidden(match.captured(2).toInt());
}

// Reads a form's texts as the learner sees them, through the translator's
// own export, and fails on each one in another language than the UI's.
class ShownTexts {
 public:
  explicit ShownTexts(int langId) : m_langId(langId) {}

  void Check(QWidget *form) {
    ASSERT_TRUE(m_dir.isValid());
    const QString scratch = m_dir.filePath(QStringLiteral("shown.lang"));
    QFile::remove(scratch);
    {
      TQzLang lang;
      lang.SetFileName(scratch);
      lang.ExportForm(form, true);
    }
    TUnicIniFile shown(scratch);
    const QString section = form->objectName();
    QStringList keys;
    shown.ReadSection(section, keys);
    if (keys.isEmpty()) return;
    for (const char *code : kCodes) {
      EXPECT_TRUE(TUnicIniFile(LangPath(code)).SectionExists(section))
          << "[" << section.toStdString() << "] is missing in " << code << ".lang";
    }
    for (QString key : keys) {
      key = key.section(u'=', 0, 0);
      if (ShowsALanguage(key) || HiddenColumn(form, key)) continue;
      const QString text = shown.ReadString(section, key, {});
      EXPECT_TRUE(InLanguage(text, m_langId))
          << kCodes[m_langId] << " UI: [" << section.toStdString() << "] " << key.toStdString()
          << " = " << text.toStdString();
    }
  }

 private:
  int m_langId;
  QTemporaryDir m_dir;
};

// The modal dialog a click opens, checked while it shows and then closed.
void CheckModalOpenedBy(QAbstractButton *button, ShownTexts &texts) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
      seen = true;
      texts.Check(dialog);
      dialog->reject();
    }
  });
  button->click();
  EXPECT_TRUE(seen) << button->objectName().toStdString() << " opened no dialog";
}

// Answers the study-project window's question with a cancel, as a learner
// would who only reads the message before it.
class CancelledProjectWindow : public IProjectFolderAsker {
 public:
  CancelledProjectWindow() : m_previous(SetProjectFolderAsker(this)) {}
  ~CancelledProjectWindow() override { SetProjectFolderAsker(m_previous); }
  QString AskProjectFolder(const QString &) override { return {}; }

 private:
  IProjectFolderAsker *m_previous;
};

void ShowViewerWithItsFilter(TFmSvPlayer_Main &window) {
  auto *viewer = window.StudyWindows().Find<ISubtitleViewerServices>();
  ASSERT_NE(viewer, nullptr);
  viewer->Create();
  viewer->ShowStep();
}

// Every form of the program, the study windows and the study-project windows
// read in the chosen UI language alone, and have their sections in the three
// language files.
TEST(LanguageFormsTest, ShownFormsReadInTheUiLanguage) {
  MainWindowRig rig;
  std::unique_ptr<TFmSvPlayer_Main> window = rig.Start(true);
  ShowViewerWithItsFilter(*window);
  for (int langId : {kUiLangEng, kUiLangChs, kUiLangCht}) {
    SCOPED_TRACE(kCodes[langId]);
    window->UiLanguage().SetUiLanguage(langId);
    ShownTexts texts(langId);
    for (QWidget *form : TQzLang::ApplicationForms()) texts.Check(form);
    TMFOptsHandle_base project;
    TFmSvMFPrj settings(project);
    ApplyLangToForm(&settings);
    texts.Check(&settings);
    TFmMFPrj_subT subtitles;
    ApplyLangToForm(&subtitles);
    texts.Check(&subtitles);
    auto *colours = window->findChild<QToolButton *>(QStringLiteral("btnAddColor"));
    if (!colours)
      for (QWidget *form : TQzLang::ApplicationForms())
        if (!colours) colours = form->findChild<QToolButton *>(QStringLiteral("btnAddColor"));
    ASSERT_NE(colours, nullptr);
    CheckModalOpenedBy(colours, texts);
  }
}

// Texts the program makes while it runs (messages, units, colour names, the
// dictation placeholder) follow the UI language, also after a switch.
TEST(LanguageFormsTest, RunTimeTextsFollowTheUiLanguage) {
  MainWindowRig rig;
  std::unique_ptr<TFmSvPlayer_Main> window = rig.Start(true);
  ScriptedMessageBox messages;
  QTemporaryDir scratch;
  QFile plainFile(scratch.filePath(QStringLiteral("disc")));
  ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));  // a folder below it can't be written
  // The message the step shows; empty when it shows none.
  const auto messageOf = [&messages](const std::function<void()> &step) {
    const qsizetype before = messages.shown().size();
    step();
    return messages.shown().size() > before ? messages.shown().last().text : QString();
  };
  const std::pair<const char *, std::function<QString()>> texts[] = {
      {"dictation placeholder", [] { return TRhNoteMgr::DictationPlaceholder(); }},
      {"generator pause length", [] { return FramesLabel(5); }},
      {"generator progress", [] { return cnts_finishedMediaTime + cnts_UsedTime; }},
      {"colour box", [] { return TColorBox().itemText(9); }},
      {"options window's mark colour",
       [] {
         for (QWidget *widget : QApplication::allWidgets())
           if (auto *box = qobject_cast<TColorBox *>(widget);
               box && box->objectName() == QLatin1String("clcbSkip0"))
             return box->currentText();
         return QString();
       }},
      {"waveform overlap",
       [&window] { return window->findChild<QLabel *>("lbPageOverlap")->text(); }},
      {"waveform zoom hint",
       [&window] { return window->findChild<QToolButton *>("btnWFormSectInc")->toolTip(); }},
      {"waveform page hint",
       [&window] { return window->findChild<QToolButton *>("btnWFormPagePre")->toolTip(); }},
      {"no auxiliary subtitle",
       [] {
         TFmMFPrj_subT subtitles;
         subtitles.LoadSubtitleList();
         return subtitles.cbox_Aux1->itemText(0);
       }},
      {"word levels",
       [] {
         TWordValueList names;
         TwdFreq::ListLevelNames(names);
         return TwdFreq::LevelName(names, 40000001) + ' ' +
                TwdFreq::LevelName(names, TwdFreq::kUnknownLevel);
       }},
      {"desktop shortcut questions",
       [] { return ShortcutCreateQuestion() + ' ' + ShortcutChangeQuestion(); }},
      {"filter without keyword",
       [&messageOf] { return messageOf([] { TFmFilter().RunKeywordFilter(); }); }},
      {"saving beside a lesson in a read-only folder",
       [&] {
         CancelledProjectWindow projectWindow;
         return messageOf([&] {
           TQZFileOpenSave::ResolveWritableFolder(plainFile.fileName() + "/lesson.mp3", QString());
         });
       }},
      {"answer block of a note",
       [] {
         TTntRichEdit_Rx editor;
         TRxLrcLinkNoting_note engine(nullptr, &editor);
         engine.SetMarkedBlockText(QStringLiteral("1"));
         // Written in the UI language and found again.
         return engine.GetMarkedBlockText() == QLatin1String("1") ? editor.text() : QString();
       }},
      {"subtitle editor's column headings",
       [&window] {
         auto *link = window->StudyWindows().Find<TSrtEditorLink>();
         if (!link->Window()) window->Action(QStringLiteral("ActShowSrtEditor"))->trigger();
         const TSrtEditorGridModel &grid = link->Window()->Session().Grid();
         QStringList headings;
         for (int column = 0; column < grid.columnCount(); ++column)
           if (!link->Window()->gdvw1->isColumnHidden(column))
             headings << grid.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
         return headings.join(u' ');
       }},
      {"check summary shown before a switch",
       [&window, shown = false]() mutable {
         auto *link = window->StudyWindows().Find<TSrtEditorLink>();
         if (!shown) {
           if (!link->Window()) window->Action(QStringLiteral("ActShowSrtEditor"))->trigger();
           link->Window()->Session().Compare().SetRowResults({QStringLiteral("1 2")}, 2);
           link->ShowCompareSummary(link->Window()->Session().Compare().GetSummaryText());
           shown = true;
         }
         return window->SubtitleBar()->ShownText();
       }},
      {"saving into a read-only project folder",
       [&] {
         CancelledProjectWindow projectWindow;
         return messageOf([&] {
           TQZFileOpenSave::ResolveWritableFolder(scratch.filePath("lesson.mp3"),
                                                  plainFile.fileName() + "/project/");
         });
       }},
  };
  for (int langId : {kUiLangChs, kUiLangEng, kUiLangCht}) {
    window->UiLanguage().SetUiLanguage(langId);
    for (const auto &[name, text] : texts) {
      const QString shown = text();
      EXPECT_FALSE(shown.isEmpty()) << name;
      EXPECT_TRUE(InLanguage(shown, langId))
          << kCodes[langId] << " UI: " << name << " = " << shown.toStdString();
    }
  }
}

// The dictionary pane tells it is ready in the UI language, after the pane's
// own title.
TEST(LanguageFormsTest, DictionaryPaneCaptionFollowsTheUiLanguage) {
  MainWindowRig rig;
  std::unique_ptr<TFmSvPlayer_Main> window = rig.Start(true);
  auto *dictionary = window->StudyWindows().Find<IDictionaryServices>();
  ASSERT_NE(dictionary, nullptr);
  for (int langId : {kUiLangChs, kUiLangEng, kUiLangCht}) {
    SCOPED_TRACE(kCodes[langId]);
    window->UiLanguage().SetUiLanguage(langId);
    dictionary->ShowDictPane();
    const QString caption = dictionary->Pane()->Self()->windowTitle();
    const QString ready =
        TUnicIniFile(LangPath(kCodes[langId])).ReadString("FmDict_Wb", "Text_Ready", {});
    ASSERT_FALSE(ready.isEmpty());
    EXPECT_TRUE(caption.endsWith(ready)) << caption.toStdString();
    EXPECT_TRUE(InLanguage(caption, langId)) << caption.toStdString();
  }
}

// An answer block a note was given under one UI language is found under
// every other: its marks are the words of the language that wrote it.
TEST(LanguageFormsTest, AnswerBlocksOfEveryLanguageAreFound) {
  MainWindowRig rig;
  std::unique_ptr<TFmSvPlayer_Main> window = rig.Start(true);
  for (int written : {kUiLangEng, kUiLangChs, kUiLangCht}) {
    window->UiLanguage().SetUiLanguage(written);
    TTntRichEdit_Rx editor;
    TRxLrcLinkNoting_note engine(nullptr, &editor);
    engine.SetMarkedBlockText(QStringLiteral("answer"));
    for (int read : {kUiLangEng, kUiLangChs, kUiLangCht}) {
      SCOPED_TRACE(std::string(kCodes[written]) + " read under " + kCodes[read]);
      window->UiLanguage().SetUiLanguage(read);
      engine.IndexDirty = true;
      EXPECT_EQ(engine.GetMarkedBlockText(), QStringLiteral("answer"));
    }
  }
}

// The viewer's filter panel sits inside the viewer but reads in the UI
// language, its word-match choices too, and follows a switch.
TEST(LanguageFormsTest, ViewerFilterFollowsTheUiLanguage) {
  MainWindowRig rig;
  std::unique_ptr<TFmSvPlayer_Main> window = rig.Start(true);
  ShowViewerWithItsFilter(*window);
  for (int langId : {kUiLangChs, kUiLangEng, kUiLangCht}) {
    window->UiLanguage().SetUiLanguage(langId);
    QComboBox *match = nullptr;
    QCheckBox *both = nullptr;
    for (QWidget *w : QApplication::allWidgets()) {
      if (w->objectName() == QLatin1String("Cbwholewd1")) match = qobject_cast<QComboBox *>(w);
      if (w->objectName() == QLatin1String("CkbFilterAnd")) both = qobject_cast<QCheckBox *>(w);
    }
    ASSERT_TRUE(match && both);
    for (const QString &text : {match->itemText(0), match->itemText(2), both->text()})
      EXPECT_TRUE(InLanguage(text, langId)) << kCodes[langId] << " UI: " << text.toStdString();
  }
}

// Every window a menu command opens, in the richest interface mode with a
// lesson open, reads in the UI language: each modal dialog is read while it
// shows and then closed, the other windows once every command ran.
TEST(LanguageFormsTest, EveryWindowOfTheMenusReadsInTheUiLanguage) {
  // Commands that leave the program or the lesson, or reach outside it.
  const QStringList leftOut = {"ActExit1",      "ActHelp",           "ActResourcesDownLd",
                               "ActUILang_Eng", "ActUILang_Chs",     "ActUILang_Cht",
                               "ActFileOpen1",  "ActreopenCurMedia", "Act_fastKey_Table"};
  QTemporaryDir mediaDir;
  QString error;
  const QString lesson =
      MediaFixtures::toneLesson(mediaDir.path(), MediaFixtures::kTonesSrt, &error);
  ASSERT_FALSE(lesson.isEmpty()) << error.toStdString();
  for (int langId : {kUiLangChs, kUiLangEng}) {
    SCOPED_TRACE(kCodes[langId]);
    HeardProgram program;
    TFmSvPlayer_Main &window = program.Window();
    ScriptedMessageBox messages;
    window.UiLanguage().SetUiLanguage(langId);
    CurrentProgType = 7;
    window.ProgTypes().Apply(true);
    ASSERT_TRUE(program.Open(lesson));
    ShownTexts texts(langId);
    QStringList seen;
    QTimer catcher;
    QObject::connect(&catcher, &QTimer::timeout, [&] {
      if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
        seen.append(dialog->objectName());
        if (!dialog->objectName().isEmpty()) texts.Check(dialog);
        dialog->reject();
      }
    });
    catcher.start(30);
    for (const TMainActionRow &row : MainActionRows()) {
      if (row.kind != TMainRowKind::Action || leftOut.contains(QLatin1String(row.name))) continue;
      QAction *action = window.Action(QLatin1String(row.name));
      if (!action || !action->isEnabled() || !action->isVisible()) continue;
      action->trigger();
      PumpFor(30);
    }
    // The dictionary pane's own windows: its dictionaries and filter tables.
    for (const char *name : {"btnSetDicts", "btnSetFilterTable"}) {
      QAbstractButton *button = nullptr;
      for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
          button = qobject_cast<QAbstractButton *>(w);
      if (!button) {
        ADD_FAILURE() << name << " is not shown";
        continue;
      }
      button->click();
      PumpFor(100);
    }
    catcher.stop();
    for (const char *name : {"FmMFPrj_subT", "FmSvMFPrj", "FmSrtTimeAdject"})
      EXPECT_TRUE(seen.contains(QLatin1String(name))) << name << " was not opened";
    for (QWidget *form : TQzLang::ApplicationForms())
      if (form->isVisible()) texts.Check(form);
  }
}

// A learner who switches the UI language and opens the lesson again sees the
// viewer's caption and its filter panel in the new language.
TEST(LanguageFormsTest, ViewerCaptionFollowsALanguageSwitch) {
  QTemporaryDir mediaDir;
  QString error;
  const QString lesson =
      MediaFixtures::toneLesson(mediaDir.path(), MediaFixtures::kTonesSrt, &error);
  ASSERT_FALSE(lesson.isEmpty()) << error.toStdString();
  HeardProgram program;
  TFmSvPlayer_Main &window = program.Window();
  window.UiLanguage().SetUiLanguage(kUiLangEng);
  ShowViewerWithItsFilter(window);
  ASSERT_TRUE(program.Open(lesson));
  auto *viewer =
      dynamic_cast<TSrtViewerLink *>(window.StudyWindows().Find<ISubtitleViewerServices>());
  ASSERT_TRUE(viewer && viewer->Window());
  for (int langId : {kUiLangChs, kUiLangEng}) {
    window.UiLanguage().SetUiLanguage(langId);
    window.Action(QStringLiteral("ActreopenCurMedia"))->trigger();
    ASSERT_TRUE(PumpUntil([&] { return window.MediaPlayer()->Open().Ready(); }, 15000));
    PumpFor(300);
    auto *match = viewer->Window()->findChild<QComboBox *>(QStringLiteral("Cbwholewd1"));
    auto *both = viewer->Window()->findChild<QCheckBox *>(QStringLiteral("CkbFilterAnd"));
    ASSERT_TRUE(match && both);
    for (const QString &text : {viewer->Window()->windowTitle(), match->itemText(0), both->text()})
      EXPECT_TRUE(InLanguage(text, langId)) << kCodes[langId] << " UI: " << text.toStdString();
  }
}

// A learner who switches the UI language with a lesson open reads, in the
// new language: the window title with the lesson's name kept, the viewer's
// caption (shown in the title while the viewer is not) as it rebuilds, and
// the advice after choosing another code page.
TEST(LanguageFormsTest, AnOpenLessonReadsInTheNewLanguageAfterASwitch) {
  QTemporaryDir mediaDir;
  QString error;
  const QString lesson =
      MediaFixtures::toneLesson(mediaDir.path(), MediaFixtures::kTonesSrt, &error);
  ASSERT_FALSE(lesson.isEmpty()) << error.toStdString();
  HeardProgram program;
  TFmSvPlayer_Main &window = program.Window();
  window.UiLanguage().SetUiLanguage(kUiLangEng);
  auto *viewer =
      dynamic_cast<TSrtViewerLink *>(window.StudyWindows().Find<ISubtitleViewerServices>());
  ASSERT_TRUE(viewer);
  viewer->Create();
  ASSERT_TRUE(program.Open(lesson));
  ScriptedMessageBox messages;
  TFmOptions *options = window.OptionsWindow();
  ASSERT_TRUE(options && options->Cbox_engWin_SubtCP->count() > 2);
  for (int langId : {kUiLangChs, kUiLangEng, kUiLangCht}) {
    SCOPED_TRACE(kCodes[langId]);
    window.UiLanguage().SetUiLanguage(langId);
    EXPECT_TRUE(window.windowTitle().contains("lesson.mp3")) << window.windowTitle().toStdString();
    EXPECT_TRUE(InLanguage(window.windowTitle(), langId)) << window.windowTitle().toStdString();
    viewer->Window()->Re_synthesize();
    for (const QString &caption :
         {window.windowTitle(), viewer->Window()->findChild<QLabel *>("LbCaption")->text()})
      EXPECT_TRUE(InLanguage(caption, langId)) << caption.toStdString();
    QComboBox *codePages = options->Cbox_engWin_SubtCP;
    codePages->setCurrentIndex(codePages->currentIndex() == 1 ? 2 : 1);
    options->Cbox_engWin_SubtCPChange();
    ASSERT_FALSE(messages.shown().isEmpty());
    EXPECT_TRUE(InLanguage(messages.shown().last().text, langId))
        << messages.shown().last().text.toStdString();
  }
}

// After a waveform run the generator's status and units tell the same figures in the language the
// learner switches to, without waiting for another run.
TEST(LanguageFormsTest, TheGeneratorTellsItsLastRunInTheNewLanguage) {
  MainWindowRig rig;
  std::unique_ptr<TFmSvPlayer_Main> window = rig.Start(true);
  window->UiLanguage().SetUiLanguage(kUiLangEng);
  auto *link = window->StudyWindows().Find<TGeneratorLink>();
  ASSERT_NE(link, nullptr);
  TFmQZDxSrt_Center &generator = link->Generator();
  QTemporaryDir dir;
  QString error;
  const QString media = tonesLesson(dir, &error);
  ASSERT_FALSE(media.isEmpty()) << error.toStdString();
  ASSERT_EQ(generator.GenerateWaveForm(media, dir.path(), false, true, 0, 0), TWaveformJob::kDone);
  const auto panel = [&](int index) {
    return generator.StatusBar()
        ->findChild<QLabel *>(QStringLiteral("Status1_panel%1").arg(index))
        ->text();
  };
  // Each status panel: its words in the UI language, then the figures of the run.
  const QString *const words[] = {&cnts_RemainedTime, &cnts_UsedTime, &cnts_totalNeededTime,
                                  &cnts_finishedMediaTime};
  QStringList figures;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(panel(i).startsWith(*words[i])) << panel(i).toStdString();
    figures << panel(i).mid(words[i]->size());
  }
  for (int langId : {kUiLangChs, kUiLangCht, kUiLangEng}) {
    window->UiLanguage().SetUiLanguage(langId);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(std::string(kCodes[langId]) + " UI, panel " + std::to_string(i));
      EXPECT_EQ(panel(i).toStdString(), (*words[i] + figures[i]).toStdString());
      EXPECT_TRUE(InLanguage(panel(i), langId));
    }
    EXPECT_EQ(generator.lbAxix_Silence->text(), FramesLabel(generator.Tbar_axix_Silence->value()));
  }
}

// The captions the generator shows while a waveform is made, when it is
// over and when the learner cancels read in the UI language.
TEST(LanguageFormsTest, TheGeneratorsRunCaptionsReadInTheUiLanguage) {
  MainWindowRig rig;
  std::unique_ptr<TFmSvPlayer_Main> window = rig.Start(true);
  auto *link = window->StudyWindows().Find<TGeneratorLink>();
  ASSERT_NE(link, nullptr);
  TFmQZDxSrt_Center &generator = link->Generator();
  QTemporaryDir dir;
  QString error;
  const QString media = tonesLesson(dir, &error);
  ASSERT_FALSE(media.isEmpty()) << error.toStdString();
  QStringList captions;
  QObject::connect(&generator, &QWidget::windowTitleChanged,
                   [&captions](const QString &title) { captions << title; });
  for (int langId : {kUiLangChs, kUiLangCht, kUiLangEng}) {
    SCOPED_TRACE(kCodes[langId]);
    window->UiLanguage().SetUiLanguage(langId);
    captions.clear();
    ASSERT_EQ(generator.GenerateWaveForm(media, dir.path(), false, true, 0, 0),
              TWaveformJob::kDone);
    generator.btnCancelClick();
    ASSERT_GE(captions.size(), 3) << captions.join(u'|').toStdString();
    for (const QString &caption : captions)
      EXPECT_TRUE(InLanguage(caption, langId)) << caption.toStdString();
  }
}

// After a switch the options window's title names the page the learner had
// selected, in the new language.
TEST(LanguageFormsTest, TheOptionsTitleNamesTheSelectedPageAfterASwitch) {
  const struct {
    int langId;
    const char *title;
  } rows[] = {{kUiLangChs, "字体 ： 中英对照"},
              {kUiLangEng, "Fonts ： Bilingual viewer"},
              {kUiLangCht, "字型 ： 中英對照"}};
  MainWindowRig rig;
  std::unique_ptr<TFmSvPlayer_Main> window = rig.Start(true);
  TFmOptions *options = window->OptionsWindow();
  ASSERT_NE(options, nullptr);
  options->SelectViewerFontPage();
  for (const auto &row : rows) {
    SCOPED_TRACE(kCodes[row.langId]);
    window->UiLanguage().SetUiLanguage(row.langId);
    EXPECT_EQ(options->PgCtrl1->currentWidget(), options->TabFont_SrtVwr);
    EXPECT_EQ(options->LbMainCaption->text(), QString::fromUtf8(row.title));
  }
}

}  // namespace

namespace {

// Alt and a letter reach one entry: no menu of the program's windows (the
// main window, and the study windows the start-up makes) gives one access
// letter to two of its entries, in any UI language.
TEST(LanguageFormsTest, EachMenuOfTheWindowsGivesAnAccessLetterOnce) {
  MainWindowRig rig;
  auto window = rig.Start(true);
  for (int langId : {kUiLangEng, kUiLangChs, kUiLangCht}) {
    SCOPED_TRACE(kCodes[langId]);
    window->UiLanguage().SetUiLanguage(langId);
    for (QWidget *widget : QApplication::allWidgets()) {
      if (!qobject_cast<QMenu *>(widget) && !qobject_cast<QMenuBar *>(widget)) continue;
      QHash<QString, QString> letters;
      for (QAction *action : widget->actions()) {
        if (action->isSeparator()) continue;
        const QString letter = QKeySequence::mnemonic(action->text()).toString().toUpper();
        if (letter.isEmpty()) continue;
        EXPECT_FALSE(letters.contains(letter))
            << widget->objectName().toStdString() << " of "
            << (widget->parentWidget()
                    ? widget->parentWidget()->window()->objectName().toStdString()
                    : "")
            << ": '" << letter.toStdString() << "' in \"" << action->text().toStdString()
            << "\" and \"" << letters.value(letter).toStdString() << "\"";
        letters.insert(letter, action->text());
      }
    }
  }
}

}  // namespace
