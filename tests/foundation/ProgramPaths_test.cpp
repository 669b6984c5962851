/*
 * Drives the start-up path code against a temporary folder that each test gets anew, and checks
 * what it leaves on disk and in the path globals. A machine's settings folder is chosen by the
 * fingerprint text in its Ufd.dat, not by the folder's name. InitProgramPathsFor sets ProgramDir,
 * UserDir and the names built on them and changes the working folder, so tests that read those
 * globals call it first. The globals and the command line belong to the process and outlive a
 * test. The fixture puts the working folder back and catches message boxes.
 */
#include "foundation/ProgramPaths.h"

#include "foundation/CommandLine.h"
#include "foundation/TUnicIniFile.h"
#include "platform/win/TFolderLock.h"
#include "platform/win/TextEncoding.h"
#include "support/ScriptedMessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <memory>
#include <thread>

namespace {

// A file that can't be opened gives the same empty array as an empty one, so a comparison of two
// files proves something only when one is known to have content.
QByteArray pathFileBytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void pathWriteBytes(const QString &path, const QByteArray &bytes) {
  // The section drops the last path part: "/t/289_0/Ufd.dat" gives "/t/289_0". The folder has to
  // be made first, since opening a file for writing doesn't create it.
  QDir().mkpath(path.section('/', 0, -2));
  QFile f(path);
  // A failed assertion leaves only this helper; the calling test is marked failed but runs on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QString wideText(const QString &path) {
  return TextEncoding::decode(pathFileBytes(path), 1252).text;
}

class ProgramPathsTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Read when the fixture is built, before a test can change the working folder.
  QString savedCwd = QDir::currentPath();
  ScriptedMessageBox messages;
  // Runs before the members are destroyed, so the process has left the temporary folder by the
  // time QTemporaryDir removes it.
  void TearDown() override { QDir::setCurrent(savedCwd); }
  QString root() const { return dir.path() + '/'; }
};

// The fingerprint serves as the marker's text, so a changed value between two calls would cost the
// machine its settings folder.
TEST_F(ProgramPathsTest, FingerprintIsStableAndShaped) {
  const QString f = MachineFingerprint();
  EXPECT_EQ(f.size(), 32);
  EXPECT_EQ(f, f.toUpper());
  EXPECT_EQ(f, MachineFingerprint());
}

TEST_F(ProgramPathsTest, EachMachineFindsItsOwnFolder) {
  const QString base = root() + "settings";  // no trailing separator
  const QString a(32, 'A'), b(32, 'B'), c(32, 'C');
  // The first machine finds nothing and makes number 0 with its marker. The second finds 0 marked
  // by another machine and moves on to 1.
  EXPECT_EQ(SelectMachineFolder(base, a), base + "/289_0/");
  EXPECT_EQ(pathFileBytes(base + "/289_0/Ufd.dat"), a.toLatin1());
  EXPECT_EQ(SelectMachineFolder(base, b), base + "/289_1/");
  EXPECT_EQ(SelectMachineFolder(base, a.toLower()), base + "/289_0/");  // case doesn't matter

  // A folder of another name holding this machine's marker is chosen.
  pathWriteBytes(base + "/moved/Ufd.dat", c.toLatin1());
  // Found by the marker's content; going by numbers alone, the third machine would have got 289_2.
  EXPECT_EQ(SelectMachineFolder(base, c), base + "/moved/");

  // A numbered folder without a marker, or with a short one, is never reused.
  QDir().mkpath(base + "/289_2");
  // One byte short of the 32 a marker needs. With 0 and 1 taken, 2 unmarked and 3 short, the next
  // free number is 4.
  pathWriteBytes(base + "/289_3/Ufd.dat", QByteArray(31, 'D'));
  EXPECT_EQ(SelectMachineFolder(base, QString(32, 'D')), base + "/289_4/");
}

