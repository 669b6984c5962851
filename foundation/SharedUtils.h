#pragma once

#include <QPoint>
#include <QString>

class TUnicCustomIniFile;
class QObject;

// The Windows version class of the running system. Linux is none of the
// classified Windows versions, so it is 0; no elevated helper is needed.
int OsClass();
bool OsNeedsElevatedHelper();

// The main window's screen state: 0 normal, 1 maximised, 3 full screen;
// ScreenStateBeforeFull keeps the value from before full screen.
extern quint8 MainScreenState;
extern quint8 ScreenStateBeforeFull;

// A window's remembered place; -999 and (-87, -87) mean "not set".
struct TfmP {
  QObject *owner = nullptr;
  int value1 = -999;
  int value2 = -999;
  QPoint point1{-87, -87};
  QPoint point2{-87, -87};
};

// A font as the settings store it: charset, colour (0xBBGGRR), pitch, size in
// points, style bits (1 bold, 2 italic, 4 underline, 8 strike-out) and name.
struct TFontSpec {
  int charset = 1;
  quint32 color = 0;
  int pitch = 0;
  int size = 9;
  int style = 0;
  QString name;
};

// Key "SlFont" of `section`: the six items joined by `delimiter`. Loading keeps
// the current value of every item that is missing or not a number.
void SaveLoadFontIni(TUnicCustomIniFile &ini, bool save, const QString &section, QChar delimiter,
                     TFontSpec &font);
