/*
 * Extracts three time ranges of one MP3 into a single output, through the graph converter and the
 * BASS one, and checks how much comes out. OneFileRun holds the output buffer, coder and direct
 * saver that a converter works on, and takes it through setup, opening, preparing, one run per
 * range and finishing. One test has the sound decoded and encoded again and measures the PCM; the
 * other has MP3 frames copied and looks each piece up in the source's bytes.
 */
#include "export/convert/TDxMp3_1file_Extract.h"
#include "export/convert/TDxMp3_1file_Extract_BassMp3.h"
#include "export/convert/TLameCoder.h"
#include "export/convert/TMP3DirectSave.h"
#include "export/convert/TQzDxMp3Writer.h"

#include "ConvertTestKit.h"
#include "support/MediaFixtures.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using MediaFixtures::Media;

namespace {

constexpr qint64 kFrameBytes = 1152 * 4;   // one MP3 frame of 44.1 kHz stereo PCM
constexpr qint64 kBassBlockBytes = 10000;  // the BASS engine stops after the block passing the stop

struct Section {
  qint32 startMs, stopMs;
};
const Section kSections[] = {{1000, 3000}, {5000, 6000}, {8500, 9500}};
// The sum of the lengths in kSections, 4000 ms; both tests derive their expected sizes from it, so
// change the two together.
constexpr qint32 kSectionsMs = 2000 + 1000 + 1000;

// The one-file export's way of running a converter: one graph, section by section.
struct OneFileRun {
  QBuffer out;
  TLameCoder coder;
  TMP3DirectSave saver;
  // Stays -1 when the main writer is no TQzDxMp3Writer or when an ASSERT leaves run() early, since
  // such an ASSERT returns from run() alone and the test goes on.
  qint64 pcmBytes = -1;  // what reached the coder

  void run(TDxMp3_1file_Extract &converter, const QString &source, bool direct) {
    out.open(QIODevice::ReadWrite);
    saver.SetStreams(&out, nullptr);
    converter.UseGrabber = true;
    converter.SetOutEngineMode(direct);
    converter.SetDirectSave(&saver);
    // The two zeros ask for no silence before or after a section, so the sizes measured are those
    // of the sections.
    converter.Setup({&coder, &out, 0, 0, true, true});
    ASSERT_TRUE(converter.OpenSource(source));
    converter.ClearSyncSource();
    ASSERT_TRUE(converter.Prepare());
    for (const Section &section : kSections) {
      converter.SetRangeMs(section.startMs, section.stopMs);
      converter.RunSection();
    }
    // Read before Finish, so the count holds what the sections alone brought.
    if (auto *writer = dynamic_cast<TQzDxMp3Writer *>(converter.MainWriter()))
      pcmBytes = writer->TotalBytes();
    converter.Finish();
  }
};

std::unique_ptr<TDxMp3_1file_Extract> makeConverter(bool bass) {
  if (bass) return std::make_unique<TDxMp3_1file_Extract_BassMp3>();
  return std::make_unique<TDxMp3_1file_Extract>();
}

class TDxMp3_1fileTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ConvertTestKit::SetUpFilters(); }
};

TEST_F(TDxMp3_1fileTest, FastSectionsDecodeToTheirLength) {
  const QString source = MediaFixtures::file(Media::TonesMp3Cbr);
  for (bool bass : {false, true}) {
    SCOPED_TRACE(bass ? "BASS" : "graph");
    OneFileRun run;
    run.run(*makeConverter(bass), source, false);
    const double expected = kSectionsMs / 1000.0 * 44100 * 4;
    const qint64 slack = bass ? kBassBlockBytes : kFrameBytes;
    // 4 s of 4-byte samples at 44.1 kHz make 705600 bytes; each of the three sections may miss by
    // one slack, 13824 bytes in all for the graph and 30000 for BASS.
    EXPECT_NEAR(double(run.pcmBytes), expected, double(std::size(kSections) * slack));
    EXPECT_GT(run.out.size(), kSectionsMs * 16 * 9 / 10);  // 128 kbit/s
  }
}

TEST_F(TDxMp3_1fileTest, DirectModeCopiesTheSourceFrames) {
  const QString source = MediaFixtures::file(Media::TonesMp3Cbr);
  QFile file(source);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray sourceBytes = file.readAll();
  constexpr qint64 kMp3FrameBytes = 418;  // 128 kbit/s at 44.1 kHz
  for (bool bass : {false, true}) {
    SCOPED_TRACE(bass ? "BASS" : "graph");
    OneFileRun run;
    run.run(*makeConverter(bass), source, true);
    const QByteArray &out = run.out.data();
    ASSERT_FALSE(run.saver.Sections().isEmpty());
    qint64 copied = 0;
    qint64 leads = 0;
    // Each piece is the source's, or the frames before a range made silent,
    // which only carry the bit reservoir of its first frames.
    QByteArray lead;
    for (const TMP3DirectSave::Section &section : run.saver.Sections()) {
      const QByteArray piece =
          out.mid(section.OutputStart, section.OutputEnd - section.OutputStart);
      copied += piece.size();
      const qsizetype at = sourceBytes.indexOf(piece);
      // A piece not found in the source is held as the lead of the next one; a second such piece
      // in a row fails below.
      if (at < 0 && lead.isEmpty()) {
        lead = piece;
        leads += piece.size();
        continue;
      }
      EXPECT_GE(at, 0) << "at " << section.OutputStart;
      if (!lead.isEmpty()) {
        // A silenced lead keeps its first frame header, so its first four bytes must match the
        // source just ahead of the piece that follows.
        EXPECT_EQ(lead.left(4), sourceBytes.mid(at - lead.size(), 4)) << "the frames before";
        // Through the graph a range's first piece is the frame holding its start.
        const qint64 ms = section.SourceTime / 10000;
        // The range is the one starting nearest: 4990 ms lies 10 ms from 5000, so it must fall
        // above 4973 and not beyond 5000.
        const auto range = std::min_element(
            std::begin(kSections), std::end(kSections), [ms](const Section &a, const Section &b) {
              return std::abs(a.startMs - ms) < std::abs(b.startMs - ms);
            });
        if (!bass) {
          EXPECT_GT(ms, range->startMs - 27) << "the frame before the start's";
          EXPECT_LE(ms, range->startMs) << "the frame after the start's";
        }
      }
      lead.clear();
    }
    EXPECT_EQ(copied, out.size());
    const double expected = kSectionsMs / 26.122 * kMp3FrameBytes;
    // Leads come on top of the ranges, so they are taken off; 4000 ms at 26.122 ms a frame is
    // about 153 frames, give or take two per section.
    EXPECT_NEAR(double(copied - leads), expected, 2.0 * std::size(kSections) * kMp3FrameBytes);
  }
}

}  // namespace
