/*
 * Builds a text control whose fonts and labels both report through Changed().
 */
#include "subtitle_views/TAACustomTextW.h"

TAACustomTextW::TAACustomTextW(QWidget *parent)
    : TAAGraphicControlW(parent), FFonts([this] { Changed(); }), FLabels([this] { Changed(); }) {}
