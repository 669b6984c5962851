#pragma once

#include <QtGlobal>

// The waveform view's page arithmetic: which page shows a time, how far the
// pages overlap, how finely the picture is resampled and how the amplitude
// slider scales it. Times in ms.

// The page start that shows `t`, given the page showing now (`start`, -1 for
// none). Pages step by span - overlap; the page showing stays while it still
// holds `t` past its overlap.
qint64 PageForPos(qint64 t, qint64 start, qint32 spanMs, qint32 overlapMs);

// The overlap of a page: round(fraction x span), at least the minimum and at
// most the maximum (in seconds).
qint32 PageOverlapMs(double fraction, double minSeconds, double maxSeconds, qint32 spanMs);

// Picture points per second for a view `clientWidth` px wide (10 px margins
// each side) at a page span; at least 1.
quint32 PointsPerSecondFor(int clientWidth, qint32 spanMs);

// The gain (32 = 1.0) of amplitude slider position 1..98.
qint32 AmplitudeGain(int position);

// Where a page move goes: forward to the next page's start, back to the
// previous page's; past the media end it becomes the media length + 2.
qint64 PageMoveTarget(bool forward, qint64 pageStart, qint32 spanMs, qint32 overlapMs,
                      qint64 mediaMs);
