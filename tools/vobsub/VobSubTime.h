#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct VobSubTimePair {
  qint32 startMs = 0;
  qint32 stopMs = 0;
};

// "hh:mm:ss,mmm" of a time in milliseconds.
QString FormatVobSubTime(qint32 ms);

// The SRT rows of the pairs: the counter from 1, "start --> stop" and a line of one blank.
QStringList VobSubSrtLines(const QList<VobSubTimePair> &pairs);
