/*
 * Walks the rows of a subtitle for find and replace, with Position as the row that single steps
 * work from. FindFrom sets it to the match, ReplaceOne changes that row and searches on from the
 * one below, and ReplaceAll leaves it alone. Without a subtitle, finds give -1 and ReplaceAll
 * gives 0.
 */
#include "subtitle_views/search/TReplaceTextMatch_SrtH.h"

#include "subtitle_views/search/TMultiTextMatch.h"
#include "subtitles/TSrtHandle_base.h"

void TReplaceTextMatch_SrtH::SetSubtitle(TSrtHandle_base *handle) { m_handle = handle; }

bool TReplaceTextMatch_SrtH::rowMatches(int row) const {
  return TMultiTextMatch::FindWide(FindText, m_handle->GetRawText(row), OptionsWord()) > 0;
}

int TReplaceTextMatch_SrtH::FindFrom(bool resume) {
  if (!m_handle) return -1;
  // The start row itself is tested, so with `resume` a match at Position is found again unless the
  // caller moves on first.
  const int start = std::max(resume || !FromStart ? Position : 0, 0);
  for (int row = start; row < m_handle->GetCount(); ++row) {
    if (!rowMatches(row)) continue;
    Position = row;
    return row;
  }
  return -1;
}

int TReplaceTextMatch_SrtH::replaceInRow(int row) {
  QString replaced;
  const int count =
      ReplaceInText(m_handle->GetRawText(row), FindText, replaced, OptionsWord(), ReplaceText);
  // Through the row's setter with texts, so the shown text follows the new one.
  if (count > 0)
    m_handle->SetRowCore(row, m_handle->GetStart(row), m_handle->GetEnd(row), replaced, true);
  return count;
}

int TReplaceTextMatch_SrtH::ReplaceOne() {
  if (SearchChanged) {
    SearchChanged = false;
    return FindFrom(false);
  }
  if (!m_handle || Position < 0 || Position >= m_handle->GetCount()) return -1;
  replaceInRow(Position);
  m_handle->SetModified(true);
  // After row 4 the search goes on from row 5, even with FromStart; otherwise a replacement
  // containing the search text would be found again.
  Position = Position + 1;
  const int next = FindFrom(true);
  if (next < 0) Position = 0;
  return next;
}

int TReplaceTextMatch_SrtH::ReplaceAll() {
  if (!m_handle) return 0;
  int count = 0;
  for (int row = std::max(FromStart ? 0 : Position, 0); row < m_handle->GetCount(); ++row) {
    // Three occurrences in one row add 1.
    if (replaceInRow(row) > 0) ++count;
  }
  if (count > 0) m_handle->SetModified(true);
  return count;
}
