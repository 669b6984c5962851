/*
 * Ties a canvas to a mask and a blend object that point back here, and measures text through the
 * mask.
 */
#include "subtitle_views/TAAFontW.h"

#include "subtitle_views/TAABlendW.h"

TAAFontW::TAAFontW(TAACanvas *canvas)
    : FCanvas(canvas),
      FMask(std::make_unique<TAAMaskW>(this)),
      FBlend(std::make_unique<TAABlendW>(this)) {}

TAAFontW::~TAAFontW() = default;

TAAMeasure TAAFontW::MeasureText(const QString &text) { return FMask->MeasureText(text); }
