#pragma once

#include "subtitle_views/editor/TSrtEdor_compH_script.h"
#include "subtitle_views/editor/TSrtEdor_compH_sentence.h"

#include <QString>
#include <QStringList>

class TSrtHandle_base;

// Holds the two comparison handlers and runs the one the current source needs:
// sentence by sentence with a reference subtitle, as one script without.
class TFmtool_docCompare_srtEditor {
 public:
  void SetSource(TSrtHandle_base *subtitle, TSrtHandle_base *reference,
                 const QString &referenceText);
  void Run() { Handler().Run(); }
  QStringList GetRowResults() const { return Handler().GetRowResults(); }

  TSrtEdor_compH_base &Handler() {
    return m_usesScript ? static_cast<TSrtEdor_compH_base &>(m_script) : m_sentence;
  }
  const TSrtEdor_compH_base &Handler() const {
    return m_usesScript ? static_cast<const TSrtEdor_compH_base &>(m_script) : m_sentence;
  }
  const TSrtEdor_compH_sentence &Sentence() const { return m_sentence; }

 private:
  TSrtEdor_compH_script m_script;
  TSrtEdor_compH_sentence m_sentence;
  bool m_usesScript = true;
};
