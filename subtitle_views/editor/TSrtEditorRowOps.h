#pragma once

#include <QString>

#include <functional>
#include <optional>

class QObject;
class TSrtHandle_base;
class TsubTAux_manager;

// The editor's row operations: insert, append, delete, merge and merge with
// the next row, each through the handle's notifying operations (so undo
// records it) with its confirmation and change notice. Each gives the row the
// editor then focuses, or nothing when the subtitle was left unchanged.
class TSrtEditorRowOps {
 public:
  // Asked before deleting or merging; true for Yes.
  using Asker = std::function<bool(const QString &question)>;

  // `source` names the editor in the change notices; `aux` (may be null) is
  // realigned after a row was added.
  void SetHandle(TSrtHandle_base *handle, QObject *source, TsubTAux_manager *aux);

  std::optional<int> Insert(int editedRow);
  std::optional<int> Append();
  std::optional<int> Delete(int first, int last);
  std::optional<int> Merge(int first, int last);
  std::optional<int> MergeNext(int editedRow);

  // `row` kept inside 0..count - 1; -1 when there are no rows.
  static int ClampRow(int row, int count);

  bool DeleteConfirm = true;
  bool MergeConfirm = true;
  Asker Ask;

 private:
  bool confirmed(bool ask, const QString &question) const;
  void sendNotice(int kind) const;
  bool hasRow(int row) const;

  TSrtHandle_base *m_handle = nullptr;
  QObject *m_source = nullptr;
  TsubTAux_manager *m_aux = nullptr;
};
