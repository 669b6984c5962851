#include "foundation/TUnicIniFile.h"

#include "support/ChildWait.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedMessageBox.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray iniFileBytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void iniWriteBytes(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray utf16(const QString &text) {
  return QByteArray("\xFF\xFE", 2) +
         QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

class IniTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  ScriptedMessageBox messages;
  QString path(const QString &name) const { return dir.filePath(name); }
};

TEST_F(IniTest, MissingFileInMissingFolderIsCreatedAsJustTheMark) {
  const QString file = path("a/b/sets_uni.ini");
  { TUnicIniFile ini(file); }
  EXPECT_EQ(iniFileBytes(file), QByteArray("\xFF\xFE", 2));
  EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(IniTest, WritesAreUtf16LeWithKeysAtTheEndOfTheirSection) {
  const QString file = path("x.ini");
  {
    TUnicIniFile ini(file);
    ini.WriteString("One", "a", "1");
    ini.WriteString("Two", "b", QString::fromUtf8("主字幕"));
    ini.WriteString("one", "c", "3");
    ini.WriteString("ONE", "A", "9");
  }
  EXPECT_EQ(iniFileBytes(file),
            utf16(QString::fromUtf8("[One]\r\nA=9\r\nc=3\r\n[Two]\r\nb=主字幕\r\n")));
}

TEST_F(IniTest, NamesCompareWithoutCaseAndTheFirstKeyWins) {
  const QString file = path("x.ini");
  iniWriteBytes(file, utf16("[Sect]\r\nKey=first\r\nkey=second\r\n[sect]\r\nother=x\r\n"));
  TUnicIniFile ini(file);
  EXPECT_EQ(ini.ReadString("SECT", "KEY", "d"), "first");
  EXPECT_EQ(ini.ReadString("sect", "other", "d"), "d");  // only the first section counts
  EXPECT_EQ(ini.ReadString("none", "key", "d"), "d");
}

TEST_F(IniTest, IntegersAndBooleansFollowTheTextRules) {
  struct Row {
    const char *text;
    int expected;
  } rows[] = {{"0x10", 16},  {"0X10", 16}, {"-5", -5},         {"$1F", 31},       {"0x", 77},
              {"12abc", 77}, {"", 77},     {"2147483648", 77}, {"$FFFFFFFF", -1}, {" 42 ", 42}};
  const QString file = path("x.ini");
  TUnicIniFile ini(file);
  for (const Row &row : rows) {
    SCOPED_TRACE(row.text);
    ini.WriteString("S", "k", row.text);
    EXPECT_EQ(ini.ReadInteger("S", "k", 77), row.expected);
  }
  ini.WriteString("S", "b", "2");
  EXPECT_TRUE(ini.ReadBool("S", "b", false));
  ini.WriteString("S", "b", "true");
  EXPECT_FALSE(ini.ReadBool("S", "b", false));
  EXPECT_TRUE(ini.ReadBool("S", "missing", true));
  ini.WriteBool("S", "b", false);
  EXPECT_FALSE(ini.ReadBool("S", "b", true));
}

TEST_F(IniTest, SectionsAndLimits) {
  const QString file = path("x.ini");
  iniWriteBytes(file, utf16("[Empty]\r\n[Full]\r\nk1=v1\r\nk2 = v2\r\n"));
  TUnicIniFile ini(file);
  QStringList lines;
  ini.ReadSection("full", lines);
  EXPECT_EQ(lines, QStringList({"k1=v1", "k2 = v2"}));
  ini.ReadSectionValues("full", lines);
  EXPECT_EQ(lines, QStringList({"k1=v1", "k2=v2"}));
  EXPECT_FALSE(ini.SectionExists("Empty"));
  EXPECT_TRUE(ini.SectionExists("FULL"));
  ini.ReadSections(lines);
  EXPECT_EQ(lines, QStringList({"Empty", "Full"}));

  ini.WriteString("Long", "v", QString(3000, 'x'));
  EXPECT_EQ(ini.ReadString("Long", "v", {}), QString(2047, 'x'));

  ini.EraseSection("FULL");
  ini.DeleteKey("Long", "v");
  ini.UpdateFile();
  EXPECT_EQ(iniFileBytes(file), utf16("[Empty]\r\n[Long]\r\n"));
}

TEST_F(IniTest, NonUnicodeFilesWarnOnceAndStillRead) {
  struct Row {
    const char *name;
    QByteArray bytes;
  } rows[] = {{"8-bit", "[S]\r\nk=v\r\n"},
              {"utf-8 mark", "\xEF\xBB\xBF[S]\r\nk=v\r\n"},
              {"utf-16be", QByteArray("\xFE\xFF\0[\0S\0]\0\r\0\n\0k\0=\0v", 18)}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    ScriptedMessageBox local;
    const QString file = path(QString(row.name) + ".ini");
    iniWriteBytes(file, row.bytes);
    TUnicIniFile ini(file);
    TUnicIniFile again(file);
    ASSERT_EQ(local.shown().size(), 1);
    EXPECT_TRUE(local.shown()[0].text.startsWith("this ini file may not be an unicode file. \r\n" +
                                                 file + ":\r\n"));
    EXPECT_EQ(ini.ReadString("s", "K", "d"), "v");
  }
}

// A Unicode file with its mark is read as written, whatever characters its
// values hold: no message, nothing set aside.
TEST_F(IniTest, UnicodeFileWithUnusualCharactersIsNoDamage) {
  const QString file = path("sets_uni.ini");
  const QString value = QString::fromUtf8("a\tb ") + QChar(0xFFFD) + QChar(0x0001);
  iniWriteBytes(file, utf16("[S]\r\nk=" + value + "\r\n"));
  TUnicIniFile ini(file);
  EXPECT_EQ(ini.ReadString("S", "k", "d"), value);
  EXPECT_TRUE(messages.shown().isEmpty());
}

// Settings files that can't be used as they stand, 8-bit and Unicode alike:
// each is named once a run with the reason, however often it is opened, and is
// never replaced by less than it held (an unreadable one is not written; a
// damaged one is kept beside it before it is written afresh).
TEST_F(IniTest, SettingsThatCantBeUsedAreNamedOnceAndNeverReplacedByLess) {
  QByteArray damage;
  for (int i = 0; i < 512; ++i) damage += char((i * 7919 + 13) % 251);
  struct Row {
    const char *name;
    const char *file;
    bool folder;  // a folder stands in the file's place
    QByteArray bytes;
    const char *reason;
  } rows[] = {
      {"sets.ini: a folder", "sets.ini", true, {}, "file to open is a directory"},
      {"sets.ini: damaged", "sets.ini", false, damage, "its text is damaged"},
      {"sets_uni.ini: damaged", "sets_uni.ini", false, damage, "its text is damaged"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QTemporaryDir folder;
    ScriptedMessageBox local;
    const QString file = folder.filePath(row.file);
    if (row.folder)
      ASSERT_TRUE(QDir().mkpath(file));
    else
      iniWriteBytes(file, row.bytes);
    const bool unicode = QString(row.file) == "sets_uni.ini";
    for (int i = 0; i < 3; ++i) {
      std::unique_ptr<TProfileIniFile> ini;
      if (unicode)
        ini = std::make_unique<TUnicIniFile>(file);
      else
        ini = std::make_unique<TIniFile>(file);
      EXPECT_EQ(ini->ReadString("S", "k", "d"), "d");
      try {
        ini->WriteString("Layout", "w", "1");
      } catch (const EIniFileException &) {
        EXPECT_TRUE(row.folder) << "a damaged file could not be written afresh";
      }
    }
    SaveAllIniFiles();
    ASSERT_EQ(local.shown().size(), 1);
    EXPECT_TRUE(local.shown()[0].text.startsWith("Can't read " + file + ": " + row.reason))
        << local.shown()[0].text.toStdString();
    if (row.folder) {
      EXPECT_TRUE(QFileInfo(file).isDir()) << "the folder was replaced";
      continue;
    }
    const QStringList aside =
        QDir(folder.path()).entryList({QString(row.file) + ".*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << "the damaged file was not kept";
    EXPECT_EQ(iniFileBytes(folder.filePath(aside[0])), row.bytes);
  }
}

// A Unicode settings file that isn't Unicode text: the first write keeps the
// file as it was beside it and writes it afresh as UTF-16LE, so names beyond
// the code page survive; what could be read as text is kept, damage is not.
TEST_F(IniTest, NonUnicodeSettingsFileIsSetAsideAndWrittenAfresh) {
  QByteArray garbage;
  for (int i = 0; i < 2048; ++i) garbage += char((i * 7919 + 13) % 251);
  struct Row {
    const char *name;
    QByteArray bytes;
    const char *kept;  // the old value read back after the rewrite, or null
  } rows[] = {{"random bytes", garbage, nullptr}, {"8-bit", "[S]\r\nk=v\r\n", "v"}};
  const QString recent = QString::fromUtf8("/media/课文 ü.mp3");
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QTemporaryDir folder;
    const QString file = folder.filePath("sets_uni.ini");
    const QString other = folder.filePath("sets_uni_FmOpts.ini");
    iniWriteBytes(file, row.bytes);
    iniWriteBytes(other, utf16("[O]\r\nx=1\r\n"));
    {
      ScriptedMessageBox local;
      TUnicIniFile ini(file);
      ini.WriteString("Recent", "f1", recent);
    }
    const QByteArray now = iniFileBytes(file);
    ASSERT_TRUE(now.startsWith("\xFF\xFE"));
    TUnicIniFile ini(file);
    EXPECT_EQ(ini.ReadString("Recent", "f1", {}), recent);
    EXPECT_EQ(ini.ReadString("S", "k", "gone"), row.kept ? row.kept : "gone");
    if (!row.kept) {
      EXPECT_LT(now.size(), 100) << "the damage was written again";
    }
    const QStringList aside = QDir(folder.path()).entryList({"sets_uni.ini.*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(iniFileBytes(folder.filePath(aside[0])), row.bytes);
    EXPECT_EQ(iniFileBytes(other), utf16("[O]\r\nx=1\r\n"));
  }
}

// A settings file that exists but can't be read is named with the system's
// reason, once, and never taken for an empty one or written over. (A socket
// file: root, who runs the tests here, reads a file of mode 000.)
TEST_F(IniTest, UnreadableFileIsNamedWithTheReasonOnce) {
  const QString file = path("sets_uni.ini");
  QLocalServer socket;
  ASSERT_TRUE(socket.listen(file));
  for (int i = 0; i < 2; ++i) {
    TUnicIniFile ini(file);
    EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
    EXPECT_THROW(ini.WriteString("S", "k", "v"), EIniFileException);
  }
  ASSERT_EQ(messages.shown().size(), 1);
  EXPECT_EQ(messages.shown()[0].text, "Can't read " + file + ": No such device or address");
  EXPECT_TRUE(QFileInfo(file).exists() && !QFileInfo(file).isFile()) << "the file was replaced";
}

// Settings that can't be saved (the disk full) are told once, naming the file
// and the system's reason, however often the save is tried; the file keeps
// what it held.
TEST_F(IniTest, FailedSaveIsToldOnceWithTheReason) {
  const QString file = path("sets_uni.ini");
  iniWriteBytes(file, utf16("[S]\r\nk=old\r\n"));
  {
    FileSizeLimit diskFull(16);
    for (int i = 0; i < 2; ++i) {
      TUnicIniFile ini(file);
      ini.WriteString("S", "k", QString(200, QChar('x')) + QString::number(i));
      EXPECT_FALSE(SaveIniFile(file));
    }
    EXPECT_FALSE(SaveAllIniFiles());
  }
  ASSERT_EQ(messages.shown().size(), 1);
  EXPECT_EQ(messages.shown()[0].text, "Can't save " + file + ": File too large");
  EXPECT_EQ(iniFileBytes(file), utf16("[S]\r\nk=old\r\n"));
}

TEST_F(IniTest, WriteIntoUnwritablePlaceRaises) {
  const QString blocker = path("file");
  iniWriteBytes(blocker, "x");
  TIniFile ini(blocker + "/sub/sets.ini");  // a folder that can't exist
  try {
    ini.WriteString("S", "k", "v");
    FAIL() << "no exception";
  } catch (const EIniFileException &e) {
    // With the system's reason, which the learner is shown.
    EXPECT_EQ(e.message().toStdString(),
              ("Unable to write to " + blocker + "/sub/sets.ini: Not a directory").toStdString());
  }
  EXPECT_THROW(TUnicIniFile(blocker + "/sub/x.ini"), EIniFileException);
}

TEST_F(IniTest, ObjectsOnOneFileSeeEachOthersWritesAndDiskChanges) {
  const QString file = path("x.ini");
  TUnicIniFile a(file);
  TUnicIniFile b(file);
  a.WriteString("S", "k", "1");
  EXPECT_EQ(b.ReadString("S", "k", {}), "1");
  a.UpdateFile();
  iniWriteBytes(file, utf16("[S]\r\nk=from disk, longer\r\n"));
  EXPECT_EQ(b.ReadString("S", "k", {}), "from disk, longer");
}

TEST_F(IniTest, EightBitIniUsesTheAnsiCodePage) {
  const QString file = path("sets.ini");
  {
    TIniFile ini(file);
    ini.WriteInteger("Form", "form_Left", 12);
  }
  EXPECT_EQ(iniFileBytes(file), QByteArray("[Form]\r\nform_Left=12\r\n"));
}

TEST_F(IniTest, BinaryValuesRoundTripAsHex) {
  TUnicIniFile ini(path("x.ini"));
  QBuffer in;
  in.setData(QByteArray("\x01\xAB\xFF", 3));
  in.open(QIODevice::ReadOnly);
  ini.WriteBinaryStream("S", "bin", in);
  EXPECT_EQ(ini.ReadString("S", "bin", {}), "01ABFF");
  QBuffer out;
  out.open(QIODevice::ReadWrite);
  EXPECT_EQ(ini.ReadBinaryStream("S", "bin", out), 3);
  EXPECT_EQ(out.pos(), 0);
  EXPECT_EQ(out.data(), QByteArray("\x01\xAB\xFF", 3));
}

// The learner (this user) whose settings are written by the child below.
constexpr uid_t kLearnerUid = 65534;  // nobody
const char kInPlaceVariable[] = "SONVERA_INPLACE_SETTINGS";

bool setOwner(const QString &path, uid_t uid) {
  return ::lchown(QFile::encodeName(path).constData(), uid, uid) == 0;
}

// Run by the test below as the learner: saves one setting into the file it names and says
// whether that worked and what the learner was told.
TEST(IniInPlace, ChildSavesASettingAsTheLearner) {
  const QString file = qEnvironmentVariable(kInPlaceVariable);
  if (file.isEmpty()) GTEST_SKIP() << "only run as the child of the test below";
  ScriptedMessageBox messages;
  bool saved = false;
  try {
    TUnicIniFile ini(file);
    ini.WriteString("S", "k", "new");
    saved = SaveIniFile(file);
  } catch (const EIniFileException &e) {
    std::printf("raised: %s\n", e.what());
  }
  std::printf("saved: %d\n", int(saved));
  for (const QString &text : messages.texts()) std::printf("told: %s\n", qPrintable(text));
}

// Where the settings folder takes no new file (a folder the learner doesn't own), the learner's
// own settings file is written where it stands; a link there (another user's, leading to the
// learner's private file) or another user's file, though the learner may write it, is never
// written: the learner is told so, and both keep what they held.
TEST(IniInPlace, OnlyTheLearnersOwnFileIsWrittenWhereItStands) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as the learner, another account, needs root";
  QTemporaryDir shared;  // root's: the learner creates nothing in it
  QTemporaryDir home;    // the learner's private folder
  ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0755), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
  const QByteArray old = utf16("[S]\r\nk=old\r\n");
  const QByteArray secret = utf16("[S]\r\nk=old\r\npin=4711\r\n");
  const QString privateFile = home.filePath("private.ini");
  iniWriteBytes(privateFile, secret);
  ASSERT_TRUE(setOwner(privateFile, kLearnerUid));
  ASSERT_EQ(::chmod(QFile::encodeName(privateFile).constData(), 0600), 0);

  const struct Row {
    const char *name;
    QString file;
    bool written;
  } rows[] = {
      {"the learner's own file", shared.filePath("own.ini"), true},
      {"another user's link", shared.filePath("link.ini"), false},
      {"another user's file open to all", shared.filePath("theirs.ini"), false},
  };
  iniWriteBytes(rows[0].file, old);
  ASSERT_TRUE(setOwner(rows[0].file, kLearnerUid));
  ASSERT_TRUE(QFile::link(privateFile, rows[1].file));
  iniWriteBytes(rows[2].file, old);
  ASSERT_EQ(::chmod(QFile::encodeName(rows[2].file).constData(), 0666), 0);

  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kInPlaceVariable, row.file);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setChildProcessModifier([] {
      if (::setgid(kLearnerUid) != 0 || ::setuid(kLearnerUid) != 0) ::_exit(126);
    });
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=IniInPlace.ChildSavesASettingAsTheLearner"});
    ASSERT_TRUE(WaitForChild(child));
    const QString said = QString::fromLocal8Bit(child.readAll());
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() == 126 ||
        child.exitCode() == 127 || !said.contains("saved: "))
      GTEST_SKIP() << "this test program can't run as another account: " << said.toStdString();
    if (row.written) {
      EXPECT_TRUE(said.contains("saved: 1")) << said.toStdString();
      EXPECT_FALSE(said.contains("told: ")) << said.toStdString();
      EXPECT_EQ(iniFileBytes(row.file), utf16("[S]\r\nk=new\r\n"));
      continue;
    }
    EXPECT_TRUE(said.contains("saved: 0")) << said.toStdString();
    EXPECT_TRUE(said.contains("told: Can't save " + row.file +
                              ": its folder takes no new file, and " + row.file +
                              " is a link or another user's file, so nothing was written"))
        << said.toStdString();
    EXPECT_EQ(iniFileBytes(row.file), row.file == rows[1].file ? secret : old);
    EXPECT_TRUE(QFileInfo(rows[1].file).isSymLink());
  }
  EXPECT_EQ(iniFileBytes(privateFile), secret);
  EXPECT_EQ(QDir(shared.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"link.ini", "own.ini", "theirs.ini"}));
}

}  // namespace
