/*
 * Runs main-window commands through their actions and checks what they reach: the waveform's page
 * length, a subtitle file on disk, or a URL handed to the opener. The fixture starts a new window
 * for each test and gives it an opener that only records, so no browser starts. A test that needs
 * a waveform or note window joins a fake one to the main window first, then triggers the action
 * and reads the fake's fields. The zoom arithmetic is also checked alone, as a table without a
 * window.
 */
#include "MainWindowRig.h"

#include "foundation/ProgramPaths.h"
#include "shell/study/WaveformZoom.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"

#include <QFile>
#include <QTextStream>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// In the rows a short page halves or doubles, while longer ones move by whole blocks of 4096 ms:
// 8192 is two blocks and goes to 12288 or 4096, and 65536 is sixteen and drops by 32768. A page of
// 4097 already moves by a block: 4097 - 4096 leaves 1, which is raised to kMinWavePageMs.
TEST(WaveformZoom, PageLengthStepsStayPositiveAndWithinTheMedia) {
  struct Row {
    const char *name;
    qint32 pageMs;
    bool zoomIn;
    qint32 mediaMs;  // 0: unknown
    // A new page that reaches the media's length is cut to that length less 100 ms: 2000 doubled
    // gives 3900 in 4000 ms of media, but stays 4000 in 5000 ms. A cap no higher than the floor is
    // not used, so with 200 ms of media (cap 100) a page of 200 still doubles to 400.
    qint32 expectedMs;
  } rows[] = {
      {"short page halves", 2000, true, 0, 1000},
      {"short page doubles", 2000, false, 0, 4000},
      {"two blocks grow by one", 8192, false, 0, 12288},
      {"two blocks shrink by one", 8192, true, 0, 4096},
      {"sixteen blocks step by 32768", 65536, true, 0, 32768},
      {"512 blocks step by 1048576", 2097152, false, 0, 3145728},
      {"beyond the media length", 8192, false, 10000, 9900},
      {"exactly the media length", 2000, false, 4000, 3900},
      {"below the media length", 2000, false, 5000, 4000},
      {"halving stops at the floor", 150, true, 0, kMinWavePageMs},
      {"the floor stays", kMinWavePageMs, true, 0, kMinWavePageMs},
      {"a step past the floor", 4097, true, 0, kMinWavePageMs},
      {"media under 100 ms: no negative cap", 200, true, 60, kMinWavePageMs},
      {"media of 200 ms: no cap at the floor", 200, false, 200, 400},
      {"media of 250 ms caps at 150", 200, false, 250, 150},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ZoomedWavePageMs(row.pageMs, row.zoomIn, row.mediaMs), row.expectedMs);
  }
}

class MainCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    window = rig.Start();
    window->SetUrlOpener([this](const QUrl &url) {
      opened.append(url);
      return true;
    });
  }

  // Returns the path of a subtitle with two sentences, "first" at index 0 and "second" at index 1.
  // It checks with EXPECT because ASSERT can't be used in a function that returns a value. The
  // file is closed on return, so its bytes are on disk before a caller loads it.
  QString WriteSrt(const QString &name) {
    const QString path = rig.userDir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "1\r\n00:00:01,000 --> 00:00:02,000\r\nfirst\r\n\r\n"
        "2\r\n00:00:03,000 --> 00:00:04,000\r\nsecond\r\n\r\n");
    return path;
  }

  // Declared before the window, so the rig outlives it when the fixture is destroyed.
  MainWindowRig rig;
  std::unique_ptr<TFmSvPlayer_Main> window;
  QList<QUrl> opened;
};

TEST_F(MainCommands, ZoomActionsResizeTheWaveformPage) {
  FakeWaveform waveform;
  Join(*window, waveform);
  // The page length is set before each trigger, so the two steps don't build on each other. Dec
  // shortens the page (zooms in), Inc lengthens it.
  waveform.pageMs = 2000;
  window->Action(QStringLiteral("ActWFormSectDec"))->trigger();
  EXPECT_EQ(waveform.pageMs, 1000);
  waveform.pageMs = 8192;
  window->Action(QStringLiteral("ActWFormSectInc"))->trigger();
  EXPECT_EQ(waveform.pageMs, 12288);
}

TEST_F(MainCommands, WaveformCommandsWaitForTheWaveformWindow) {
  // Checked before the trigger below because triggering a disabled QAction does nothing. Joining
  // the waveform must enable the command at once: no events are pumped between.
  EXPECT_FALSE(window->Action(QStringLiteral("ActWFormSectDec"))->isEnabled());
  FakeWaveform waveform;
  Join(*window, waveform);
  EXPECT_TRUE(window->Action(QStringLiteral("ActWFormSectDec"))->isEnabled());
  window->Action(QStringLiteral("ActWFormPageNext"))->trigger();
  EXPECT_EQ(waveform.pagesForward, 1);
}

