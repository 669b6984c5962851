/*
 * Moves one RealMedia control between three places: this form, the host's film panel and the
 * full-screen form. CreatePlayerControl makes it on first need; attaching it to the panel or the
 * full-screen form also refreshes RmVideoWindow. State changes come back through the control's
 * callback, and only the playing state goes on to the host.
 */
#include "playback/engines/TFmRealMediaObj.h"

#include "foundation/QzMessageBox.h"
#include "platform/filters/VideoWidget.h"
#include "playback/engines/ClientAlign.h"
#include "playback/engines/IEngineHost.h"
#include "playback/engines/TFmFullscreen.h"
#include "playback/engines/TRealPlayerCtl.h"

#include <QCoreApplication>
#include <QMenu>

TFmRealMediaObj::TFmRealMediaObj(IEngineHost &host, TFmFullscreen &fullscreen, QWidget *parent)
    : QWidget(parent), m_host(host), m_fullscreen(fullscreen) {
  setObjectName(QStringLiteral("FmRealMediaObj"));
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  mu_about = PopupMenu1->addAction(QStringLiteral("about"));
  mu_about->setObjectName(QStringLiteral("mu_about"));
  connect(mu_about, &QAction::triggered, this, &TFmRealMediaObj::mu_aboutClick);
}

// Deleted by hand because the control may be a child of the panel or the full-screen form just
// then, where this form's own child cleanup would not reach it.
TFmRealMediaObj::~TFmRealMediaObj() { delete RealControl; }

bool TFmRealMediaObj::CreatePlayerControl() {
  if (RealControl) return true;
  if (!TRealPlayerCtl::CanCreate()) return false;
  RealControl = new TRealPlayerCtl(this);
  ++CreationCount;
  AlignClient(RealControl, this);
  // Picture only: the learner's menu is ours, not the player's.
  RealControl->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(RealControl, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &at) { PopupMenu1->popup(RealControl->mapToGlobal(at)); });
  RealControl->OnPlayStateChange = [this](qint32 state) { RealAPlayStateChange(state); };
  RealControl->SetMaintainAspect(true);
  return true;
}

void TFmRealMediaObj::AttachToFilmPanel(bool hide) {
  if (hide) {
    if (!RealControl) return;
    RealControl->DoStop();
    AlignClient(RealControl, this);
    return;
  }
  if (!CreatePlayerControl()) return;
  AlignClient(RealControl, m_host.FilmPanel());
  CacheVideoWindow();
}

void TFmRealMediaObj::SetFullScreen(bool on) {
  // A control still at home, or not yet made, goes to the film panel first. If creation fails, the
  // next line returns before the full-screen form is touched.
  if (!RealControl || RealControl->parentWidget() == this) AttachToFilmPanel(false);
  if (!RealControl) return;
  m_fullscreen.SetFullScreen(on);
  if (!on) {
    AttachToFilmPanel(false);
    return;
  }
  AlignClient(RealControl, &m_fullscreen);
  QCoreApplication::processEvents();
  CacheVideoWindow();
}

void TFmRealMediaObj::CacheVideoWindow() {
  RmVideoWindow = RealControl ? RealControl->ImageWindow() : nullptr;
}

void TFmRealMediaObj::RealAPlayStateChange(qint32 state) {
  // Going from paused back to playing is a state change too, so a resume also reaches the host.
  if (state == TRealPlayerCtl::kStatePlaying) m_host.fileStartPlaying();
}

void TFmRealMediaObj::mu_aboutClick() { QzMessageBox(QStringLiteral("Real!")); }
