#pragma once

#include "subtitle_views/search/TReplaceTextMatch.h"

#include <QPointer>

class TSrtHandle_base;

// The subtitle editor's find and replace over the raw texts of a subtitle's
// rows. Replacing records no undo step and sends no change notice: the editor
// refreshes its views after it.
class TReplaceTextMatch_SrtH : public TReplaceTextMatch {
 public:
  using TReplaceTextMatch::TReplaceTextMatch;

  void SetSubtitle(TSrtHandle_base *handle);
  // The first matching row from row 0 (FromStart) or Position, or from
  // Position whatever FromStart says (`resume`); it becomes Position. -1 when
  // none matches (Position stays).
  int FindFrom(bool resume);
  // The first press after a change only finds; later ones replace in the row
  // at Position and find the next match (-1 when none: Position goes back to 0).
  int ReplaceOne();
  // The number of rows changed.
  int ReplaceAll();

  int Position = 0;

 private:
  bool rowMatches(int row) const;
  // The number of occurrences replaced.
  int replaceInRow(int row);

  QPointer<TSrtHandle_base> m_handle;
};
