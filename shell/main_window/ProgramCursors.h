#pragma once

#include <QList>

// The program's own cursors and the numbers they are registered under with
// the screen (ScreenCursors). 106 and 111 are not used.
struct TProgramCursor {
  const char *name;
  int number;
};

constexpr int crDelete1 = 101;
constexpr int crSizeLR1 = 102;
constexpr int crSizeLR2 = 103;
constexpr int crNWPen = 104;
constexpr int crDame = 105;
constexpr int crARROW3 = 107;
constexpr int crARROW4 = 108;
constexpr int crHandPnt2 = 109;
constexpr int crArrowNezumi = 110;
constexpr int crArrowPause = 112;
constexpr int crHandFlat = 113;
constexpr int crUnav_Vnd_L = 114;
constexpr int crUnav_Vnd_R = 115;

const QList<TProgramCursor> &ProgramCursorTable();
// Draws every cursor of the table and registers it under its number.
void LoadProgramCursors();
// The numbers the waveform pane's sentence layer shows.
QList<int> WaveformCursorNumbers();
