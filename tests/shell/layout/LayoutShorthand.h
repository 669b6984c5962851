#pragma once

#include "shell/layout/LayoutRules.h"

// Short names that keep the tests' layout tables one row a line.
using M = LayoutMember;
inline constexpr M N = M::None;
