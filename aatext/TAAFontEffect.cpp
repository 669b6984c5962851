/*
 * Strips horizontal flags from the layout before handing it to store.
 */
#include "aatext/TAAFontEffect.h"

void TAAFontEffect::SetLayout(Qt::Alignment value) {
  store(FLayout, value & Qt::AlignVertical_Mask);
}