// Save goes to the subtitle bar for a text subtitle and to the dictation's
// manager for a dictation; without a main subtitle nothing happens.
TEST_F(MainCommands, SaveRoutesByTheMainSubtitle) {
  // Joined although no dictation is open, so that a save sent the wrong way would show up in
  // dictationSaves, which must stay 0 to the end.
  FakeNoteWindow note;
  Join(*window, note);
  window->Act_File_SaveExecute();
  EXPECT_EQ(note.dictationSaves, 0);

  const QString path = WriteSrt(QStringLiteral("lesson.srt"));
  window->Subtitles()->SetSubtFiles(path, QString(), QString());
  ASSERT_NE(SubtitlePool, nullptr) << "the window makes the program's subtitle pool";
  TSrtHandle_base *main = SubtitlePool->GetMainHandle();
  ASSERT_NE(main, nullptr);
  // Index 1 is the second sentence. The first is left as it was, so finding it in the file
  // afterwards shows that the save writes the whole subtitle and not just the edited row.
  main->SetRawText(1, QStringLiteral("second, edited"));
  main->SetModified(true);
  window->Action(QStringLiteral("Act_File_Save"))->trigger();
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  QTextStream stream(&saved);  // the byte-order mark, if any, picks the encoding
  const QString text = stream.readAll();
  EXPECT_TRUE(text.contains(QStringLiteral("second, edited"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("first")));
  // The save must also clear the mark set by hand above.
  EXPECT_FALSE(main->GetModified());
  EXPECT_EQ(note.dictationSaves, 0);
}

// The help pages ship and open; the key table is made from the table in use
// when it is asked for, listing only keys whose command the program has, into
// the learner's cache folder.
TEST_F(MainCommands, HelpOpensItsPagesAndTheKeyTableOfTheKeysInUse) {
  window->Action(QStringLiteral("ActHelp"))->trigger();
  window->Action(QStringLiteral("MuHelp_FastInHand"))->trigger();
  ASSERT_EQ(opened.size(), 2);
  for (const QUrl &page : opened)
    EXPECT_TRUE(QFile::exists(page.toLocalFile())) << page.toString().toStdString();
  // Neither command above opens this page by itself; it only has to be there beside the others.
  EXPECT_TRUE(QFile::exists(ProgramDir + QStringLiteral("help/wform.htm")));
  opened.clear();

  const QString keyPage = LearnerCacheDir() + QStringLiteral("help/FastKeyTable.htm");
  // A page left by an earlier run could pass the checks. It is removed only once: in the second
  // round the Chinese title proves that the page was written again.
  QFile::remove(keyPage);
  const struct {
    const char *language;
    const char *title;
  } rows[] = {{"ActUILang_Eng", "Hot key table"}, {"ActUILang_Chs", "热键表"}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.language);
    window->Action(QLatin1String(row.language))->trigger();
    window->Action(QStringLiteral("Act_fastKey_Table"))->trigger();
    ASSERT_FALSE(opened.isEmpty());
    // Taking the URL out leaves the list empty, so the next round can't pass on an old one and the
    // count of 2 further down covers just the web pages.
    EXPECT_EQ(opened.takeLast(), QUrl::fromLocalFile(keyPage));
    QFile file(keyPage);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the key table page was not written";
    const QString page = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(page.contains(QStringLiteral("<title>") + QString::fromUtf8(row.title)));
    EXPECT_TRUE(page.contains(QStringLiteral("<td>Ctrl+P</td>")));  // pause: always there
    EXPECT_TRUE(page.contains(QStringLiteral("<td>Ctrl+.</td>")));  // next sentence
    EXPECT_TRUE(page.contains(QStringLiteral("<td>F12</td>")));  // the note window's: it is there
    EXPECT_FALSE(page.contains(QStringLiteral("<td>Alt+I</td>")));  // the subtitle editor's
  }
  window->Action(QStringLiteral("ActUILang_Eng"))->trigger();

  window->Action(QStringLiteral("MuWebSite_home"))->trigger();
  // setChecked emits toggled but not triggered, so here the language has to follow the action's
  // checked state. The home page was opened before this, in English, hence /en/ first and /zh/
  // second.
  window->Action(QStringLiteral("ActUILang_Chs"))->setChecked(true);
  window->Action(QStringLiteral("ActResourcesDownLd"))->trigger();
  ASSERT_EQ(opened.size(), 2);
  EXPECT_TRUE(opened[0].path().contains(QStringLiteral("/en/")));
  EXPECT_TRUE(opened[1].path().contains(QStringLiteral("/zh/resources")));
  EXPECT_FALSE(window->Action(QStringLiteral("ActCdRip"))->isVisible());
}

}  // namespace
