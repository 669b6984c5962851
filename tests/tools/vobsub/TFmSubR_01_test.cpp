/*
 * Checks how display times are read from a VobSub .sub stream, mostly on small streams built in
 * memory. Reset picks the substream, then ReadVobSubStream walks the packs, gathers the subpicture
 * units and adds a start and stop pair for each usable one. Damaged units have to vanish without
 * harming the next, while a bad pack header leads to a question that decides whether reading goes
 * on. The last test compares the times with those ffprobe decodes from the same files.
 */
#include "tools/vobsub/TFmSubR_01.h"

#include "doccompare/QStringPrinter.h"
#include "support/ChildWait.h"
#include "support/VobSubWriter.h"
#include "tools/vobsub/IVobSubPrompts.h"
#include "tools/vobsub/VobSubTime.h"

#include <QBuffer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using VobSubWriter::Subpicture;
using Pairs = QList<std::pair<qint32, qint32>>;

struct ScriptedPrompts : IVobSubPrompts {
  void ShowError(const QString &text) override { errors << text; }
  Answer AskContinue(const QString &text) override {
    questions << text;
    // An unplanned question is answered No, which ends the read.
    return answers.isEmpty() ? Answer::No : answers.takeFirst();
  }
  QList<Answer> answers;
  QStringList questions;
  QStringList errors;
};

Pairs read(const QByteArray &sub, int substream = 0x20, IVobSubPrompts *prompts = nullptr) {
  TFmSubR_01 work(prompts);
  work.Reset(substream);
  QBuffer buffer;
  buffer.setData(sub);
  buffer.open(QIODevice::ReadOnly);
  work.ReadVobSubStream(buffer);
  Pairs pairs;
  for (const VobSubTimePair &p : work.TimePairs()) pairs.append({p.startMs, p.stopMs});
  return pairs;
}

QByteArray packs(const Subpicture &sp, int declaredSize = 0) {
  return VobSubWriter::UnitPacks(0x20 + sp.stream, sp.ptsTicks,
                                 VobSubWriter::SpuUnit(sp, declaredSize));
}

// One pack holding the whole unit after a time stamp, with clock `scr`.
QByteArray onePack(quint32 scr, quint32 pts, const QByteArray &unit) {
  return VobSubWriter::Pack(scr, VobSubWriter::PesPacket(0x20, unit, &pts));
}

// Overwrites two existing bytes, high byte first: 0x7000 becomes 70 00.
void putBe16(QByteArray &bytes, qsizetype at, int value) {
  bytes[at] = char(value >> 8);
  bytes[at + 1] = char(value & 0xff);
}

TEST(VobSubTime, FormatsHoursMinutesSecondsAndMilliseconds) {
  // Hours take more than two digits when needed; 7384005 is 2 h, 3 min, 4 s and 5 ms.
  const struct {
    qint32 ms;
    const char *text;
  } rows[] = {{0, "00:00:00,000"},       {11137, "00:00:11,137"},   {3599999, "00:59:59,999"},
              {3600000, "01:00:00,000"}, {7384005, "02:03:04,005"}, {360000000, "100:00:00,000"}};
  for (const auto &row : rows) EXPECT_EQ(FormatVobSubTime(row.ms), row.text) << row.ms;
  // A row has a single blank for text, and a stop of 0 is written as it is, even though it lies
  // before the start.
  EXPECT_EQ(VobSubSrtLines({{10000, 11137}, {20000, 0}}),
            QStringList({"1", "00:00:10,000 --> 00:00:11,137", " ", "2",
                         "00:00:20,000 --> 00:00:00,000", " "}));
}

