#pragma once

#include "subtitle_views/search/TFmSearchDlg_base.h"

// The note window's find dialog: the find page only; its replace buttons
// keep the histories and change no text. A search without a hit says so.
class TFmNote_SearchDlg : public TFmSearchDlg_base {
 public:
  explicit TFmNote_SearchDlg(ISearchDlgHost &host, QWidget *parent = nullptr);
  // LoadState, on the find page whatever the state's mode.
  void Bind(TReplaceTextMatch *state);
  // The note holds no (further) match of the find text; false hides the word again.
  void ShowNotFound(bool notFound);

  QLabel *lbNotFound;
};
