/*
 * Exercises how the pool fills, saves and empties its main and two auxiliary subtitle places, and
 * how the file lists built on it name and mark those files. The tests write small files into a
 * temporary folder, load them through the pool and look at the handles left behind. Two fakes
 * install themselves as the program-wide subtitle manager and current media, so a test can script
 * the result of a save and read back what was asked. Reasons for failure are expected in a list
 * the caller passes in, not in a message box.
 */
#include "subtitles/TsrtH_Pool.h"

#include "foundation/ConstStrings.h"
#include "foundation/UpwardServices.h"
#include "subtitles/ISubtitleManager.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TKSCHandle.h"
#include "subtitles/TLrcHandle.h"
#include "subtitles/TLrcHandle_A.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TSSA_Base_Handle.h"
#include "subtitles/TSrtHandle.h"
#include "subtitles/TSrtHandle_A.h"
#include "subtitles/Tsmi_Base_Handle.h"
#include "subtitles/TsubTAllFFnames.h"
#include "support/ScriptedMessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

struct FakeManager : ISubtitleManager {
  // The displaced manager is kept and put back by the destructor, so a later test is not left with
  // a pointer to a dead fake.
  FakeManager() { previous = SetSubtitleManager(this); }
  ~FakeManager() override { SetSubtitleManager(previous); }
  void HookHandle(TSrtHandle_base *handle) override { hooked.append(handle); }
  // Notes the request, then plays the scripted result. The file name is copied, so the record
  // stays readable after the handle is freed.
  SubtitleSaveResult SaveHandle(TSrtHandle_base *handle, bool askName, QString *error) override {
    saved.append({handle->FileName, askName});
    if (result == SubtitleSaveResult::Failed && error) *error = "disk full";
    // Only Saved clears the flag. After Failed or Cancelled the handle still counts as modified,
    // which FailedSaveKeepsEditsAndAbandonsTheOpen relies on.
    if (result == SubtitleSaveResult::Saved) handle->SetModified(false);
    return result;
  }
  QString SaveTimesAs(TSrtHandle_base *) override { return {}; }
  // CreateHandleHooksOnlyWhenAsked expects this number in the CodePage of a new handle.
  quint16 CodePageChoice() override { return 936; }

  ISubtitleManager *previous;
  SubtitleSaveResult result = SubtitleSaveResult::Saved;
  // Borrowed pointers, compared by address only; an entry can outlive the handle it points to.
  QList<TSrtHandle_base *> hooked;
  // File name and askName of each SaveHandle call, in call order.
  QList<QPair<QString, bool>> saved;
};

struct FakeMedia : ICurrentMedia {
  FakeMedia() { previous = SetCurrentMedia(this); }
  ~FakeMedia() override { SetCurrentMedia(previous); }
  QString CurrentMediaFile() override { return media; }
  QString CurrentProjectDir() override { return projectDir; }
  bool MediaHasVideo() override { return false; }
  ICurrentMedia *previous;
  // Stays empty in these tests, which pass the media path as an argument instead.
  QString media;
  QString projectDir;
};

const char *kSrt = "1\r\n00:00:01,000 --> 00:00:02,000\r\nhello\r\n\r\n";

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  // Returns the full path, the form in which the pool's file names are compared. Missing
  // subfolders are made first, so a name such as "m/film.en.srt" works.
  QString write(const QString &name, const QByteArray &bytes = kSrt) {
    const QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // f closes and flushes as it goes out of scope, so the caller can load the path at once.
    return path;
  }
  // A file that can't be opened gives the same empty array as an empty file, so compare the result
  // with bytes that aren't empty.
  QByteArray read(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Members are destroyed from the last to the first: the fakes have put the former services back
  // before the pool goes, and the folder outlasts them all.
  QTemporaryDir dir;
  TsrtH_Pool pool;
  FakeManager manager;
  FakeMedia media;
  ScriptedMessageBox messages;
};

