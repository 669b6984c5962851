#include "GraphTestKit.h"

#include "platform/dshow/BaseFilter.h"
#include "platform/dshow/ClassTable.h"
#include "platform/dshow/MediaSample.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Stands for a filter that sends a byte stream whose sample times are byte
// positions (a WAV maker): the test pushes its samples by hand.
class StreamPusher final : public CBaseFilter {
 public:
  StreamPusher() : CBaseFilter(GUID_NULL, u"Pusher") { m_out = addPin(u"Out", PINDIR_OUTPUT); }
  HRESULT checkMediaType(CBasePin *, const CMediaType &mt) override {
    return mt.majortype == MEDIATYPE_Stream ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
  }
  HRESULT getMediaType(CBasePin *, int index, CMediaType *mt) override {
    if (index != 0) return S_FALSE;
    mt->majortype = MEDIATYPE_Stream;
    mt->subtype = MEDIASUBTYPE_WAVE;
    return S_OK;
  }
  HRESULT push(const QByteArray &bytes, REFERENCE_TIME at) {
    auto sample = CMediaSample::make(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                     size_t(bytes.size()), at, at + bytes.size());
    return m_out->deliver(sample.get());
  }
  CBasePin *m_out;
};

QByteArray readAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Recording: the data lands at its byte positions and can be read while the
// graph runs; after the stop the filter upstream writes its header in front.
TEST(FileWriter, WritesAtBytePositionsAndTakesAHeaderAfterStop) {
  QTemporaryDir dir;
  const QString path = dir.filePath("record_mySnd0.wav");
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write(QByteArray(5000, 'x'));  // a previous, longer recording
  old.close();

  auto graph = NewGraph();
  auto pusher = ComPtr<StreamPusher>::adopt(new StreamPusher);
  ComPtr<IBaseFilter> writer;
  CoCreateInstance(CLSID_FileWriter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                   writer.putVoid());
  ASSERT_EQ(writer.as<IFileSinkFilter>(IID_IFileSinkFilter)
                ->SetFileName(path.toStdU16String().c_str(), nullptr),
            S_OK);
  graph->AddFilter(pusher.get(), u"Pusher");
  graph->AddFilter(writer.get(), u"File writer");
  ComPtr<IPin> in = FindPinByDirection(writer.get(), PINDIR_INPUT);
  ASSERT_EQ(graph->ConnectDirect(FindPinByDirection(pusher.get(), PINDIR_OUTPUT).get(), in.get(),
                                 nullptr),
            S_OK);
  graph.as<IMediaFilter>(IID_IMediaFilter)->SetSyncSource(nullptr);
  auto control = graph.as<IMediaControl>(IID_IMediaControl);
  ASSERT_EQ(control->Run(), S_OK);

  const QByteArray first(100, 'a'), second(60, 'b');
  ASSERT_EQ(pusher->push(first, 44), S_OK);
  ASSERT_EQ(pusher->push(second, 144), S_OK);
  QByteArray growing = readAll(path);
  ASSERT_EQ(growing.size(), 204);
  EXPECT_EQ(growing.mid(44), first + second);

  ASSERT_EQ(control->Stop(), S_OK);
  auto stream = in.as<IStream>(IID_IStream);
  ASSERT_TRUE(stream);
  uint64_t at = 1;
  ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, &at), S_OK);
  EXPECT_EQ(at, 0u);
  const QByteArray header(44, 'H');
  ULONG written = 0;
  ASSERT_EQ(stream->Write(header.constData(), ULONG(header.size()), &written), S_OK);
  EXPECT_EQ(written, 44u);
  EXPECT_EQ(stream->Seek(-1, STREAM_SEEK_SET, nullptr), E_INVALIDARG);
  EXPECT_EQ(readAll(path), header + first + second);

  // The next run starts the file afresh.
  ASSERT_EQ(control->Run(), S_OK);
  ASSERT_EQ(pusher->push(second, 44), S_OK);
  control->Stop();
  EXPECT_EQ(readAll(path), QByteArray(44, '\0') + second);
}
}  // namespace
