#pragma once

#include <QString>

class QWidget;

// The sender value with which the main window's layout runs the show command
// of a pane window: the layout docks the window itself, so the command must
// not ask for it to be docked.
constexpr int LayoutMarker = -3;

// A study window whose content can be docked as a pane into the main window's
// layout (the note window, subtitle editor, dictionary pane and subtitle
// viewer implement it). It lives down here because those windows sit in
// lower folders than the main window. Main thread only.
class IDockedPane {
 public:
  virtual ~IDockedPane() = default;

  // The window itself.
  virtual QWidget *Self() = 0;
  // Paints the pane's own caption bar as active or inactive.
  virtual void SetActiveLook(bool active) = 0;
  // Keeps the window above others (without moving or sizing it) or not.
  virtual void SetStayOnTop(bool on) = 0;
  virtual void SetStatus(const QString &text) = 0;
  // Moves the content into `parent`: none hides the window and its content;
  // the window itself shows the content in the window; any other control
  // hides the window and shows the content in that control, filling it.
  virtual void Dock(QWidget *parent) = 0;
  // Runs after every Dock; `sameParent` tells whether the content stayed put.
  virtual void After_changeparent(bool sameParent) = 0;
  // Shows the caption bar as the pane-caption option asks: the note window
  // shows it when the option is on and its content is docked elsewhere; the
  // other panes keep it hidden.
  virtual void ShowCaptionBar(bool optionOn) = 0;
  // The panel that is docked (its alignment is set to fill by the layout).
  virtual QWidget *ContentPanel() = 0;
};
