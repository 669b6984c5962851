#pragma once

#include "playback/graph/CFGManager.h"

// A builder with the program's filter tables: the built-in sources, splitters
// and decoders found beside the program (rows whose file is missing dropped).
class CFGManagerCustom : public CFGManager {
 public:
  CFGManagerCustom(const QString &programFolder, const TGnF_appsettings &settings);
};