TEST(TFmSubR_01, DisplayTimesOfSubpictures) {
  QByteArray noStop = VobSubWriter::SpuUnit({0, 900000, 0, 100, 0});
  noStop[noStop.size() - 2] = 0x01;  // the last sequence starts instead of stopping
  const QByteArray quiet = VobSubWriter::Pack(90000, {});
  // Time stamps count 90 to the millisecond and delays are in steps of 1024 ticks: 900000 gives
  // 10000 ms, and a stop delay of 100 gives 102400 / 90 = 1137 ms. A unit without a stop command
  // has stop 0. In the clock rows the offset goes onto both times, so a stop delay of 90 adds 1024
  // to 2271 and gives 3295.
  const struct {
    const char *name;
    QByteArray sub;
    Pairs pairs;
  } rows[] = {
      {"delays 0 and 100 on a time stamp of 900000",
       packs({0, 900000, 0, 100, 0}),
       {{10000, 11137}}},
      {"start delay added to both", packs({0, 900000, 90, 180, 0}), {{11024, 12048}}},
      {"a single sequence stops at 0", packs({0, 900000, 0, -1, 0}), {{10000, 0}}},
      {"no stop in the last sequence", onePack(1000, 900000, noStop), {{10000, 0}}},
      {"spanning four packs", packs({0, 450000, 0, 45, 7000}), {{5000, 5512}}},
      {"other streams passed over",
       packs({1, 90000, 0, 45, 3000}) + packs({0, 180000, 0, 45, 0}) + packs({2, 270000, 0, 45, 0}),
       {{2000, 2512}}},
      {"padding in the first pack completes a larger declared unit",
       packs({0, 900000, 0, 100, 0}, 3000),
       {{10000, 11137}}},
      {"a clock of 0 after 90000 and 180000 adds 2271 ms",
       VobSubWriter::Pack(90000, {}) + VobSubWriter::Pack(180000, {}) +
           onePack(0, 0, VobSubWriter::SpuUnit({0, 0, 0, 90, 0})),
       {{2271, 3295}}},
      {"a falling clock keeps the last step",
       quiet + VobSubWriter::Pack(180000, {}) + VobSubWriter::Pack(100, {}) +
           onePack(0, 0, VobSubWriter::SpuUnit({0, 0, 0, 90, 0})),
       {{272, 1296}}},
      {"empty file", {}, {}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(read(row.sub), row.pairs);
  }
}

// A good pack whose start code is broken; it still holds a subpicture.
QByteArray badPack(const Subpicture &sp) {
  QByteArray pack = packs(sp);
  // Byte 3 ends the pack start code 00 00 01 ba, so one changed byte spoils it while the contents
  // stay readable.
  pack[3] = char(0xbb);
  return pack;
}

TEST(TFmSubR_01, BadPackQuestion) {
  // Four packs, the second and fourth bad, counted from 1 in the question. Yes still reads the bad
  // pack: its unit makes pair 2 and the third pack pair 3, before No stops at pack 4.
  const QByteArray sub = packs({0, 90000, 0, 45, 0}) + badPack({0, 180000, 0, 45, 0}) +
                         packs({0, 270000, 0, 45, 0}) + badPack({0, 360000, 0, 45, 0});
  using A = IVobSubPrompts::Answer;
  const QString first = "Bad Packet Header at LBA: 2\rDo you want to continue?";
  const QString second = "Bad Packet Header at LBA: 4\rDo you want to continue?";
  const struct {
    const char *name;
    QList<A> answers;
    QStringList questions;
    int pairs;
  } rows[] = {
      {"No keeps what was found", {A::No}, {first}, 1},
      {"Yes asks again", {A::Yes, A::No}, {first, second}, 3},
      {"Yes to All asks once", {A::YesToAll}, {first}, 4},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    ScriptedPrompts prompts;
    prompts.answers = row.answers;
    EXPECT_EQ(read(sub, 0x20, &prompts).size(), row.pairs);
    EXPECT_EQ(prompts.questions, row.questions);
  }
}

// Sequences of a zero delay and an end command, each pointing at the next; the last at itself.
QByteArray manySequences(int count) {
  // The unit starts with its size and the offset of the control part, 4 here. Each sequence is 5
  // bytes: delay, offset of the next, end command; so 4096 of them make 20484 bytes, within the
  // 16-bit size field.
  QByteArray unit(4, '\0');
  for (int i = 0; i < count; ++i) {
    const int at = int(unit.size());
    unit += QByteArray("\0\0\0\0\xff", 5);
    putBe16(unit, at + 2, i + 1 < count ? at + 5 : at);
  }
  putBe16(unit, 0, int(unit.size()));
  putBe16(unit, 2, 4);
  return unit;
}

TEST(TFmSubR_01, DamagedSubpicturesAreDroppedAndTheRunGoesOn) {
  const Subpicture good{0, 900000, 0, 100, 0};
  const QByteArray unit = VobSubWriter::SpuUnit({0, 90000, 0, 45, 0});
  // Bytes 2 and 3 of a unit give the control offset; two bytes into a sequence stands the offset
  // of the next one.
  const qsizetype control = (uchar(unit[2]) << 8) | uchar(unit[3]);
  const auto withPesLength = [&](int length) {
    QByteArray pack = onePack(1000, 90000, unit);
    // The packet length follows the 14-byte pack header and the 4-byte packet start code, at byte
    // 18.
    putBe16(pack, 18, length);
    return pack;
  };
  const auto patched = [&](qsizetype at, int value) {
    QByteArray u = unit;
    putBe16(u, at, value);
    return onePack(1000, 90000, u);
  };
  QByteArray loop = unit;
  // The offset lands before the sequence it stands in. Following it could go round for ever, so
  // reading stops there with the start known and no stop: {1000, 0}.
  putBe16(loop, control + 2, int(control) - 4);
  const QByteArray then = packs(good);
  const Pairs goodOnly = {{10000, 11137}};
  // A good unit comes after each damaged one, or before the short pack, and its 10000 and 11137
  // show that the reader recovered. The limit is 4096 sequences; one more drops the whole unit.
  const struct {
    const char *name;
    QByteArray sub;
    Pairs pairs;
  } rows[] = {
      {"packet shorter than its header", withPesLength(5) + then, goodOnly},
      {"packet past the pack", withPesLength(0xffff) + then, goodOnly},
      {"control offset past the unit", patched(2, 0xfff0) + then, goodOnly},
      {"size field of zero", patched(0, 0) + then, goodOnly},
      {"next sequence past the unit", patched(control + 2, 0x7000) + then, goodOnly},
      {"next offset pointing back ends the sequences",
       onePack(1000, 90000, loop) + then,
       {{1000, 0}, {10000, 11137}}},
      {"4097 sequences", VobSubWriter::UnitPacks(0x20, 90000, manySequences(4097)) + then,
       goodOnly},
      {"4096 sequences",
       VobSubWriter::UnitPacks(0x20, 90000, manySequences(4096)) + then,
       {{1000, 0}, {10000, 11137}}},
      {"unit past 64 KiB", packs({0, 90000, 0, 45, 66000}, 0xffff) + then, goodOnly},
      {"short last pack read over zeros", then + packs({0, 900000, 0, 45, 0}).left(20), goodOnly},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(read(row.sub), row.pairs);
  }
}

// Start and end display times of one subtitle stream as ffprobe decodes them from the index.
Pairs probed(const QString &idx, int stream) {
  QProcess probe;
  probe.start(
      "ffprobe",
      {"-v", "error", "-select_streams", QString("s:%1").arg(stream), "-show_frames",
       "-show_entries", "subtitle=pts,start_display_time,end_display_time", "-of", "csv=p=0", idx});
  if (!WaitForChild(probe)) return {};
  Pairs pairs;
  for (const QString &line : QString::fromLatin1(probe.readAllStandardOutput()).split('\n')) {
    const QStringList f = line.trimmed().split(',');
    // Lines without three fields, such as the empty one after the last break, are passed over.
    if (f.size() != 3) continue;
    // ffprobe gives pts in microseconds and the two display times in milliseconds counted from it.
    const qint64 ptsMs = f[0].toLongLong() / 1000;
    pairs.append({qint32(ptsMs + f[1].toLongLong()), qint32(ptsMs + f[2].toLongLong())});
  }
  return pairs;
}

TEST(TFmSubR_01, TimesMatchWhatFfprobeDecodes) {
  if (QStandardPaths::findExecutable("ffprobe").isEmpty()) GTEST_SKIP() << "no ffprobe";
  // Streams are interleaved, some units span packs, and delays run up to 65535, the most a 16-bit
  // field holds.
  const QList<Subpicture> subpictures = {{0, 90000, 0, 180, 0},       {1, 135000, 9, 270, 2500},
                                         {0, 270090, 45, 300, 5000},  {2, 300060, 0, 90, 0},
                                         {1, 450000, 0, 2000, 0},     {0, 600030, 90, 91, 1500},
                                         {2, 7200000, 10, 500, 4100}, {0, 9000000, 0, 65535, 3000}};
  QTemporaryDir dir;
  const QString base = dir.filePath("film");
  ASSERT_TRUE(VobSubWriter::Write(base, VobSubWriter::Build({"en", "zh", "fr"}, subpictures)));
  for (int stream = 0; stream < 3; ++stream) {
    SCOPED_TRACE(stream);
    TFmSubR_01 work;
    work.Reset(0x20 + stream);
    ASSERT_TRUE(work.ReadVobSubFile(base + ".sub"));
    const Pairs expected = probed(base + ".idx", stream);
    ASSERT_EQ(work.TimePairs().size(), expected.size());
    // Two empty lists would match, for instance when ffprobe fails, so that must not pass.
    ASSERT_FALSE(expected.isEmpty());
    for (qsizetype i = 0; i < expected.size(); ++i) {
      // One millisecond is allowed for the two sides' rounding.
      EXPECT_NEAR(work.TimePairs()[i].startMs, expected[i].first, 1) << i;
      EXPECT_NEAR(work.TimePairs()[i].stopMs, expected[i].second, 1) << i;
    }
  }
}

}  // namespace
