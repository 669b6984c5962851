#pragma once

#include "platform/dshow/Com.h"
#include "platform/dshow/Interfaces.h"

#include <vector>

// The filters in a graph now, held; empty for no graph or when it cannot list them.
std::vector<ComPtr<IBaseFilter>> GraphFilters(IFilterGraph *graph);
