/*
 * Checks how a recording gets its file name: the number moves on with each call, old recordings
 * are deleted first, and names that cannot be freed are stepped over. The count lives in the
 * rotation object, so calls that follow on from each other must share one. The outcome is read
 * from the returned name, the folder's content and the message box.
 */
#include "audio_analysis/followread/TRecordFileRotation.h"

#include "support/ScriptedMessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// ASSERT needs a void function and on failure leaves this helper, not the test that called it.
void touch(const QString &file) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("stale");
}

// A name that cannot be removed: a folder holding a file.
void blockName(const QString &file) {
  ASSERT_TRUE(QDir().mkpath(file));
  touch(file + QStringLiteral("/keep"));
}

TEST(TRecordFileRotation, StaleRecordingsGoAndTheNumbersCycle) {
  QTemporaryDir dir;
  const QString base = dir.filePath("record_mySnd.wav");
  ScriptedMessageBox box;
  TRecordFileRotation rotation;
  QStringList got;
  for (int i = 0; i < 5; ++i) {
    // All four names are filled again before each call, so every round has stale files to remove.
    for (int k = 0; k <= 3; ++k) touch(dir.filePath(QStringLiteral("record_mySnd%1.wav").arg(k)));
    const QString file = rotation.NewRecordFileName(base);
    EXPECT_FALSE(QFileInfo::exists(file));
    got << QFileInfo(file).fileName();
  }
  EXPECT_EQ(got, QStringList({"record_mySnd1.wav", "record_mySnd2.wav", "record_mySnd3.wav",
                              "record_mySnd0.wav", "record_mySnd1.wav"}));
  // The last call found four files and handed out one name, so an empty folder means it deleted
  // all the numbered recordings, not just its own.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(box.shown().isEmpty());
}

// Names that stay are passed over for the pointed names; three in a row and
// the learner is told, with nothing chosen and the count kept.
TEST(TRecordFileRotation, NamesThatCannotBeRemovedArePassedOver) {
  struct Row {
    const char *name;
    QStringList blocked;
    QString expected;  // empty: told and nothing chosen
  };
  // The pointed names carry the count on: with 1 blocked comes .2, with .2 blocked too comes .3,
  // and after that nothing.
  const Row rows[] = {
      {"first taken", {"record_mySnd1.wav"}, "record_mySnd.2.wav"},
      {"two taken", {"record_mySnd1.wav", "record_mySnd.2.wav"}, "record_mySnd.3.wav"},
      {"three taken", {"record_mySnd1.wav", "record_mySnd.2.wav", "record_mySnd.3.wav"}, ""}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QTemporaryDir dir;
    for (const QString &name : row.blocked) blockName(dir.filePath(name));
    ScriptedMessageBox box;
    TRecordFileRotation rotation;
    const QString file = rotation.NewRecordFileName(dir.filePath("record_mySnd.wav"));
    if (row.expected.isEmpty()) {
      EXPECT_TRUE(file.isEmpty());
      ASSERT_EQ(box.shown().size(), 1);
      // The message names the last name tried, here the third.
      EXPECT_EQ(box.shown()[0].text,
                QStringLiteral(" temp file can not be written! \r\n\r\n") +
                    QDir::toNativeSeparators(dir.filePath(row.blocked.last())));
      EXPECT_EQ(rotation.LastNumber(), 0);
    } else {
      EXPECT_EQ(file, dir.filePath(row.expected));
      EXPECT_TRUE(box.shown().isEmpty());
    }
  }
}
}  // namespace
