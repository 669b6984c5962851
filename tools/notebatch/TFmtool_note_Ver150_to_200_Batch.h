#pragma once

#include "tools/convert/TFmtool_batch_base.h"

// The batch note converter: the ".note.rtf" files of a folder tree converted from the old link
// form to time tags; there is one file type and a destination is always overwritten.
class TFmtool_note_Ver150_to_200_Batch : public TFmtool_batch_base {
  Q_OBJECT
 public:
  explicit TFmtool_note_Ver150_to_200_Batch(ISubtitleToolHost &host, QWidget *parent = nullptr);

 protected:
  QStringList SearchTypes() const override;
};
