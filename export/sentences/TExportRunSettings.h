#pragma once

#include "export/sentences/TMp3EncSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What both sentence exports are run with: the source, how its audio is
// written, where, the silence after each piece and the range.
struct TExportRunSettings {
  QString SourcePath;
  bool SourceIsMp3 = false;
  bool Direct = false;     // copy MPEG frames instead of re-encoding
  QByteArray SilenceUnit;  // one silent frame of the source's format (direct copy)
  TMp3EncSettings Mp3;
  QString Folder;  // ends with '/'
  QString Prefix;
  qint32 SilenceAfterMs = 1000;
  qint32 Percent = 150;  // the silence after as a multiple of the piece
  bool ByLength = false;
  qint32 RangeStartMs = 0;
  qint32 RangeEndMs = -1;
  bool RangeActive = false;
  qint32 DurationMs = 0;  // of the source
  QStringList Inputs;     // the files no output may replace
};
