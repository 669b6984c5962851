#pragma once

#include "shell/options/TOptionValues.h"

class TAAEffect;

// A text effect as the 24 numbers of "slTAAEffect" and back. Switches read as
// on when not 0; values outside their ranges are clamped, and a gradient style
// or texture mode that names none keeps the effect's own.
TEffectNumbers NumbersOfEffect(const TAAEffect &effect);
void ApplyEffectNumbers(const TEffectNumbers &numbers, TAAEffect &effect);
