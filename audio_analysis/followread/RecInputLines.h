#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Which input line of a recording device the settings form offers and takes.
// Names compare without case.

// Lines taken first when nothing was chosen: the microphone and master
// volume, by the names sound cards give them.
const QStringList &PreferredInputLineNames();
// Lines never offered: they carry the computer's own sound, not the learner.
const QStringList &NeverOfferedInputLineNames();

// The line to enable among a device's lines: the remembered id when it is one
// of them, else the first preferred line, else the first line; -1 when the
// device has none.
int ChooseInputLine(const QStringList &lines, int rememberedId);

struct TOfferedInputLine {
  int Id;  // index among the device's lines
  QString Name;
};
// The device's lines without the never-offered ones, in order.
QList<TOfferedInputLine> OfferedInputLines(const QStringList &lines);

// The report when no line is left to offer: the device and its lines before
// and after the never-offered ones went.
QString MissingInputLineReport(int deviceId, const QString &deviceName, const QStringList &lines,
                               const QList<TOfferedInputLine> &offered);
