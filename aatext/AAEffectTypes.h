#pragma once

#include <algorithm>

// Value ranges of the text-effect settings.
constexpr int kAlphaMax = 100;   // opacity in percent
constexpr int kBlurMax = 100;    // blur strength
constexpr int kOffsetMin = -20;  // shadow offset
constexpr int kOffsetMax = 20;
constexpr int kSprayMax = 100;
constexpr int kOutSkinDepthMin = 1;
constexpr int kOutSkinDepthMax = 20;
constexpr int kAngleMin = -360;  // degrees
constexpr int kAngleMax = 360;
constexpr int kNoiseMax = 255;

enum TGradualStyle {
  gsLeftToRight = 0,
  gsRightToLeft = 1,
  gsTopToBottom = 2,
  gsBottomToTop = 3,
  gsCenterToLR = 4,
  gsCenterToTB = 5
};

enum TTextureMode { tmTiled = 0, tmStretched = 1, tmCenter = 2, tmNormal = 3 };

inline int ClampAlpha(int v) { return std::clamp(v, 0, kAlphaMax); }
