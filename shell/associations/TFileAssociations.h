#pragma once

#include "shell/options/IFileAssociations.h"

#include <QString>

// The options window's association button: when the system needs the
// elevated registrar, the lists go to the user's tmp folder and the registrar
// is started (no wait, result ignored); otherwise they are applied here. A
// failed write is reported with the message box. Main thread only.
class TFileAssociations : public IFileAssociations {
 public:
  void ApplyAssociations(const TMediaExtList &video, const TMediaExtList &audio) override;

  // The registrar beside the program: "system/FileAssoci/tarnlink".
  static QString RegistrarFile();
};
