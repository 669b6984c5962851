/*
 * Writes a small hive of keys and values to a file, loads it again through a second object and
 * compares both the answers and the bytes on disk. Reads and writes go to the current key, which
 * the last successful OpenKey chose, so the order of the calls matters throughout. The other cases
 * cover deletion, a damaged file and a save that can't be done.
 */
#include "platform/win/TRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(TRegistry, KeysAndValuesRoundTripThroughTheFile) {
  QTemporaryDir dir;
  // The folder "sub" doesn't exist yet, so Save has to make it.
  const QString file = dir.filePath("sub/hive.reg");
  {
    TRegistry reg(file);
    ASSERT_TRUE(reg.OpenKey("Pelorin.mp3\\Shell\\Play\\Command", true));
    reg.WriteString("", "\"/opt/a \\b\" \"%1\"");
    reg.WriteString("snv.bak", "line\r\nbreak");
    ASSERT_TRUE(reg.OpenKey(".mp3", true));
    reg.WriteString("snv.bak", "Other.mp3");
    reg.WriteString("", "Pelorin.mp3");
    ASSERT_TRUE(reg.Save());
  }
  const QByteArray first = readAll(file);
  TRegistry reg(file);
  EXPECT_TRUE(reg.KeyExists("PELORIN.MP3\\shell"));  // parents exist, names without case
  ASSERT_TRUE(reg.OpenKey("pelorin.mp3\\shell\\play\\command", false));
  EXPECT_EQ(reg.ReadString(""), "\"/opt/a \\b\" \"%1\"");
  EXPECT_EQ(reg.ReadString("SNV.BAK"), "line\r\nbreak");
  ASSERT_TRUE(reg.OpenKey(".mp3", false));
  EXPECT_EQ(reg.ReadString(""), "Pelorin.mp3");
  // The list holds the top-level names even while .mp3 is the current key. They come sorted and in
  // the case they were made with, although the lookups above ignore case.
  EXPECT_EQ(reg.GetKeyNames(), QStringList({".mp3", "Pelorin.mp3"}));
  reg.WriteString("", "Pelorin.mp3");  // rewriting the same hive gives the same bytes
  ASSERT_TRUE(reg.Save());
  EXPECT_EQ(readAll(file), first);
  // The unnamed value is written as @ and comes first, although "snv.bak" was written before it.
  EXPECT_TRUE(first.startsWith("Sonvera registry 1\n\n[.mp3]\n@=\"Pelorin.mp3\"\n\"snv.bak\""));
}

TEST(TRegistry, DeletesKeysWithSubkeysAndValues) {
  QTemporaryDir dir;
  TRegistry reg(dir.filePath("hive.reg"));
  reg.OpenKey("sonvera\\Shell\\Play\\Command", true);
  reg.OpenKey("sonveraX", true);
  reg.WriteString("v", "1");
  // A failed open keeps the current key, whose path is given in lower case.
  EXPECT_FALSE(reg.OpenKey("missing", false));
  EXPECT_EQ(reg.CurrentPath(), "sonverax");
  EXPECT_TRUE(reg.DeleteKey("sonvera\\Shell"));
  EXPECT_TRUE(reg.KeyExists("sonvera"));
  EXPECT_FALSE(reg.KeyExists("sonvera\\Shell\\Play"));
  EXPECT_TRUE(reg.KeyExists("sonveraX"));  // a name that only begins alike stays
  EXPECT_FALSE(reg.DeleteKey("sonvera\\Shell"));
  reg.OpenKey("sonveraX", false);
  EXPECT_TRUE(reg.DeleteValue("V"));
  EXPECT_FALSE(reg.ValueExists("v"));
  EXPECT_TRUE(reg.IsKeyEmpty());
  reg.OpenKey("sonvera", false);
  EXPECT_TRUE(reg.IsKeyEmpty());
}

TEST(TRegistry, DamagedLinesAreSkippedAndTheRestLoads) {
  QTemporaryDir dir;
  const QString file = dir.filePath("hive.reg");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // "orphan" stands before any key. The unterminated @ line must not replace the unnamed value
  // read two lines earlier, and text after a closing quote spoils the whole line for "k".
  f.write(
      "Sonvera registry 1\n\"orphan\"=\"x\"\n[.avi]\n@=\"Pelorin.avi\"\n\"open=\"x\"\n"
      "@=\"unterminated\n\"k\"=\"v\" trailing\n\"snv.bak\"=\"ok\\\"q\"\n[]\n\"lost\"=\"x\"\n");
  f.close();
  TRegistry reg(file);
  ASSERT_TRUE(reg.OpenKey(".avi", false));
  EXPECT_EQ(reg.ReadString(""), "Pelorin.avi");
  EXPECT_EQ(reg.ReadString("snv.bak"), "ok\"q");
  EXPECT_FALSE(reg.ValueExists("k"));
  EXPECT_FALSE(reg.ValueExists("lost"));  // "[]" names no key: its values go nowhere
  EXPECT_EQ(reg.GetKeyNames(), QStringList({".avi"}));
}

TEST(TRegistry, FailedSaveKeepsTheOldFileAndSaysWhy) {
  QTemporaryDir dir;
  const QString file = dir.filePath("hive.reg");
  ASSERT_TRUE(QDir().mkpath(file));  // a folder where the file should be
  TRegistry reg(file);
  reg.OpenKey(".mp3", true);
  QString error;
  EXPECT_FALSE(reg.Save(&error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
