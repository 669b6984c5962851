#pragma once

#include "platform/panels/IDockedPane.h"

#include <memory>

// The note window's place in the docked layout while no note window is
// registered (a main window started without its study windows): an empty pane,
// so the layouts that show notes keep their shape.
class TNotePaneStandIn : public IDockedPane {
 public:
  TNotePaneStandIn();
  ~TNotePaneStandIn() override;

  QWidget *Self() override { return m_window.get(); }
  void SetActiveLook(bool) override {}
  void SetStayOnTop(bool) override {}
  void SetStatus(const QString &) override {}
  void Dock(QWidget *parent) override;
  void After_changeparent(bool) override {}
  void ShowCaptionBar(bool) override {}
  QWidget *ContentPanel() override { return m_content; }

 private:
  std::unique_ptr<QWidget> m_window;
  QWidget *m_content;
};
