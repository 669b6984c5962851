/*
 * Hands out one shared settings object, built on first use.
 */
#include "playback/TGnF_appsettings.h"

TGnF_appsettings &GetGnfAppSettings() {
  static TGnF_appsettings settings;
  return settings;
}
