/*
 * Chooses the handler a comparison runs on, then gives it the source.
 */
#include "subtitle_views/editor/TFmtool_docCompare_srtEditor.h"

void TFmtool_docCompare_srtEditor::SetSource(TSrtHandle_base *subtitle, TSrtHandle_base *reference,
                                             const QString &referenceText) {
  // Set first, because Handler() reads it.
  m_usesScript = reference == nullptr;
  Handler().SetSource(subtitle, reference, referenceText);
}