// Another start is making the first folder (its marker not yet written) while
// this one looks: this one waits and shares that folder, so the two can't
// become two running instances of two settings folders.
TEST_F(ProgramPathsTest, StartsAtTheSameMomentShareTheFolderBeingMade) {
  const QString base = root() + "new/";
  const QString machine(32, 'A');
  QDir().mkpath(base);
  // The lock on the base folder, held by the test itself, plays the part of the other start.
  auto other = std::make_unique<TFolderLock>(base);
  ASSERT_TRUE(other->IsHeld());
  // The folder stands without its marker: a search made at this moment would pass it over and make
  // 289_1.
  QDir().mkpath(MachineFolderName(base, 0));
  QString chosen;
  std::thread start([&] { chosen = SelectMachineFolder(base, machine); });
  // Gives the thread time to reach the held lock. If it is slower than that, it finds the finished
  // marker and the result is the same.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The marker must be written before the lock is released, because the waiting start may look as
  // soon as it gets the lock.
  pathWriteBytes(MachineFolderName(base, 0) + "Ufd.dat", machine.toLatin1());
  other.reset();
  // The thread writes to chosen, so it may be read only after the join.
  start.join();
  EXPECT_EQ(chosen.toStdString(), MachineFolderName(base, 0).toStdString());
}

TEST_F(ProgramPathsTest, AllNumberedFoldersTakenFallsBackToTheFirstWithoutMarker) {
  const QString base = root() + "full/";
  // Numbers 0 to 1000 inclusive, 1001 folders, all without a marker and so none of them reusable
  // by the normal search.
  for (int i = 0; i <= 1000; ++i) QDir().mkpath(MachineFolderName(base, i));
  EXPECT_EQ(SelectMachineFolder(base, QString(32, 'E')), base + "289_0/");
  // The shared fallback folder stays unmarked, so this machine doesn't claim it for itself.
  EXPECT_FALSE(QFile::exists(base + "289_0/Ufd.dat"));
}

TEST_F(ProgramPathsTest, InitSetsPathsAndChangesToTheProgramFolder) {
  const QString program = root() + "prog/sonvera";
  // Only the folder is made, not the program file: the start has to change into the folder but
  // doesn't need the file.
  QDir().mkpath(root() + "prog");
  ASSERT_TRUE(InitProgramPathsFor(program, root() + "user"));
  EXPECT_EQ(ProgramDir, root() + "prog/");
  // Qt gives the current path without a trailing separator, while ProgramDir ends with one.
  EXPECT_EQ(QDir::currentPath() + '/', ProgramDir);
  EXPECT_TRUE(UserDir.startsWith(root() + "user/289_"));
  EXPECT_EQ(SetsUniIniFile, UserDir + "sets_uni.ini");
  EXPECT_EQ(FileOptsDataFile, UserDir + "fileOpts/fileOpts.ini");
  EXPECT_TRUE(QDir(UserTmpDir).exists());
  EXPECT_TRUE(messages.shown().isEmpty());
}

