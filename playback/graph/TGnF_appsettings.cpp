/*
 * Hands out one shared, mutable settings object, built on first use.
 */
#include "playback/graph/TGnF_appsettings.h"

TGnF_appsettings &GetGnfAppSettings() {
  static TGnF_appsettings settings;
  return settings;
}
