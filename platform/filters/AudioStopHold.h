#pragma once

#include "platform/filters/IAudioStopHold.h"

// The stop hold of every filter of a graph that has one (the audio renderers
// and the DSP filter). Main thread.
void SetGraphStopHold(IFilterGraph *graph, REFERENCE_TIME stop);
void ReleaseGraphStopHold(IFilterGraph *graph);