// The extension counts without regard to case and only when it ends the last path part, with
// either slash as separator: "/a.srt/noext" and "/a/b.srt.bak" give no handle.
TEST_F(PoolTest, FactoryPicksClassByExtension) {
  const struct {
    const char *file;
    // A null type means that no handle is expected; ".Lrc-Rtf" has a Unicode class but no 8-bit
    // one.
    const std::type_info *unicode;
    const std::type_info *ansi;
  } cases[] = {
      {"/a/b.LRC", &typeid(TLrcHandle), &typeid(TLrcHandle_A)},
      {"/a/b.Srt", &typeid(TSrtHandle), &typeid(TSrtHandle_A)},
      {"/a/b.Lrc-Rtf", &typeid(TLrcRtfHandle), nullptr},
      {"/a/b.ssa", &typeid(TSSAHandle), &typeid(TSSAHandle_A)},
      {"/a/b.Ass", &typeid(TASSHandle), &typeid(TASSHandle_A)},
      {"/a/b.ksc", &typeid(TKSCHandle), &typeid(TKSCHandle_A)},
      {"/a/b.SMIL", &typeid(Tsmi_Base_Handle), &typeid(Tsmi_Base_Handle_A)},
      {"/a/b.sami", &typeid(Tsmi_Base_Handle), &typeid(Tsmi_Base_Handle_A)},
      {"/a/b.txt", nullptr, nullptr},
      {"/a/noext", nullptr, nullptr},
      {"/a.srt/noext", nullptr, nullptr},
      {"c:\\a.srt\\noext", nullptr, nullptr},
      {"/a/b.srt.bak", nullptr, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    std::unique_ptr<TSrtHandle_base> unicode(TsrtH_Pool::NewHandleByExt(c.file));
    // Starts null so that an extension without an 8-bit class can be told from one that has it.
    TSrtHandle_base *raw = nullptr;
    TsrtH_Pool::CreateAnsiHandleByExt(c.file, raw);
    std::unique_ptr<TSrtHandle_base> ansi(raw);
    // typeid of the dereferenced handle gives its run-time class, not TSrtHandle_base.
    EXPECT_EQ(unicode ? &typeid(*unicode) : nullptr, c.unicode);
    EXPECT_EQ(ansi ? &typeid(*ansi) : nullptr, c.ansi);
    if (unicode) {
      // The factory function is called without a pool object, yet the handle must end up with the
      // fixture's pool as parent.
      EXPECT_EQ(unicode->parent(), &pool);
    }
  }
}

TEST_F(PoolTest, CreateHandleHooksOnlyWhenAsked) {
  for (bool hook : {false, true}) {
    SCOPED_TRACE(hook);
    // The handle of the previous round has been deleted, so its pointer must not be counted again.
    manager.hooked.clear();
    TSrtHandle_base *h = nullptr;
    TsrtH_Pool::CreateHandleByExt("/a/b.srt", h, hook);
    ASSERT_TRUE(h);
    // With hook true the manager must have received exactly this handle, once.
    EXPECT_EQ(manager.hooked.size() == 1 && manager.hooked[0] == h, hook);
    // The code page is taken from the manager whether or not the handle is hooked.
    EXPECT_EQ(h->CodePage, 936);
    delete h;
  }
}

// One pool serves all cases, so each load must also clear what the last one left: the second case
// expects no auxiliary although the first loaded one.
TEST_F(PoolTest, LoadsMainAndAuxiliaryFoundForMedia) {
  const struct {
    const char *name;
    QStringList files;
    const char *main;
    const char *aux1;
    const char *projectDir;
  } cases[] = {
      {"both lists", {"m/film.en.srt", "m/film.cn.srt"}, "m/film.en.srt", "m/film.cn.srt", ""},
      {"secondary only becomes main", {"s/film.cn.srt"}, "s/film.cn.srt", "", ""},
      {"project folder first", {"p/film.en.srt", "prj/film.lrc"}, "prj/film.lrc", "", "prj/"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The content has to suit the extension; both forms give a first row reading "hello", which
    // the last check uses for every case.
    for (const QString &f : c.files) write(f, f.endsWith(".lrc") ? "[00:01.00]hello\r\n" : kSrt);
    // The media file is never created; only its folder and base name matter to the search. In the
    // third case this folder is "p", so "prj" is reached through the project folder alone.
    const QString folder = QFileInfo(dir.filePath(c.files[0])).absolutePath() + "/";
    media.projectDir = *c.projectDir ? dir.filePath(c.projectDir) : QString();
    ASSERT_TRUE(pool.LoadForMedia(folder + "film.avi"));
    EXPECT_EQ(pool.GetMainFileName(), dir.filePath(c.main));
    EXPECT_EQ(pool.GetAux1FileName(), *c.aux1 ? dir.filePath(c.aux1) : QString());
    EXPECT_EQ(pool.GetAux2Handle(), nullptr);
    ASSERT_TRUE(pool.GetMainHandle());
    EXPECT_EQ(pool.GetMainHandle()->GetText(0), "hello");
  }
}

TEST_F(PoolTest, MissingFileKeepsTheOldSubtitle) {
  const QString old = write("old.srt");
  ASSERT_TRUE(pool.LoadMain(old, false, false));
  // Kept to show that the very same handle stays, not a reloaded copy.
  TSrtHandle_base *before = pool.GetMainHandle();
  const QString missing = dir.filePath("missing.srt");
  QStringList told;
  EXPECT_FALSE(pool.LoadMain(missing, true, false, &told));
  EXPECT_EQ(pool.GetMainHandle(), before);
  EXPECT_FALSE(pool.LoadAux1(missing, &told));
  EXPECT_EQ(pool.GetAux1Handle(), nullptr);
  // One reason from each of the two failed loads, main first.
  ASSERT_EQ(told.size(), 2);
  EXPECT_EQ(told[0], "can not find the file: \r\n" + missing);
  EXPECT_TRUE(messages.shown().isEmpty()) << "the caller shows what the pool tells";
}

// A file that can't be read or isn't the format its name says: the reason is
// told and the place is left empty, not holding a handle without rows.
TEST_F(PoolTest, UnreadableAndUnparsableFilesAreToldAndLeaveNoHandle) {
  // Shares its base name with film.avi, so the LoadForMedia call at the end finds it too.
  const QString unreadable = dir.filePath("film.srt");
  // Reading the process's own memory from its start fails, even for root.
  ASSERT_TRUE(QFile::link("/proc/self/mem", unreadable));
  const QString unparsable =
      write("film.ksc", "karaoke.add('00:01.000', '00:02.000', 'x', '500');\r\n");
  const struct {
    const char *name;
    QString file;
    const char *reason;
  } cases[] = {
      {"unreadable", unreadable, "can not read the file: "},
      {"unparsable", unparsable, "not a karaoke script"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Loaded anew each round, so a null main handle afterwards means the old one was dropped. A
    // missing file, by contrast, leaves the old one in place.
    ASSERT_TRUE(pool.LoadMain(write("old.srt"), false, false));
    QStringList told;
    EXPECT_FALSE(pool.LoadMain(c.file, false, false, &told));
    EXPECT_EQ(pool.GetMainHandle(), nullptr);
    EXPECT_FALSE(pool.LoadAux1(c.file, &told));
    EXPECT_EQ(pool.GetAux1Handle(), nullptr);
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[0].startsWith(c.reason)) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(c.file)) << told[0].toStdString();
  }
  QStringList told;
  EXPECT_FALSE(pool.LoadForMedia(dir.filePath("film.avi"), &told));
  EXPECT_EQ(pool.GetMainHandle(), nullptr);
  // film.ksc lies beside it with the same base name, yet the only reason expected is that of
  // film.srt.
  EXPECT_EQ(told, QStringList{"can not read the file: " + unreadable});
  EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(PoolTest, FindsHandleOfFileWithoutCase) {
  const QString main = write("Film.SRT");
  const QString aux = write("film.lrc", "[00:01.00]x\r\n");
  ASSERT_TRUE(pool.LoadMain(main, false, false));
  ASSERT_TRUE(pool.LoadAux2(aux));
  TSrtHandle_base *h = nullptr;
  EXPECT_TRUE(pool.HandleOfFile(dir.filePath("film.srt"), h));
  EXPECT_EQ(h, pool.GetMainHandle());
  EXPECT_TRUE(pool.HandleOfFile(dir.filePath("FILM.LRC"), h));
  EXPECT_EQ(h, pool.GetAux2Handle());
  // The first auxiliary place is empty here, and an empty name must not match it. h still holds a
  // handle from the lookup before, so the null check shows that it is reset.
  EXPECT_FALSE(pool.HandleOfFile("", h));
  EXPECT_EQ(h, nullptr);
}

TEST_F(PoolTest, FailedSaveKeepsEditsAndAbandonsTheOpen) {
  const QString main = write("film.en.srt");
  // The next subtitle exists and is readable, so only the failed save can stop the open.
  write("next/film.en.srt");
  ASSERT_TRUE(pool.LoadMain(main, false, false));
  pool.GetMainHandle()->SetText(0, "edited");
  pool.GetMainHandle()->SetModified(true);
  manager.result = SubtitleSaveResult::Failed;
  QStringList told;
  EXPECT_FALSE(pool.LoadForMedia(dir.filePath("next/film.avi"), &told));
  ASSERT_TRUE(pool.GetMainHandle());
  EXPECT_EQ(pool.GetMainFileName(), main);
  EXPECT_EQ(pool.GetMainHandle()->GetText(0), "edited");
  EXPECT_TRUE(pool.GetMainHandle()->GetModified());
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].contains("disk full"));
  // LoadMain gives up in the same way when told to save the old handle first.
  EXPECT_FALSE(pool.LoadMain(dir.filePath("next/film.en.srt"), true, false));
  EXPECT_EQ(pool.GetMainFileName(), main);
}

