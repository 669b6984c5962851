#include "foundation/FileUtils.h"
#include "foundation/TUniIni_db_Idx.h"
#include "foundation/TUniIni_db_Idx_dir.h"
#include "foundation/TUnicIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kStrangerUid = 65534;  // nobody: another user of a shared settings folder

QByteArray unicodeText(const QString &text) {
  return QByteArray("\xFF\xFE", 2) +
         QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

QByteArray bytesOfFile(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// In a settings folder others may write to, another user links a settings file's name to a
// private file of the learner's. The learner's settings never read what that file holds, and
// the learner's next save writes a file of the learner's own at the name, without it; the
// private file keeps what it held.
TEST(SettingsLinks, AnotherUsersLinkIsNeverReadAsTheLearnersSettings) {
  if (::geteuid() != 0) GTEST_SKIP() << "a link another user owns needs root to make";
  QTemporaryDir shared;  // open to every user
  QTemporaryDir home;    // the learner's own
  ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
  const QString folderTable = shared.filePath("fileOpts.dir");
  const QString index = shared.filePath("fileOpts.avi.idx");
  QByteArray stamps(8, '\0');
  qToLittleEndian<qint32>(4711, stamps.data());
  qToLittleEndian<qint32>(4711, stamps.data() + 4);

  const struct Row {
    const char *name;
    QString file;
    QByteArray secret;  // the private file's bytes, in the form of the settings file
    // What the learner's settings read at the name: never the secret's "4711".
    std::function<QString()> read;
    // The learner's next save there.
    std::function<bool()> save;
  } rows[] = {
      {"settings file", shared.filePath("sets_uni.ini"), unicodeText("[S]\r\npin=4711\r\n"),
       [&] { return TUnicIniFile(shared.filePath("sets_uni.ini")).ReadString("S", "pin", {}); },
       [&] {
         TUnicIniFile(shared.filePath("sets_uni.ini")).WriteString("S", "k", "new");
         return SaveIniFile(shared.filePath("sets_uni.ini"));
       }},
      {"index of the lessons' options", index, unicodeText("0000secret,4711\r\n"),
       [&] {
         TUniIni_db_Idx_dir folders;
         folders.LoadFolderTable(folderTable);
         TUniIni_db_Idx records(&folders);
         records.Open(index);
         return records.FindId("/m/secret.avi");
       },
       [&] {
         TUniIni_db_Idx_dir folders;
         folders.LoadFolderTable(folderTable);
         TUniIni_db_Idx records(&folders);
         records.Open(index);
         return records.Touch("/m/film.avi", -1);
       }},
      {"save counter of the index", shared.filePath("fileOpts.avi.vOrd"), stamps,
       [&] {
         // The counter a save goes on from: 1 for a fresh one, 4712 read through the link.
         TUniIni_db_Idx_dir folders;
         TUniIni_db_Idx records(&folders);
         records.Open(index);
         if (!records.Touch("/m/film.avi", -1)) return QStringLiteral("not saved");
         return QString::number(qFromLittleEndian<qint32>(bytesOfFile(records.StampFile()).data()));
       },
       [] { return true; }},
      {"folder table", folderTable,
       unicodeText(TUniIni_db_Idx_dir::TableLine("/secret", 4711) + "\r\n"),
       [&] {
         TUniIni_db_Idx_dir folders;
         folders.LoadFolderTable(folderTable);
         bool saved = false;
         const QString code = folders.FolderCode("/secret", &saved);
         return saved ? code : code + " not saved";
       },
       [] { return true; }},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    for (const QString &entry : QDir(shared.path()).entryList(QDir::Files | QDir::System))
      QFile::remove(shared.filePath(entry));
    const QString privateFile = home.filePath(QFileInfo(row.file).fileName());
    {
      QFile file(privateFile);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(row.secret);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(privateFile).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(privateFile, row.file));
    ASSERT_EQ(::lchown(QFile::encodeName(row.file).constData(), kStrangerUid, kStrangerUid), 0);

    const QString read = row.read();
    EXPECT_FALSE(read.contains("4711") || read.contains("4712")) << read.toStdString();
    EXPECT_FALSE(read.contains("not saved")) << read.toStdString();
    EXPECT_TRUE(row.save());
    EXPECT_EQ(bytesOfFile(privateFile), row.secret) << "the private file is not written";
    EXPECT_FALSE(QFileInfo(row.file).isSymLink()) << "the learner's own file stands at the name";
    EXPECT_FALSE(bytesOfFile(row.file).contains(unicodeText("4711").mid(2)));
  }
}

}  // namespace