// Without the switch, the settings live in the learner's config folder: a run
// makes nothing in the program folder. Settings an earlier start kept beside
// the program stay in use while they are the learner's own, never through a
// link or in another user's folder.
TEST_F(ProgramPathsTest, WithoutTheSwitchTheSettingsAreTheLearnersOwn) {
  const QString program = root() + "prog/sonvera";
  const QString beside = root() + "prog/user settings";
  const QString config = LearnerConfigDir();
  ASSERT_TRUE(config.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + '/'));
  const struct {
    const char *name;
    std::function<void()> arrange;
    bool besideUsed;
  } rows[] = {
      {"none beside the program", [] {}, false},
      {"the learner's own beside it", [&] { QDir().mkpath(beside); }, true},
      {"a link beside it", [&] { QFile::link(root() + "elsewhere", beside); }, false},
      {"another user's beside it",
       [&] {
         // Giving a folder away needs root. Without that right the folder is removed again, and
         // the row then repeats the first one, with the same expected result.
         QDir().mkpath(beside);
         if (::chown(beside.toLocal8Bit().constData(), 65534, 65534) != 0)
           QDir(beside).removeRecursively();
       },
       false},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    // Clears what the row before left, so that each arrangement starts from an empty program
    // folder. The link's target is made as well, so the link is refused for being a link and not
    // for leading nowhere.
    QDir(root() + "prog").removeRecursively();
    QDir().mkpath(root() + "elsewhere");
    QDir().mkpath(root() + "prog");
    row.arrange();
    // Taken after the arrangement and before the start, so a difference can only come from the
    // start itself. QDir::System also lists links that lead nowhere.
    const QStringList before =
        QDir(root() + "prog").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    // The empty second argument stands for a start without the settings switch.
    ASSERT_TRUE(InitProgramPathsFor(program, {}));
    EXPECT_TRUE(UserDir.startsWith((row.besideUsed ? beside + '/' : config) + "289_"))
        << UserDir.toStdString();
    if (!row.besideUsed) {
      EXPECT_EQ(
          QDir(root() + "prog").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
          before);
    }
  }
}

// Other users of the machine can't list or read the learner's settings (the recent files among
// them): the settings folders the program makes are the learner's alone, and so becomes one an
// earlier start left open to all. A base folder the learner chose keeps its permissions.
TEST_F(ProgramPathsTest, SettingsFoldersAreTheLearnersAlone) {
  constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteOther | QFileDevice::ExeOther;
  // Everything for the owner, reading and entering for the rest, which is 0755 in octal; masked
  // with kOthers it leaves 055.
  constexpr QFileDevice::Permissions kOpen = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::ExeOther;
  const auto othersMay = [&](const QString &folder) {
    return QFile::permissions(folder) & kOthers;
  };
  const QString program = root() + "prog/sonvera";
  QDir().mkpath(root() + "prog");

  // The base folder doesn't exist yet, so the program makes it and it has to be closed to others
  // too.
  ASSERT_TRUE(InitProgramPathsFor(program, root() + "made"));
  for (const QString &folder : {root() + "made", UserDir, UserTmpDir}) {
    SCOPED_TRACE(folder.toStdString());
    EXPECT_EQ(othersMay(folder), 0);
  }

  // Here the base exists before the start, which is what marks it as the learner's choice.
  QDir().mkpath(root() + "chosen");
  ASSERT_TRUE(QFile::setPermissions(root() + "chosen", kOpen));
  ASSERT_TRUE(InitProgramPathsFor(program, root() + "chosen"));
  for (const QString &folder : {UserDir, UserTmpDir})
    ASSERT_TRUE(QFile::setPermissions(folder, kOpen));
  // The first start made the two inner folders and the lines above opened them up; this second
  // start has to close folders it finds already there.
  ASSERT_TRUE(InitProgramPathsFor(program, root() + "chosen"));
  EXPECT_EQ(othersMay(root() + "chosen"), kOpen & kOthers);
  for (const QString &folder : {UserDir, UserTmpDir}) {
    SCOPED_TRACE(folder.toStdString());
    EXPECT_EQ(othersMay(folder), 0);
  }
}

TEST_F(ProgramPathsTest, UnwritableSettingsFolderStopsWithTheMessage) {
  // A plain file where a folder is needed: nothing can be made below it, even by root, whom
  // permission bits wouldn't stop.
  pathWriteBytes(root() + "blocker", "x");
  EXPECT_FALSE(InitProgramPathsFor(root() + "prog/sonvera", root() + "blocker/user"));
  ASSERT_EQ(messages.shown().size(), 1);
  EXPECT_TRUE(messages.shown()[0].text.startsWith("can not write to the path:\n \n"));
}

