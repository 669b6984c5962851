#pragma once

#include <QString>

// Short names of a file list: each name loses the beginning and the end it
// shares with the name above it, shown as "..." (a shared beginning of up to
// HeadShown characters stays in full; digits at its end go back to the name,
// so "lesson01"/"lesson02" keep their numbers). Results are in lower case.
class TRemoveBEText {
 public:
  // "lesson01_part.mp3" after "lesson02_part.mp3" gives "...01...".
  QString Shorten(const QString &previous, const QString &current);

  QString Previous, Current;            // the names given
  QString PreviousLower, CurrentLower;  // their lower-case forms
  QString Ellipsis = QStringLiteral("...");
  int HeadShown = 5;                   // the longest shared beginning shown in full
  int TailShown = 0;                   // the longest shared end shown in full
  int HeadLength = 0, TailLength = 0;  // shared characters found
  QString Result;
};
