/*
 * Finds how long a file plays by running it in a filter graph of its own, which is released on
 * return, so calls share no graph.
 */
#include "export/sentences/TFmMplayer_DxGetDuration.h"

#include "platform/dshow/ClassTable.h"
#include "platform/dshow/Interfaces.h"
#include "platform/filters/SystemFilters.h"
#include "playback/graph/BuiltinFilters.h"

#include <QFileInfo>

qint32 TFmMplayer_DxGetDuration::GetDuration(const QString &path) {
  if (!QFileInfo(path).isFile()) return kFailed;
  RegisterSystemFilters();
  ComPtr<IGraphBuilder> graph;
  CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                   graph.putVoid());
  if (!graph) return kFailed;
  // Measuring needs no sound device, which a lesson may hold.
  if (auto decodeOnly = graph.as<IDecodeOnlyGraph>(IID_IDecodeOnlyGraph))
    decodeOnly->SetDecodeOnly(true);
  // The built-in filters are tried first, and RenderFile only if they fail.
  if (FAILED(RenderWithBuiltinFilters(path, graph.get(), QString(), false)) &&
      FAILED(graph->RenderFile(path.toStdU16String().c_str(), nullptr))) {
    return kFailed;
  }
  const auto control = graph.as<IMediaControl>(IID_IMediaControl);
  const auto seeking = graph.as<IMediaSeeking>(IID_IMediaSeeking);
  int64_t duration = 0;
  qint32 result = kFailed;
  // The duration comes in units of 100 ns, 10000 to the millisecond: 12345678 gives 1234.
  if (control && seeking && SUCCEEDED(control->Run()) && SUCCEEDED(seeking->GetDuration(&duration)))
    result = qint32(duration / 10000);
  // Also reached when running or reading the duration failed.
  if (control) control->Stop();
  return result;
}
