#pragma once

#include <QString>

#include <memory>

class DvdController;
class DvdNavigator;
class DvdWindow;
class IEngineHost;
class TFmFlash_Obj;
class TFmFullscreen;
class TFmRealMediaObj;
class Tmp_base;
class Tmp_base_fun;

// The engines that play in windows of their own: the RealMedia and Flash hosts
// and the DVD window with its controller, each created on first use and kept
// for the run. It makes the player's adapters of the RealMedia, Flash, BASS and
// DVD engines (Tmp_base::AdapterFactory), and after each engine choice gives
// the film panel to the window of the current engine (Tmp_base::OnWindowStep).
// Main thread.
class TEngineWindows {
 public:
  TEngineWindows(IEngineHost &host, TFmFullscreen &fullscreen, const QString &userFolder);
  ~TEngineWindows();

  // nullptr for DirectShow, and for RealMedia when its control cannot be made.
  std::unique_ptr<Tmp_base_fun> CreateAdapter(quint8 kind, Tmp_base &player);
  // DirectShow and BASS: every window gives its place back. Otherwise the
  // window of the engine takes the film panel and the others give it back.
  void PlaceWindows(quint8 engine);

  TFmRealMediaObj *RealMedia() const { return m_real.get(); }
  TFmFlash_Obj *Flash() const { return m_flash.get(); }
  DvdController *Dvd() const { return m_dvdController.get(); }
  DvdWindow *DvdVideo() const { return m_dvdWindow.get(); }

 private:
  IEngineHost &m_host;
  TFmFullscreen &m_fullscreen;
  QString m_userFolder;
  std::unique_ptr<TFmRealMediaObj> m_real;
  std::unique_ptr<TFmFlash_Obj> m_flash;
  std::unique_ptr<DvdWindow> m_dvdWindow;
  std::unique_ptr<DvdNavigator> m_dvdNavigator;
  std::unique_ptr<DvdController> m_dvdController;
};
