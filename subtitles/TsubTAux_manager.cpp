/*
 * Pairs the rows of up to two auxiliary subtitle lists with main rows by nearest start time and
 * serves the auxiliary texts for a main row. SetHandles stores the handles and rebuilds; Rebuild
 * aligns each list into an index and caches its flattened texts. Row queries read just that index
 * and cache, so changed rows show only after another rebuild. MergeTextsByNearestStart uses the
 * same nearest-row search without any cache.
 */
#include "subtitles/TsubTAux_manager.h"

#include "foundation/TMediaFileManager.h"
#include "subtitles/TSrtHandle_base.h"

#include <QRegularExpression>

#include <cstdlib>

void TsubTAux_manager::SetHandles(TSrtHandle_base *main, TSrtHandle_base *aux1,
                                  TSrtHandle_base *aux2) {
  MainHandle = main;
  Aux1Handle = aux1;
  Aux2Handle = aux2;
  Rebuild();
}

void TsubTAux_manager::Align(const TSrtHandle_base *main, const TSrtHandle_base *aux,
                             QList<int> &index) {
  index.clear();
  const int mainCount = main->GetCount();
  if (mainCount <= 0) return;
  index.fill(-1, mainCount);
  int j = 0;
  const int auxCount = aux->GetCount();
  for (int i = 0; i < auxCount; ++i) {
    j = FindNearestRowByStart(main, aux->GetStart(i), j);
    // Later auxiliary rows overwrite earlier ones, so the entry ends as the last row assigned;
    // textForRow derives the first one from the previous entry.
    index[j] = i;
  }
  int last = -1;
  for (int &entry : index) {
    if (entry >= 0)
      last = entry;
    else if (last >= 0)
      entry = last + kNoneAssigned;
  }
}

QString TsubTAux_manager::FlattenText(const QString &text) const {
  // CR LF stands first in the pattern, so the pair becomes one replacement, not two.
  static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
  return QString(text).replace(breaks, BreakReplacement);
}

void TsubTAux_manager::Rebuild() {
  if (!MainHandle) return;
  if (Aux1Handle) Align(MainHandle, Aux1Handle, Aux1Index);
  if (Aux2Handle) Align(MainHandle, Aux2Handle, Aux2Index);
  // Cleared even when a handle is null: the old index then remains, but textForRow returns nothing
  // for an empty text list.
  Aux1Texts.clear();
  Aux2Texts.clear();
  const auto collect = [this](const TSrtHandle_base *aux, QStringList &texts) {
    if (!aux) return;
    for (int i = 0; i < aux->GetCount(); ++i) texts.append(FlattenText(aux->GetText(i)));
  };
  collect(Aux1Handle, Aux1Texts);
  collect(Aux2Handle, Aux2Texts);
}

QString TsubTAux_manager::textForRow(const QList<int> &index, const QStringList &texts,
                                     int mainRow) const {
  if (index.isEmpty() || texts.isEmpty() || mainRow < 0 || mainRow >= index.size()) return {};
  const int last = index[mainRow];
  if (last < 0 || last >= kNoneAssigned) return {};
  int first = 0;
  if (mainRow > 0) {
    // One past the last row used so far. With auxiliary rows 0-1 on main row 0, none on 1 and 2-3
    // on 2, the index is {1, 100001, 3}; main row 2 starts at 100002 - 100000 = 2.
    first = index[mainRow - 1] + 1;
    if (first >= kNoneAssigned) first -= kNoneAssigned;
  }
  // Stale lists (rows changed without Refresh) must not index past the texts.
  if (last < first || last >= texts.size()) return {};
  QString joined;
  for (int i = first; i <= last; ++i) {
    if (!joined.isEmpty()) joined += JoinSeparator;
    joined += texts[i];
    // The limit is tested from the fifth text on, so four or fewer are joined whole however long
    // they are.
    if (i > first + 3 && joined.size() > TextLimit) {
      joined += "......";
      break;
    }
  }
  return joined;
}

int FindNearestRowByStart(const TSrtHandle_base *handle, qint32 ms, int startRow) {
  const int count = handle->GetCount();
  // An empty handle gives 0, which is no valid row; both callers here return before searching one.
  int best = qBound(0, startRow, qMax(count - 1, 0));
  for (int row = best; row < count && ms >= handle->GetStart(row); ++row) best = row;
  // Rows starting at 1000 and 3000 tie for ms 2000 and the first is kept; 2001 takes the second.
  // The 64-bit difference cannot overflow.
  if (best + 1 < count && std::abs(qint64(ms) - handle->GetStart(best + 1)) <
                              std::abs(qint64(ms) - handle->GetStart(best)))
    ++best;
  return best;
}

void MergeTextsByNearestStart(const TSrtHandle_base *source, const QString &separator,
                              const TSrtHandle_base *owner, QStringList &lines) {
  lines.clear();
  const int ownerCount = owner->GetCount();
  if (ownerCount <= 0) return;
  QList<QList<int>> assigned(ownerCount);
  int j = 0;
  for (int r = 0; r < source->GetCount(); ++r) {
    j = FindNearestRowByStart(owner, source->GetStart(r), j);
    assigned[j].append(r);
  }
  // Owner rows without a nearest source row still add an empty line, which keeps lines parallel to
  // the owner's rows.
  for (const QList<int> &rows : std::as_const(assigned)) {
    QString line;
    for (int p = 0; p < rows.size(); ++p) {
      const QString text = source->GetText(rows[p]);
      if (IsNumberPlaceholder(text.toUtf8())) continue;
      if (p > 0) line += " " + separator + " ";
      line += text;
    }
    lines.append(line);
  }
}
