#pragma once

#include "shell/options/TFmVsFilter_cfgDlg.h"

#include <QObject>

// Opens the settings of the subtitle renderers "VsSub1" and "VsSub2" of the
// player's graph. The main window owns one; its commands ActVsSubShowOpt1 and
// ActVsSubShowOpt2 call ConfigFilter1 and ConfigFilter2. Main thread.
class TVsFilterManager : public QObject {
  Q_OBJECT

 public:
  explicit TVsFilterManager(QObject *owner = nullptr);

  // The player's graph (empty while no file is open).
  void SetGraphSource(TFmVsFilter_cfgDlg::GraphSource graph) { m_graph = std::move(graph); }
  // Runs the dialog modally and gives its result; tests replace it.
  std::function<int(TFmVsFilter_cfgDlg &dialog)> RunDialog;

  void ConfigFilter1();
  void ConfigFilter2();
  // Silently does nothing when the graph holds no filter of that name or the
  // filter lacks the settings interface.
  void ConfigFilterByName(const QString &name);

 private:
  TFmVsFilter_cfgDlg::GraphSource m_graph;
};
