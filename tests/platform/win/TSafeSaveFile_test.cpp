#include "platform/win/TSafeSaveFile.h"

#include "support/LinkPlanter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobodyUid = 65534;  // nobody

void writeBytes(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray bytesOf(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct stat statOf(const QString &path) {
  struct stat st {};
  ::lstat(QFile::encodeName(path).constData(), &st);
  return st;
}

bool save(const QString &name, const QByteArray &bytes) {
  TSafeSaveFile file(name);
  return file.Open() && file.File().write(bytes) == bytes.size() && file.Commit();
}

// Gives `path` (a link itself, not its target) to another user; false when this user can't.
bool giveAway(const QString &path) {
  return ::lchown(QFile::encodeName(path).constData(), kNobodyUid, kNobodyUid) == 0;
}

class TSafeSaveFileTest : public ::testing::Test {
 protected:
  void TearDown() override { LinkPlanter::Disarm(); }
  QString p(const QString &name) const { return dir.path() + '/' + name; }
  QStringList entries() const {
    QStringList names =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
  }

  QTemporaryDir dir;
  QTemporaryDir elsewhere;  // the learner's other files
};

// A link put at the very name a save is about to create is never opened: the save takes
// another name and the file the link points to stays as it was.
TEST_F(TSafeSaveFileTest, ALinkAtTheTemporaryNameIsNeverFollowed) {
  const QString canary = elsewhere.filePath("canary");
  writeBytes(canary, "the learner's other file");
  LinkPlanter::Arm(
      LinkPlanter::When::BeforeCreate, p(""),
      [](const QString &name) { return name.startsWith("lesson.srt."); }, canary);
  ASSERT_TRUE(save(p("lesson.srt"), "saved"));
  EXPECT_FALSE(LinkPlanter::Planted().isEmpty());
  EXPECT_EQ(bytesOf(canary), "the learner's other file");
  EXPECT_EQ(bytesOf(p("lesson.srt")), "saved");
  EXPECT_FALSE(QFileInfo(p("lesson.srt")).isSymLink());
}

// The file written is replaced by a link before its rename: nothing takes the file's name, the
// old file stays whole and the link (another's) is left alone.
TEST_F(TSafeSaveFileTest, ATemporaryFileReplacedByALinkIsNotRenamed) {
  const QString canary = elsewhere.filePath("canary");
  writeBytes(canary, "the learner's other file");
  writeBytes(p("lesson.srt"), "old");
  TSafeSaveFile file(p("lesson.srt"));
  ASSERT_TRUE(file.Open());
  file.File().write("new");
  const QString temp = file.File().fileName();
  ASSERT_TRUE(QFile::remove(temp));
  ASSERT_TRUE(QFile::link(canary, temp));
  EXPECT_FALSE(file.Commit());
  EXPECT_TRUE(file.ErrorString().contains("was replaced")) << file.ErrorString().toStdString();
  EXPECT_EQ(bytesOf(p("lesson.srt")), "old");
  EXPECT_FALSE(QFileInfo(p("lesson.srt")).isSymLink());
  EXPECT_TRUE(QFileInfo(temp).isSymLink());
  EXPECT_EQ(bytesOf(canary), "the learner's other file");
}

// A link at the name is saved through when it is the learner's own; another user's link is
// replaced itself and its target stays untouched.
TEST_F(TSafeSaveFileTest, OnlyTheLearnersOwnLinksAreSavedThrough) {
  struct Row {
    const char *name;
    bool others;
  } rows[] = {{"the learner's link", false}, {"another user's link", true}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const QString target = elsewhere.filePath(QString("target %1").arg(row.others));
    const QString link = p(QString("link %1.srt").arg(row.others));
    writeBytes(target, "old");
    ASSERT_TRUE(QFile::link(target, link));
    if (row.others && !giveAway(link)) GTEST_SKIP() << "can't give a link to another user";
    EXPECT_EQ(TSafeSaveFile::SaveTarget(link), row.others ? link : target);
    ASSERT_TRUE(save(link, "new"));
    EXPECT_EQ(bytesOf(target), row.others ? "old" : "new");
    EXPECT_EQ(QFileInfo(link).isSymLink(), !row.others);
    EXPECT_EQ(bytesOf(link), "new");
  }
  EXPECT_EQ(entries(), QStringList({"link 0.srt", "link 1.srt"}));
}

// The learner's own file keeps its permissions, and its new copy is no more open to others
// while it is written; a file of another user's (shared to all) gets the default permissions.
TEST_F(TSafeSaveFileTest, PermissionsAreKeptOnlyForTheLearnersOwnFile) {
  for (const mode_t mode : {mode_t(0640), mode_t(0600)}) {
    SCOPED_TRACE(mode);
    writeBytes(p("own"), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(p("own")).constData(), mode), 0);
    TSafeSaveFile own(p("own"));
    ASSERT_TRUE(own.Open());
    EXPECT_EQ(statOf(own.File().fileName()).st_mode & 0777, mode);
    ASSERT_TRUE(own.Commit());
    EXPECT_EQ(statOf(p("own")).st_mode & 0777, mode);
  }

  writeBytes(p("theirs"), "old");
  ASSERT_EQ(::chmod(QFile::encodeName(p("theirs")).constData(), 0666), 0);
  if (!giveAway(p("theirs"))) GTEST_SKIP() << "can't give a file to another user";
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ASSERT_TRUE(save(p("theirs"), "new"));
  EXPECT_EQ(statOf(p("theirs")).st_mode & 0777, 0666u & ~mask);
  EXPECT_EQ(statOf(p("theirs")).st_uid, ::geteuid());
}

// What killed saves left is found by its pattern: only the learner's own regular files of the
// asked name and suffix go (tagged, or under the fixed name of earlier versions).
TEST_F(TSafeSaveFileTest, LeftoversAreTheLearnersOwnTemporaryFilesOnly) {
  const QString canary = elsewhere.filePath("canary");
  writeBytes(canary, "kept");
  for (const char *name :
       {"a.srt", "a.srt.sonvera-save-Ab12Cd", "a.srt.sonvera-save", "a.srt.sonvera-save-long-tag",
        "b.srt.sonvera-save-Ab12Cd", "a.srt.part-Ab12Cd", "a.srt.sonvera-save-Zz99Zz"})
    writeBytes(p(name), "x");
  const bool givenAway = giveAway(p("a.srt.sonvera-save-Zz99Zz"));
  ASSERT_TRUE(QFile::link(canary, p("a.srt.sonvera-save-Lk00Lk")));
  TSafeSaveFile::RemoveLeftovers(p("a.srt"));
  QStringList kept = {"a.srt", "a.srt.part-Ab12Cd", "a.srt.sonvera-save-Lk00Lk",
                      "a.srt.sonvera-save-long-tag", "b.srt.sonvera-save-Ab12Cd"};
  if (givenAway) kept << "a.srt.sonvera-save-Zz99Zz";
  kept.sort();
  EXPECT_EQ(entries(), kept);
  EXPECT_EQ(bytesOf(canary), "kept");
}

// A save that fails leaves nothing beside the file, which stays whole.
TEST_F(TSafeSaveFileTest, ADiscardedSaveLeavesNothing) {
  writeBytes(p("a.srt"), "old");
  {
    TSafeSaveFile file(p("a.srt"));
    ASSERT_TRUE(file.Open());
    file.File().write("half");
  }
  TSafeSaveFile file(p("a.srt"));
  ASSERT_TRUE(file.Open());
  EXPECT_FALSE(file.Commit(p("missing/a.srt")));
  EXPECT_EQ(entries(), QStringList{"a.srt"});
  EXPECT_EQ(bytesOf(p("a.srt")), "old");
}

}  // namespace
