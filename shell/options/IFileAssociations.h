#pragma once

#include "shell/options/MediaExtensions.h"

// The file associations of the media extensions: the checked ones are made
// the program's, the others released (through the registrar or in-process).
// The association work implements it; the options window's button calls it.
class IFileAssociations {
 public:
  virtual ~IFileAssociations() = default;
  virtual void ApplyAssociations(const TMediaExtList &video, const TMediaExtList &audio) = 0;
};
