#include "GraphTestKit.h"
#include "support/MediaFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using MediaFixtures::Media;

namespace {
struct StreamInfo {
  HRESULT hr = E_FAIL;
  GUID major;
  uint32_t flags = 0;
  QString name;
};

StreamInfo info(IAMStreamSelect *select, LONG index) {
  StreamInfo out;
  AM_MEDIA_TYPE *mt = nullptr;
  char16_t *name = nullptr;
  out.hr = select->Info(index, &mt, &out.flags, nullptr, nullptr, &name, nullptr, nullptr);
  if (mt) out.major = mt->majortype;
  if (name) out.name = QString::fromStdU16String(name);
  DeleteMediaType(mt);
  std::free(name);
  return out;
}

// The fixture's first stream has its left channel twice its right; the second is
// mono, so the decoder's stereo output has equal channels. The share of
// stereo frames whose channels differ, over the spans starting in [from, to).
double unequalShare(const PcmCollector &pcm, REFERENCE_TIME from, REFERENCE_TIME to) {
  const QByteArray bytes = pcm.pcm();
  long offset = 0, frames = 0, unequal = 0;
  for (const auto &span : pcm.spans()) {
    if (span.start >= from && span.start < to && offset + span.bytes <= bytes.size()) {
      const auto *s = reinterpret_cast<const int16_t *>(bytes.constData() + offset);
      for (long i = 0; i + 1 < span.bytes / 2; i += 2, ++frames) {
        if (std::abs(s[i] - s[i + 1]) > 64) ++unequal;
      }
    }
    offset += span.bytes;
  }
  return frames ? double(unequal) / double(frames) : -1.0;
}

constexpr REFERENCE_TIME kStreamSecond = 10000000;

TEST(StreamSelect, ListsBothAudioStreamsAndMarksTheChosenOne) {
  TapGraph tap;
  ASSERT_EQ(tap.build(MediaFixtures::file(Media::TwoAudioMkv)), S_OK);
  auto select = tap.source.as<IAMStreamSelect>(IID_IAMStreamSelect);
  ASSERT_TRUE(select);
  uint32_t count = 0;
  ASSERT_EQ(select->Count(&count), S_OK);
  ASSERT_EQ(count, 2u);

  struct Row {
    LONG index;
    const char *name;
    bool enabledBefore, enabledAfter;
  };
  const Row rows[] = {{0, "Audio 1 (eng)", true, false}, {1, "Audio 2 (deu)", false, true}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const StreamInfo s = info(select.get(), row.index);
    ASSERT_EQ(s.hr, S_OK);
    EXPECT_EQ(s.major, MEDIATYPE_Audio);
    EXPECT_EQ(s.name, QString::fromLatin1(row.name));
    EXPECT_EQ(bool(s.flags & AMSTREAMSELECTINFO_ENABLED), row.enabledBefore);
  }
  ASSERT_EQ(select->Enable(1, AMSTREAMSELECTENABLE_ENABLE), S_OK);
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(bool(info(select.get(), row.index).flags & AMSTREAMSELECTINFO_ENABLED),
              row.enabledAfter);
  }
  EXPECT_EQ(info(select.get(), 2).hr, S_FALSE);
  EXPECT_EQ(select->Enable(2, AMSTREAMSELECTENABLE_ENABLE), E_INVALIDARG);
  EXPECT_EQ(select->Enable(-1, AMSTREAMSELECTENABLE_ENABLE), E_INVALIDARG);
}

// Chosen before the graph runs: the second track is the one decoded.
TEST(StreamSelect, ChosenStreamIsTheOneDecoded) {
  TapGraph tap;
  ASSERT_EQ(tap.build(MediaFixtures::file(Media::TwoAudioMkv)), S_OK);
  ASSERT_EQ(
      tap.source.as<IAMStreamSelect>(IID_IAMStreamSelect)->Enable(1, AMSTREAMSELECTENABLE_ENABLE),
      S_OK);
  ASSERT_EQ(tap.control->Run(), S_OK);
  ASSERT_TRUE(WaitForGraphEvent(tap.graph.get(), EC_COMPLETE, 20000));
  tap.control->Stop();
  EXPECT_EQ(unequalShare(*tap.collector.get(), kStreamSecond / 5, kStreamSecond * 6 / 5), 0.0);
  const auto spans = tap.collector->spans();
  ASSERT_FALSE(spans.empty());
  EXPECT_NEAR(double(spans.back().stop), 4.0 * kStreamSecond, 0.05 * kStreamSecond);
}

// Switched while playing: the media time goes on from where the first track
// was, without a jump back, and the play still completes at the end.
TEST(StreamSelect, SwitchWhilePlayingContinuesTheMediaTime) {
  TapGraph tap;
  ASSERT_EQ(tap.build(MediaFixtures::file(Media::TwoAudioMkv), /*withClock=*/true), S_OK);
  ASSERT_EQ(tap.control->Run(), S_OK);
  ASSERT_TRUE(PumpUntil(
      [&] {
        const auto spans = tap.collector->spans();
        return !spans.empty() && spans.back().stop > kStreamSecond * 3 / 2;
      },
      10000));
  ASSERT_EQ(
      tap.source.as<IAMStreamSelect>(IID_IAMStreamSelect)->Enable(1, AMSTREAMSELECTENABLE_ENABLE),
      S_OK);
  ASSERT_TRUE(WaitForGraphEvent(tap.graph.get(), EC_COMPLETE, 20000));
  tap.control->Stop();

  const auto spans = tap.collector->spans();
  ASSERT_GE(spans.size(), 2u);
  REFERENCE_TIME latest = 0;
  for (const auto &span : spans) {
    // Packets around the switch may overlap a little; never a jump back to the start.
    EXPECT_GT(span.start, latest - kStreamSecond / 5);
    latest = std::max(latest, span.stop);
  }
  EXPECT_GT(unequalShare(*tap.collector.get(), kStreamSecond / 5, kStreamSecond * 6 / 5), 0.5);
  EXPECT_EQ(unequalShare(*tap.collector.get(), kStreamSecond * 11 / 5, kStreamSecond * 17 / 5),
            0.0);
  EXPECT_NEAR(double(spans.back().stop), 4.0 * kStreamSecond, 0.05 * kStreamSecond);
}
}  // namespace
