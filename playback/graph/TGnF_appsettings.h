#pragma once

#include <QString>

#include <cstdint>

// The graph builder's settings: which video renderer the player adds, a
// preferred audio renderer, and the enable bits of the built-in sources,
// splitters and decoders.
struct TGnF_appsettings {
  uint8_t VideoRendererKind = 2;
  QString AudioRendererName;
  uint32_t SourceMask = 0x1BAB3C;
  uint32_t TransformMask = 0x61E;
};

// The program's one instance.
TGnF_appsettings &GetGnfAppSettings();
