/*
 * Creates the mask and blender with this engine as their owner; measuring goes to the mask.
 */
#include "aatext/TAAFontW.h"

#include "aatext/TAABlendW.h"

TAAFontW::TAAFontW(TAACanvas *canvas)
    : FCanvas(canvas),
      FMask(std::make_unique<TAAMaskW>(this)),
      FBlend(std::make_unique<TAABlendW>(this)) {}

// Defined here because unique_ptr needs the complete TAABlendW to delete it.
TAAFontW::~TAAFontW() = default;

TAAMeasure TAAFontW::MeasureText(const QString &text) { return FMask->MeasureText(text); }
