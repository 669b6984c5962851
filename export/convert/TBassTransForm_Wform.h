#pragma once

#include "playback/engines/TBassTransForm_Base.h"

// The PCM decoder of the BASS converters: the base decoder as it is.
class TBassTransForm_Wform : public TBassTransForm_Base {};