TEST_F(PoolTest, FailedSaveNamesTheFileOnceWithTheSystemsReason) {
  const QString main = write("film.srt");
  ASSERT_TRUE(pool.LoadMain(main, false, false));
  pool.GetMainHandle()->SetModified(true);
  // The name now belongs to a folder, so the handle's own save cannot write it.
  ASSERT_TRUE(QFile::remove(main));
  ASSERT_TRUE(QDir().mkpath(main));
  // Without a manager the pool falls back on the handle's own save, so the error text is a real
  // one.
  ISubtitleManager *fake = SetSubtitleManager(nullptr);
  QStringList told;
  EXPECT_FALSE(pool.SaveAndFreeAll(&told));
  // Put back before ASSERT_EQ, which leaves the test at once when it fails.
  SetSubtitleManager(fake);
  ASSERT_EQ(told.size(), 1);
  const QString text = told[0];
  // Both the handle and the pool could add the name and the "Can't save" wording; each may appear
  // once only.
  EXPECT_EQ(text.count(main), 1) << text.toStdString();
  EXPECT_EQ(text.count("Can't save"), 1) << text.toStdString();
  EXPECT_FALSE(TrimControls(text.mid(text.indexOf(main) + main.size())).isEmpty())
      << "no reason: " << text.toStdString();
}

