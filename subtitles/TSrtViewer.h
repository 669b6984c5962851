#pragma once

#include "subtitles/TRxLinkNoting.h"

// The engine of the subtitle viewer: each line carries the hidden time range
// of its subtitle row.
class TSrtViewer : public TRxLinkNoting {
 public:
  using TRxLinkNoting::TRxLinkNoting;

  // Start and end of the row range in `line`; false and (-1, -1) without one.
  bool getLinkTimeText(const QString &line, qint32 *startMs, qint32 *endMs) const override;
  // The viewer's rows follow time order.
  QString MakeSSearch_Next_textord(int sortedIndex) const override;
};
