#pragma once

// The subtitle viewer (TFmSrtViewer), as the subtitle manager uses it. The
// main window registers an implementation while the viewer exists.
class ISubtViewerView {
 public:
  virtual ~ISubtViewerView() = default;
  virtual bool PanelVisible() = 0;
  virtual void SetSwitchPending() = 0;
  virtual void SwitchIfPending() = 0;
};