// Cancelled differs from Failed: the edits are given up, the empty name clears the place and the
// load counts as a success.
TEST_F(PoolTest, CancelledSaveStillFreesTheHandle) {
  ASSERT_TRUE(pool.LoadAux1(write("film.lrc", "[00:01.00]x\r\n")));
  pool.GetAux1Handle()->SetModified(true);
  manager.result = SubtitleSaveResult::Cancelled;
  EXPECT_TRUE(pool.LoadAux1(""));
  EXPECT_EQ(pool.GetAux1Handle(), nullptr);
  EXPECT_EQ(manager.saved.size(), 1);
}

TEST_F(PoolTest, LoadMainSavesOldWithAskedName) {
  const QString first = write("a.srt");
  ASSERT_TRUE(pool.LoadMain(first, false, false));
  ASSERT_TRUE(pool.LoadMain(write("b.srt"), true, true));
  // The first handle was never marked modified, yet it is handed to the manager, with askName
  // passed on as true.
  ASSERT_EQ(manager.saved.size(), 1);
  EXPECT_EQ(manager.saved[0], qMakePair(first, true));
  ASSERT_TRUE(pool.LoadMain("", true, false));
  EXPECT_EQ(pool.GetMainHandle(), nullptr);
}

TEST_F(PoolTest, SaveWithoutManagerWritesTheFileThrough) {
  SetSubtitleManager(nullptr);
  const QString main = write("film.srt");
  ASSERT_TRUE(pool.LoadMain(main, false, false));
  pool.GetMainHandle()->SetRawText(0, "saved");
  pool.GetMainHandle()->SetModified(true);
  EXPECT_TRUE(pool.SaveAndFreeAll());
  EXPECT_EQ(pool.GetMainHandle(), nullptr);
  // A second handle reads the file from disk, so the check doesn't depend on anything the pool
  // kept in memory.
  TSrtHandle check;
  ASSERT_TRUE(check.LoadFromFile(main));
  EXPECT_EQ(check.GetText(0), "saved");
  SetSubtitleManager(&manager);
}

