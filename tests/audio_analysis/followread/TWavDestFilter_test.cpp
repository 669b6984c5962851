/*
 * Checks which media types the WAV filter accepts, then runs a whole file through a graph of
 * source, filter and file writer. The input file and the expected header are built here byte by
 * byte, so the output is compared with bytes the filter had no part in making. The graph has to be
 * connected, run to completion and stopped, in that order, before the output can be read, since
 * the header is written at the stop.
 */
#include "audio_analysis/followread/TWavDestFilter.h"

#include "audio_analysis/wave/WaveHeader.h"
#include "platform/dshow/ClassTable.h"
#include "platform/dshow/GraphTestKit.h"
#include "support/ToneBursts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {
// The header a 16-byte PCM fmt chunk gives, spelt out byte by byte.
QByteArray expectedHeader(int rate, int channels, quint32 dataBytes) {
  QByteArray h(44, '\0');
  char *p = h.data();
  memcpy(p, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 header bytes plus the data, so
  // 32000 data bytes give 32036.
  qToLittleEndian<quint32>(dataBytes + 36, p + 4);
  memcpy(p + 8, "WAVEfmt ", 8);
  qToLittleEndian<quint32>(16, p + 16);
  qToLittleEndian<quint16>(1, p + 20);
  qToLittleEndian<quint16>(quint16(channels), p + 22);
  qToLittleEndian<quint32>(quint32(rate), p + 24);
  // Bytes per second at 2 bytes a sample: 44100 Hz stereo gives 176400, with a block of 4 bytes in
  // the next field.
  qToLittleEndian<quint32>(quint32(rate * channels * 2), p + 28);
  qToLittleEndian<quint16>(quint16(channels * 2), p + 32);
  qToLittleEndian<quint16>(16, p + 34);
  memcpy(p + 36, "data", 4);
  qToLittleEndian<quint32>(dataBytes, p + 40);
  return h;
}

QByteArray wavFile(int rate, int channels, const QByteArray &pcm) {
  return expectedHeader(rate, channels, quint32(pcm.size())) + pcm;
}

TEST(TWavDestFilter, TakesAnyWaveFormatOnItsInput) {
  auto filter = ComPtr<CBaseFilter>::adopt(new TWavDestFilter);
  CMediaType pcm = PcmMediaType(16000, 1, 16);
  CMediaType adpcm = PcmMediaType(22050, 1, 4);
  // The tag is changed in a copy and written back with setFormat, giving a type that has a wave
  // format block but is not PCM.
  WAVEFORMATEX wf = *adpcm.waveFormat();
  wf.wFormatTag = 2;
  adpcm.setFormat(FORMAT_WaveFormatEx, &wf, sizeof wf);
  // Major type and subtype are right here, so a refusal can only come from the missing format
  // block.
  CMediaType noFormat;
  noFormat.majortype = MEDIATYPE_Audio;
  noFormat.subtype = MEDIASUBTYPE_PCM;
  CMediaType video;
  video.majortype = MEDIATYPE_Video;
  struct Row {
    const char *name;
    const CMediaType *type;
    HRESULT expected;
  };
  const Row rows[] = {{"PCM", &pcm, S_OK},
                      {"another wave format", &adpcm, S_OK},
                      {"audio without a format block", &noFormat, VFW_E_TYPE_NOT_ACCEPTED},
                      {"video", &video, VFW_E_TYPE_NOT_ACCEPTED}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(filter->checkMediaType(filter->pin(0), *row.type), row.expected);
  }
}

// A WAV file played through the filter into the file writer comes out as the
// same WAV: the samples land at their byte offsets and the header, written at
// the stop, sizes exactly what was written.
TEST(TWavDestFilter, WritesTheStreamAsAWavFileWithItsHeaderAtTheStop) {
  struct Row {
    int rate, channels;
    double seconds;
    qint64 fileBytes;
  };
  // 1 s of 16 kHz mono is 32000 bytes and 0.5 s of 44.1 kHz stereo is 44100 * 4 / 2 = 88200, each
  // with 44 for the header.
  const Row rows[] = {{16000, 1, 1.0, 32044}, {44100, 2, 0.5, 44 + 88200}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.rate);
    QTemporaryDir dir;
    const ToneBursts tone = MakeToneBursts(
        row.rate, row.channels, 16, {row.seconds * 0.4, row.seconds * 0.4}, {row.seconds * 0.2});
    ASSERT_EQ(tone.pcm.size() + 44, row.fileBytes);
    QFile in(dir.filePath("in.wav"));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(wavFile(row.rate, row.channels, tone.pcm));
    in.close();

    auto graph = NewGraph();
    ComPtr<IBaseFilter> source, writer;
    ASSERT_EQ(
        graph->AddSourceFilter(in.fileName().toStdU16String().c_str(), u"Source", source.put()),
        S_OK);
    auto wavDest = ComPtr<IBaseFilter>::adopt(new TWavDestFilter);
    CoCreateInstance(CLSID_FileWriter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                     writer.putVoid());
    const QString out = dir.filePath("out.wav");
    writer.as<IFileSinkFilter>(IID_IFileSinkFilter)
        ->SetFileName(out.toStdU16String().c_str(), nullptr);
    graph->AddFilter(wavDest.get(), u"WavDest");
    graph->AddFilter(writer.get(), u"File writer");
    // Without a reference clock the graph runs as fast as it can instead of at playing speed.
    graph.as<IMediaFilter>(IID_IMediaFilter)->SetSyncSource(nullptr);
    // Connect may put other filters in between, such as a parser that turns the file's bytes into
    // audio samples. ConnectDirect below allows none, so the filter's output goes straight to the
    // writer.
    ASSERT_EQ(graph->Connect(FindPinByDirection(source.get(), PINDIR_OUTPUT).get(),
                             FindPinByName(wavDest.get(), u"In").get()),
              S_OK);
    ASSERT_EQ(graph->ConnectDirect(FindPinByName(wavDest.get(), u"Out").get(),
                                   FindPinByDirection(writer.get(), PINDIR_INPUT).get(), nullptr),
              S_OK);
    auto control = graph.as<IMediaControl>(IID_IMediaControl);
    ASSERT_EQ(control->Run(), S_OK);
    // Stopping before EC_COMPLETE could cut off samples still on their way to the writer.
    ASSERT_TRUE(WaitForGraphEvent(graph.get(), EC_COMPLETE, 10000));
    ASSERT_EQ(control->Stop(), S_OK);
    graph.reset();  // the writer lets the file go

    QFile got(out);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    const QByteArray bytes = got.readAll();
    ASSERT_EQ(bytes.size(), row.fileBytes);
    EXPECT_EQ(bytes.left(44), expectedHeader(row.rate, row.channels, quint32(tone.pcm.size())));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the whole sound data.
    EXPECT_TRUE(bytes.mid(44) == tone.pcm);
  }
}
}  // namespace
