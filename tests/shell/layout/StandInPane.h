#pragma once

#include "platform/panels/IDockedPane.h"

#include <QColor>
#include <QLabel>
#include <QWidget>

// A label in `colour` with white text, as the stand-in panes and panels show.
QLabel *ColouredLabel(const QString &text, QColor colour, QWidget *parent);

// A pane window for the layout tests: a window whose coloured content panel
// docks the way the study windows' panels do, and which counts what the
// layout asked of it.
class StandInPane : public QWidget, public IDockedPane {
 public:
  StandInPane(const QString &name, QColor colour);

  QWidget *Self() override { return this; }
  void SetActiveLook(bool) override {}
  void SetStayOnTop(bool) override {}
  void SetStatus(const QString &) override {}
  void Dock(QWidget *parent) override;
  void After_changeparent(bool sameParent) override;
  void ShowCaptionBar(bool optionOn) override { CaptionOption = optionOn; }
  QWidget *ContentPanel() override;

  // True while the content shows in `slot` (given the slot's window shows).
  bool DockedIn(const QWidget *slot) const;

  QLabel *Content = nullptr;
  int Docks = 0;
  bool LastSameParent = false;
  bool CaptionOption = false;
  bool ThrowOnDock = false;
};
