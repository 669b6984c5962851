#pragma once

// Size limits of a control in pixels; 0 means no limit. Plain values, so
// model code can compute them without a widget library.
struct TSizeConstraints {
  int MinWidth = 0;
  int MinHeight = 0;
  int MaxWidth = 0;
  int MaxHeight = 0;

  int ConstrainWidth(int width) const { return Constrain(width, MinWidth, MaxWidth); }
  int ConstrainHeight(int height) const { return Constrain(height, MinHeight, MaxHeight); }
  bool operator==(const TSizeConstraints &) const = default;

 private:
  static int Constrain(int value, int min, int max) {
    if (max > 0 && value > max) value = max;
    if (value < min) value = min;
    return value < 0 ? 0 : value;
  }
};
