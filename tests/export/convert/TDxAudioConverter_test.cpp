#include "export/convert/TDxAudioConverter.h"

#include "ConvertTestKit.h"
#include "support/MediaFixtures.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using MediaFixtures::Media;

namespace {

class TDxAudioConverterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ConvertTestKit::SetUpFilters(); }

  QString fixture(Media media) {
    QString error;
    const QString path = MediaFixtures::file(media, &error);
    EXPECT_FALSE(path.isEmpty()) << error.toStdString();
    return path;
  }

  // Converts the file (or its range, in ms) to a WAV file; its path.
  QString toWav(const QString &source, qint32 startMs = -1, qint32 stopMs = -1) {
    const QString out = dir.filePath(QFileInfo(source).completeBaseName() + ".wav");
    TDxAudioConverter converter;
    converter.UseGrabber = true;
    EXPECT_TRUE(converter.OpenSource(source));
    converter.SetOutputName(out);
    converter.ClearSyncSource();
    converter.SetRangeMs(startMs, stopMs);
    EXPECT_TRUE(converter.Execute());
    return out;
  }

  QTemporaryDir dir;
};

TEST_F(TDxAudioConverterTest, WholeFileEqualsTheReferenceDecode) {
  for (Media media : {Media::TonesMp3Cbr, Media::TonesMp3Vbr, Media::TonesM4a, Media::TonesWav,
                      Media::VideoMp4}) {
    const QString source = fixture(media);
    SCOPED_TRACE(source.toStdString());
    const QByteArray reference = MediaFixtures::decodeWithFfmpeg(source);
    int channels = 0, rate = 0;
    const QByteArray ours = ConvertTestKit::WavData(toWav(source), &channels, &rate);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, MediaFixtures::kTonesRate);
    EXPECT_EQ(ours.size(), reference.size());
    EXPECT_LE(ConvertTestKit::MaxSampleDifference(ours, reference), 1);
  }
}

}  // namespace
