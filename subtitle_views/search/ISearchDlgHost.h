#pragma once

// The window a find and replace dialog searches in: the subtitle editor or
// the subtitle viewer implements it and binds the dialog to its state; tests
// use fakes. Main thread only.
class ISearchDlgHost {
 public:
  virtual ~ISearchDlgHost() = default;
  // "搜尋": from the first row or the focus, as the state says.
  virtual void SearchFirst() = 0;
  // "找下一個": after the focus.
  virtual void FindNext() = 0;
  // The editor replaces in its rows and refreshes its views; the viewer's
  // dialog never calls these.
  virtual void ReplaceNext() {}
  virtual void ReplaceAll() {}
};
