/*
 * Swaps the filter behind a graph's source for an Mpeg Splitter and rejoins the neighbours.
 * BuildChain stops early when that filter already bears the splitter's name. Otherwise it notes
 * the neighbours' pins, makes the replacement, takes the old filter out, then adds and connects
 * the new one. A failure after the old filter has gone is not rolled back.
 */
#include "playback/graph/TvobFilterHandler.h"

#include "playback/graph/FilterFolders.h"
#include "playback/graph/FilterLoader.h"
#include "playback/graph/GraphRoutines.h"

#include "foundation/QzMessageBox.h"

#include "platform/dshow/ClassTable.h"

namespace {
constexpr CLSID kMpegSplitter = {
    0xDC257063, 0x045F, 0x4BE2, {0xBD, 0x5B, 0xE1, 0x22, 0x79, 0xC4, 0x64, 0xF0}};
const QString kSplitterName = QStringLiteral("Mpeg Splitter");

// The system's class first, else the program's own filter file of that class.
ComPtr<IBaseFilter> makeMpegSplitter() {
  ComPtr<IBaseFilter> splitter;
  if (SUCCEEDED(CoCreateInstance(kMpegSplitter, nullptr,
                                 CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER, IID_IBaseFilter,
                                 splitter.putVoid())) &&
      splitter)
    return splitter;
  // The result is not looked at; the caller tests the returned pointer instead.
  LoadFilterFromFile(MpcBiFolder() + QStringLiteral("MpegSplitter.ax"), kMpegSplitter, &splitter);
  return splitter;
}
}  // namespace

int TvobFilterHandler::BuildChain(IGraphBuilder *graph, bool requireSource,
                                  ComPtr<IBaseFilter> *splitter) {
  splitter->reset();
  ComPtr<IBaseFilter> found;
  // Only the presence of a source counts here; found is not used again.
  if (requireSource && !FindConnectedSourceFilter(graph, &found)) return -1;
  ComPtr<IBaseFilter> current;
  if (!FilterAfterSource(graph, &current)) return -1;
  // Goes by the filter's name in the graph, not its class id, so one added as "mpeg splitter"
  // counts as already in place.
  if (FilterNameOf(current.get()).compare(kSplitterName, Qt::CaseInsensitive) == 0) {
    *splitter = current;
    return 0;
  }
  // These pins belong to the neighbours and outlast the old filter. They have to be fetched now,
  // since disconnecting loses the way to them.
  ComPtr<IPin> inputPeer, audioPeer, otherPeer;
  GetFilterPeers(current.get(), &inputPeer, &audioPeer, &otherPeer);
  // Made before the old splitter goes, so a failure leaves the graph as it was.
  const ComPtr<IBaseFilter> replacement = makeMpegSplitter();
  if (!replacement) {
    QzMessageBox(QStringLiteral("Cannot find the file \"MpegSplitter.ax\"."));
    return -1;
  }
  DisconnectFilterPins(graph, current.get());
  if (FAILED(graph->AddFilter(replacement.get(), kSplitterName.toStdU16String().c_str())))
    return -1;
  // inputPeer is the upstream output pin that fed the old splitter.
  if (!inputPeer || FAILED(ConnectPinToFilter(graph, inputPeer.get(), replacement.get())))
    return -1;
  // The result is ignored, so 0 comes back even when no output was joined.
  ConnectSplitterOutputs(graph, replacement.get(), audioPeer.get(), otherPeer.get());
  *splitter = replacement;
  return 0;
}
