// Start times of converted rows against ffmpeg's own subtitle conversion of the same files
// (single-class SAMI, single-style ASS: ffmpeg merges what we split).
#include "tools/convert/TSubtitleConverter.h"

#include "subtitles/TSrtHandle.h"
#include "support/ChildWait.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Reads a converted file back with the program's own SRT reader and keeps the starts of the rows
// that have text. Blank rows are left out, so the two converters may differ in them. An unreadable
// file gives an empty list.
QList<qint32> startsOfRowsWithText(const QString &srtPath) {
  QFile file(srtPath);
  if (!file.open(QIODevice::ReadOnly)) return {};
  TSrtHandle handle;
  handle.LoadFromText(QString::fromUtf8(file.readAll()));
  QList<qint32> starts;
  for (int row = 0; row < handle.GetCount(); ++row)
    if (!handle.GetText(row).trimmed().isEmpty()) starts << handle.GetStart(row);
  return starts;
}

TEST(ConvertPeer, StartTimesAgreeWithFfmpeg) {
  QTemporaryDir dir;
  for (const char *name : {"one-class.smi", "one-style.ass"}) {
    const QString source = QStringLiteral(SONVERA_TEST_DATA "/") + name;
    const QString ours = dir.filePath(QStringLiteral("ours-%1.srt").arg(name));
    const QString theirs = dir.filePath(QStringLiteral("ffmpeg-%1.srt").arg(name));
    // The returned list names the files written, so this also shows that a single-class or
    // single-style source gives exactly one result.
    ASSERT_EQ(TSubtitleConverter::ConvertToSrt(source, ours), QStringList{ours}) << name;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-nostdin", "-v", "quiet", "-y", "-i", source, theirs});
    ASSERT_TRUE(WaitForChild(ffmpeg)) << name;
    const QList<qint32> expected = startsOfRowsWithText(theirs);
    const QList<qint32> got = startsOfRowsWithText(ours);
    // Without this, two empty lists would agree and the test would pass with nothing compared.
    ASSERT_FALSE(expected.isEmpty()) << name;
    ASSERT_EQ(got.size(), expected.size()) << name;
    // A start may differ by up to 10 ms: 1000 against 1010 passes, 1011 does not.
    for (qsizetype i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 10) << name << i;
  }
}

}  // namespace
