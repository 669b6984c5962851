#pragma once

class TFmSrtBar;
class TMainLayoutPanels;
class TpnlLayOut_H;

// The main window's layout as the links that dock or size a pane see it: the
// subtitle bar, the panel layout and its panels. The main window implements
// it. Main thread only.
class IStudyLayout {
 public:
  virtual ~IStudyLayout() = default;

  virtual TFmSrtBar *SubtitleBar() const = 0;
  virtual TpnlLayOut_H *PanelLayout() const = 0;
  virtual TMainLayoutPanels *LayoutPanels() const = 0;
  virtual void FitSubtitleBarHeight() = 0;
};
