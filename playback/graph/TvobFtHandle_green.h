#pragma once

#include "platform/dshow/Interfaces.h"

#include <QString>

#include <memory>

class TftFactory_base;

// Builds the decoding chain of DVD files (".ifo"/".vob") from the filter files
// in the program's "system/directx/" folder: reader "ifoReader", splitter
// "mgsplitter", decoder "Vdecod" and two subtitle filters "VsSub1"/"VsSub2".
// Main thread.
class TvobFtHandle_green {
 public:
  TvobFtHandle_green();
  ~TvobFtHandle_green();
  TvobFtHandle_green(const TvobFtHandle_green &) = delete;
  TvobFtHandle_green &operator=(const TvobFtHandle_green &) = delete;

  // Stops at the first failed step and leaves what was added in the graph; the
  // caller checks the graph. Always 0.
  int BuildChain(IGraphBuilder *graph, const QString &fileName);

  // Whether the system makes the subtitle filter itself (asked once per run).
  bool SubtitleFilterRegistered() const { return m_subtitleRegistered; }
  // Whether set-up made factories for the subtitle filter's file.
  bool HasSubtitleFactories() const { return bool(m_subtitle1); }

 private:
  struct Filters;
  void SetUp();
  Filters MakeFilters();

  bool m_setUp = false;
  bool m_subtitleRegistered = false;
  std::unique_ptr<TftFactory_base> m_vtsReader;
  std::unique_ptr<TftFactory_base> m_splitter;
  std::unique_ptr<TftFactory_base> m_decoder;
  std::unique_ptr<TftFactory_base> m_subtitle1;
  std::unique_ptr<TftFactory_base> m_subtitle2;
};

// "VsSub" followed by the number: the subtitle filters' names in the graph.
QString VsSubName(int number);
