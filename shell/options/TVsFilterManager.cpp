/*
 * Opens the settings dialog for a subtitle renderer by name, once the current graph is known to
 * hold one with the settings interface.
 */
#include "shell/options/TVsFilterManager.h"

#include "playback/graph/TvobFtHandle_green.h"

#include <QWidget>

TVsFilterManager::TVsFilterManager(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("VsFilterManager"));
  RunDialog = [](TFmVsFilter_cfgDlg &dialog) { return dialog.exec(); };
}

void TVsFilterManager::ConfigFilter1() { ConfigFilterByName(VsSubName(1)); }
void TVsFilterManager::ConfigFilter2() { ConfigFilterByName(VsSubName(2)); }

void TVsFilterManager::ConfigFilterByName(const QString &name) {
  if (!FindVsFilter(m_graph ? m_graph() : nullptr, name)) return;
  // The dialog gets the graph source, not a graph pointer. An owner that isn't a widget leaves it
  // without a parent.
  TFmVsFilter_cfgDlg dialog(m_graph, qobject_cast<QWidget *>(parent()));
  dialog.Open(name);
  if (RunDialog) RunDialog(dialog);
}

#include "moc_TVsFilterManager.cpp"
