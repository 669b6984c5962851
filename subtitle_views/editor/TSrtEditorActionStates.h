#pragma once

// Which of the editor's row and cell actions are enabled, refreshed when a
// pop-up opens and after the selection moved.
struct TSrtEditorActionStates {
  bool Delete = false;
  bool MultiRowAdjShow = false;
  bool Merge = false;
  bool Add = false;
  bool Insert = false;
  bool SelectAll = false;
  bool Paste = false;  // only into the content column, never in compare view
  bool Copy = true;

  static TSrtEditorActionStates For(int selectedRows, bool compareView, bool contentColumnFocused) {
    TSrtEditorActionStates s;
    s.Delete = selectedRows > 0;
    s.MultiRowAdjShow = s.Merge = selectedRows > 1;
    s.Add = s.Insert = s.SelectAll = selectedRows == 1;
    s.Paste = !compareView && contentColumnFocused;
    return s;
  }
};