TEST_F(ProgramPathsTest, TransferFileHoldsTheMediaPath) {
  ASSERT_TRUE(InitProgramPathsFor(root() + "prog/sonvera", root() + "user"));
  SetProcessCommandLine(ParseCommandLine({QString::fromUtf8("/媒體/a.mp3")}, "/"));
  QString path;
  ASSERT_TRUE(TransferCmdFile(true, path));
  // The path is written as one UTF-16 line with its line end, which the reading call below strips
  // again.
  EXPECT_EQ(
      pathFileBytes(UserDir + "tmp/mSh.tmp"),
      TextEncoding::encode(QString::fromUtf8("/媒體/a.mp3\r\n"), TextEncoding::Kind::Utf16Le));
  // Emptied so that the value checked next can only come from the file.
  path.clear();
  ASSERT_TRUE(TransferCmdFile(false, path));
  EXPECT_EQ(path, QString::fromUtf8("/媒體/a.mp3"));
  // The command line is shared by the process; without this, later tests would see the media path.
  SetProcessCommandLine({});
}

TEST_F(ProgramPathsTest, FfdshowCopiesFollowTheirRules) {
  const QString prog = root() + "prog/";
  const QString shipped = prog + "system/buildin filters/data/ffgreen.dat";
  pathWriteBytes(shipped, TextEncoding::encode("[x]\r\npth=old\r\npth=second\r\n",
                                               TextEncoding::Kind::Utf16Le));
  ASSERT_TRUE(InitProgramPathsFor(prog + "sonvera", root() + "user"));
  // The working copy lies in the base folder and the saved one in the machine's own folder below
  // it.
  const QString working = root() + "user/ffgreen.dat";  // in the settings base
  const QString saved = UserDir + "ffgreen.dat";

  // Missing copies come from the shipped one; only the first "pth=" line moves.
  EXPECT_EQ(wideText(working),
            "[x]\r\npth=" + prog + "system/buildin filters/ffdshow/\r\npth=second\r\n");
  // The saved copy is the shipped file byte for byte; the path is put into the working copy only.
  EXPECT_EQ(pathFileBytes(saved), pathFileBytes(shipped));

  // The language line also makes the working copy differ from the saved one. Without that, the two
  // calls below would look alike whether or not they copied.
  SetFfdshowLanguage(1);
  EXPECT_TRUE(wideText(working).contains("[HKEY_CURRENT_USER\\Software\\GNU\\ffdshow]\r\nlang=SC"));

  SyncFfdshowSettings(false);  // both exist: nothing happens
  EXPECT_EQ(pathFileBytes(saved), pathFileBytes(shipped));
  SyncFfdshowSettings(true);  // closing: the working copy is saved
  EXPECT_EQ(pathFileBytes(saved), pathFileBytes(working));
}

TEST_F(ProgramPathsTest, ProxyLineIsReplacedOnlyWhenItDiffers) {
  const QString folder = root() + "proxy/";
  const QString file = folder + "SNV_Proxy.ini";
  struct Row {
    const char *name;
    QString before;
    QString after;
  } rows[] = {
      {"appended", "[main]\r\n", "[main]\r\nreal_Snv_Fname=/p/sonvera\r\n"},
      {"replaced", "  REAL_SNV_FNAME=/old\r\nx=1\r\n", "real_Snv_Fname=/p/sonvera\r\nx=1\r\n"},
      {"same without case kept", "real_snv_fname=/P/SONVERA\r\n", "real_snv_fname=/P/SONVERA\r\n"},
  };
  // A missing key is added at the end. A key found despite leading spaces and other case has its
  // whole line rewritten. A value that differs only in case leaves the line as it was, key
  // spelling included, and the call still succeeds.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    pathWriteBytes(file, TextEncoding::encode(row.before, TextEncoding::Kind::Utf16Le));
    ASSERT_TRUE(WriteProxyRealExeName(folder, "/p/sonvera"));
    EXPECT_EQ(wideText(file), row.after);
  }
}

}  // namespace
