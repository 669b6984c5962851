/*
 * Builds the adapter for an engine kind and, where that engine shows a window, the objects behind
 * it. Those objects stay in members, so a later CreateAdapter call makes a new adapter around the
 * same window. PlaceWindows touches only the windows that exist already and creates none.
 */
#include "playback/engines/TEngineWindows.h"

#include "playback/engines/DvdController.h"
#include "playback/engines/DvdNavigator.h"
#include "playback/engines/DvdWindow.h"
#include "playback/engines/TFmFlash_Obj.h"
#include "playback/engines/TFmRealMediaObj.h"
#include "playback/engines/Tmp_base_fun_Bass.h"
#include "playback/engines/Tmp_base_fun_Dvd.h"
#include "playback/engines/Tmp_base_fun_Swf.h"
#include "playback/engines/Tmp_base_fun_rm.h"
#include "playback/player/Tmp_base.h"

TEngineWindows::TEngineWindows(IEngineHost &host, TFmFullscreen &fullscreen,
                               const QString &userFolder)
    : m_host(host), m_fullscreen(fullscreen), m_userFolder(userFolder) {}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
TEngineWindows::~TEngineWindows() = default;

std::unique_ptr<Tmp_base_fun> TEngineWindows::CreateAdapter(quint8 kind, Tmp_base &player) {
  switch (kind) {
    case kEngineRealMedia:
      if (!m_real) m_real = std::make_unique<TFmRealMediaObj>(m_host, m_fullscreen);
      // A failure leaves the host in place, so the next request tries the control again.
      if (!m_real->CreatePlayerControl()) return nullptr;
      return std::make_unique<Tmp_base_fun_rm>(player, *m_real);
    case kEngineFlash:
      if (!m_flash) m_flash = std::make_unique<TFmFlash_Obj>(m_host, m_fullscreen);
      m_flash->EnsureFlashControl();
      return std::make_unique<Tmp_base_fun_Swf>(player, *m_flash);
    case kEngineBass:
      return std::make_unique<Tmp_base_fun_Bass>(player);
    case kEngineDvd:
      // The window stands for all three DVD objects. Each is built from the one before, so they
      // are made in this order and destroyed in reverse, and the controller gets the clock of the
      // first player that asked.
      if (!m_dvdWindow) {
        m_dvdWindow = std::make_unique<DvdWindow>(m_host);
        m_dvdNavigator = std::make_unique<DvdNavigator>(m_dvdWindow->DvdGraph);
        m_dvdController = std::make_unique<DvdController>(*m_dvdNavigator, *m_dvdWindow,
                                                          player.Clock(), m_userFolder);
      }
      return std::make_unique<Tmp_base_fun_Dvd>(player, *m_dvdController);
    default:
      return nullptr;
  }
}

void TEngineWindows::PlaceWindows(quint8 engine) {
  // The argument means hide: true for every engine but the window's own.
  if (m_real) m_real->AttachToFilmPanel(engine != kEngineRealMedia);
  if (m_flash) m_flash->PlaceFlashPanel(engine != kEngineFlash);
  if (m_dvdController) m_dvdController->DvdShowVideoWindow(engine != kEngineDvd);
}
