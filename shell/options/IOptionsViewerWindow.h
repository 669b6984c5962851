#pragma once

#include "foundation/SharedUtils.h"

#include <QtGlobal>

// What the options window changes at once in the bilingual subtitle viewer.
// The options window's host hands it over while the viewer exists. Main
// thread.
class IOptionsViewerWindow {
 public:
  virtual ~IOptionsViewerWindow() = default;

  // The text and time-tag (link) fonts; the viewer rebuilds its text.
  virtual void SetViewerFonts(const TFontSpec &text, const TFontSpec &timeTag) = 0;
  virtual void SetViewerBackground(quint32 color) = 0;
  virtual void SetViewerIndents(int tagSpacing, int secondLineIndent) = 0;
};