TEST_F(PoolTest, CreatesEmptyUnicodeTextFile) {
  const QString path = dir.filePath("new.srt");
  ASSERT_TRUE(CreateEmptyTextFile(path));
  // These two bytes are the UTF-16 little-endian byte-order mark, the whole content of a new file.
  EXPECT_EQ(read(path), QByteArray("\xFF\xFE", 2));
  EXPECT_FALSE(CreateEmptyTextFile(dir.filePath("no/such/folder/new.srt")));
}

TEST_F(PoolTest, FileListMarksTheMainSubtitle) {
  const QString main = write("film.en.srt");
  const QString aux = write("film.cn.srt");
  write("other.srt");
  ASSERT_TRUE(pool.LoadMain(main, false, false));
  ASSERT_TRUE(pool.LoadAux1(aux));
  TsubTAllFFnames list;
  list.SetMediaFile(dir.filePath("film.avi"), true);
  // other.srt is left out because it doesn't share the base name "film"; the names below are what
  // follows that base name.
  EXPECT_EQ(list.Paths, (QStringList{aux, main}));
  EXPECT_EQ(list.Names, (QStringList{".cn.srt", ".en.srt    ( " + cnts_MainSubt + " )"}));
  EXPECT_EQ(list.CurrentIndex, 1);
  EXPECT_EQ(list.IndexOfAux1(), 0);
  EXPECT_EQ(list.IndexOfAux2(), -1);
  TSrtHandle_base *h = nullptr;
  EXPECT_TRUE(list.HandleOfEntry(0, h));
  EXPECT_EQ(h, pool.GetAux1Handle());
  // Even with an empty entry in Paths, an empty name finds nothing, so a place without a file
  // can't be taken for that entry.
  list.Paths.append("");
  EXPECT_EQ(list.IndexOfFile(""), -1);
}

TEST_F(PoolTest, IndependentListFindsItsOwnFiles) {
  const QString main = write("solo.cn.srt");
  TsubTAllFFnames_independ list;
  list.SetMediaFile(dir.filePath("solo.avi"), false);
  // The only file found becomes the main one even with the ".cn" ending, as it does in the pool.
  EXPECT_EQ(list.MainFile, main);
  EXPECT_EQ(list.Aux1File, "");
  EXPECT_EQ(list.Names, QStringList{".cn.srt"});
  EXPECT_EQ(list.CurrentIndex, 0);
  TSrtHandle_base *h = nullptr;
  // The list found the file by itself; the pool has loaded nothing, so there is no handle to give.
  EXPECT_FALSE(list.HandleOfEntry(0, h));
}

}  // namespace
