/*
 * Runs the file-type registrar as a child process and checks what it leaves on disk: the registry
 * store, the desktop entry and the lists it was given. The fixture points the child's data and
 * config folders into a temporary folder, so the learner's own settings stay out of it, and run()
 * hands back the exit code and keeps the error text. The last test calls the argument parser
 * directly, without a process.
 */
#include "registrar/Tarnlink.h"

#include "platform/win/TRegistry.h"
#include "support/ChildWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kTarnlink = SONVERA_PROGRAM_DIR "/system/FileAssoci/tarnlink";

// The file is closed when f goes out of scope, so its bytes are written out before a child is
// started to read them.
void writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The registrar started as the main program starts it, with private XDG folders.
class TarnlinkProcess : public ::testing::Test {
 protected:
  TarnlinkProcess() {
    QDir(dir.path()).mkpath("tmp");
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  }
  // Each call replaces errors, so the text has to be checked before the next run.
  int run(const QStringList &arguments) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(kTarnlink, arguments);
    EXPECT_TRUE(WaitForChild(process));
    errors = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
  }
  QString store() const { return dir.filePath("config/sonvera/registry/HKEY_CLASSES_ROOT.reg"); }

  QTemporaryDir dir;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  QString errors;
  // The space in the path makes the quotes around the program in the stored command matter.
  const QString program = "/opt/Son vera/sonvera";
};

TEST_F(TarnlinkProcess, AppliesTheListsOfTheFolderForTheMainProgram) {
  writeFile(dir.filePath("tmp/FileAssoci_Reg.tmp"), ".mp3\r\n.mkv\r\n");
  writeFile(dir.filePath("tmp/FileAssoci_UnReg.tmp"), ".avi\r\n");
  ASSERT_EQ(run({program, dir.filePath("tmp")}), 0) << errors.toStdString();
  TRegistry reg(store());
  ASSERT_TRUE(reg.OpenKey("sonvera\\Shell\\Play\\Command", false));
  EXPECT_EQ(reg.ReadString(""), "\"" + program + "\" \"%1\"");
  ASSERT_TRUE(reg.OpenKey(".mkv", false));
  EXPECT_EQ(reg.ReadString(""), "Pelorin.mkv");
  EXPECT_FALSE(reg.KeyExists(".avi"));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("data/applications/sonvera.desktop")));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("tmp/FileAssoci_Reg.tmp")));  // lists stay

  // An empty register list removes the program's type and releases the rest.
  writeFile(dir.filePath("tmp/FileAssoci_Reg.tmp"), "");
  writeFile(dir.filePath("tmp/FileAssoci_UnReg.tmp"), ".mp3\r\n.mkv\r\n");
  // The folder is passed with a trailing slash this time; both spellings have to reach the same
  // lists.
  ASSERT_EQ(run({program, dir.filePath("tmp") + "/"}), 0) << errors.toStdString();
  // Opens the store afresh to see it as the second run left it.
  const TRegistry after(store());
  EXPECT_TRUE(after.GetKeyNames().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("data/applications/sonvera.desktop")));
}

TEST_F(TarnlinkProcess, MissingListsAndMissingPaths) {
  writeFile(dir.filePath("tmp/FileAssoci_Reg.tmp"), ".mp3\r\n");
  // Only one of the two lists exists. That is enough to refuse the whole run, before any store is
  // written.
  EXPECT_NE(run({program, dir.filePath("tmp")}), 0);
  EXPECT_TRUE(errors.contains("can not find reg data files!")) << errors.toStdString();
  EXPECT_FALSE(QFileInfo::exists(store()));

  // No arguments, no folder, and an empty program name with a valid folder.
  for (const QStringList &arguments : {QStringList{}, {program}, {"", dir.filePath("tmp")}}) {
    SCOPED_TRACE(arguments.join('|').toStdString());
    EXPECT_NE(run(arguments), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();  // ends without a message
  }
  EXPECT_FALSE(QFileInfo::exists(store()));
}

TEST(TarnlinkCmdLine, SplitArguments) {
  // Spaces around the program are trimmed, and the folder gets a closing slash if it has none.
  const TTarnlinkArguments named = TarnlinkCmdLine({" /opt/s/sonvera ", "/home/l/tmp"});
  EXPECT_EQ(named.Folder, "/home/l/tmp/");
  EXPECT_EQ(named.MainProgram, "/opt/s/sonvera");
  EXPECT_EQ(TarnlinkCmdLine({"/opt/s/sonvera", "/home/l/tmp/"}).Folder, "/home/l/tmp/");
  EXPECT_EQ(TarnlinkCmdLine({"/opt/s/sonvera"}).Folder, "");
  // An empty program name empties the folder as well, although one was given.
  const TTarnlinkArguments unnamed = TarnlinkCmdLine({"", "/home/l/tmp/"});
  EXPECT_EQ(unnamed.Folder, "");
  EXPECT_EQ(unnamed.MainProgram, "");
}

}  // namespace
