/*
 * Hosts the Flash control in a panel that moves between this form, the film panel and the
 * full-screen form. Both placing the panel and going full screen create the control if it is
 * needed. The control's callbacks lead to the host: a loaded movie starts playing, a click
 * switches the sentence.
 */
#include "playback/engines/TFmFlash_Obj.h"

#include "playback/engines/ClientAlign.h"
#include "playback/engines/IEngineHost.h"
#include "playback/engines/TFmFullscreen.h"
#include "playback/engines/TQzShockwaveFlashEx.h"

QString TFmFlash_Obj::LastMovie;

TFmFlash_Obj::TFmFlash_Obj(IEngineHost &host, TFmFullscreen &fullscreen, QWidget *parent)
    : QWidget(parent), m_host(host), m_fullscreen(fullscreen) {
  setObjectName(QStringLiteral("FmFlash_Obj"));
  PnlFlash = new QWidget(this);
  PnlFlash->setObjectName(QStringLiteral("PnlFlash"));
}

// The panel may be a child of another window at this point, so it is deleted by hand, and the
// control goes with it as its child.
TFmFlash_Obj::~TFmFlash_Obj() { delete PnlFlash; }

void TFmFlash_Obj::EnsureFlashControl() {
  if (FlashControl) return;
  FlashControl = new TQzShockwaveFlashEx(PnlFlash);
  ++CreationCount;
  FlashControl->Menu = false;
  AlignClient(FlashControl, PnlFlash);
  FlashControl->OnReadyStateChange = [this](qint32 state) { Flash1ReadyStateChange(state); };
  // Clicks on the movie step sentences in full screen, as on the video.
  FlashControl->OnMouseDown = [this](qint32 button, QPoint) { m_host.SwitchSentence(button); };
}

void TFmFlash_Obj::PlaceFlashPanel(bool hide) {
  if (hide) {
    // Without a control there is no movie to stop, and the panel is left where it is.
    if (!FlashControl) return;
    FlashControl->Stop();
    PlaceUnaligned(PnlFlash, this);
    return;
  }
  EnsureFlashControl();
  AlignClient(PnlFlash, m_host.FilmPanel());
}

void TFmFlash_Obj::SetFullScreen(bool on) {
  if (PnlFlash->parentWidget() == this) PlaceFlashPanel(false);
  m_fullscreen.SetFullScreen(on);
  if (!on) {
    PlaceFlashPanel(false);
    return;
  }
  EnsureFlashControl();
  AlignClient(PnlFlash, &m_fullscreen);
}

bool TFmFlash_Obj::IsSameMovie() {
  if (!FlashControl) return false;
  const QString movie = FlashControl->Movie();
  const bool same = movie.compare(LastMovie, Qt::CaseInsensitive) == 0;
  // The check changes what it compares with: after "a.swf", the first call for "b.swf" gives false
  // and a second one true.
  LastMovie = movie;
  return same;
}

void TFmFlash_Obj::Flash1ReadyStateChange(qint32 state) {
  if (state == TShockwaveFlash::kReadyComplete) m_host.fileStartPlaying();
}
