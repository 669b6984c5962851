#pragma once

#include "tools/convert/TFmtool_batch_base.h"

// The batch subtitle converter: the LRC and SAMI files of a folder tree, each converted to SRT.
class TFmtool_subt_Trans_Batch : public TFmtool_batch_base {
  Q_OBJECT
 public:
  explicit TFmtool_subt_Trans_Batch(ISubtitleToolHost &host, QWidget *parent = nullptr);

 protected:
  QStringList SearchTypes() const override;
};
