/*
 * Hands both label lists a callback that runs this control's Changed().
 */
#include "aatext/TAACustomTextW.h"

TAACustomTextW::TAACustomTextW(QWidget *parent)
    : TAAGraphicControlW(parent), FFonts([this] { Changed(); }), FLabels([this] { Changed(); }) {}

#include "moc_TAACustomTextW.cpp"
