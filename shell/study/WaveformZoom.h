#pragma once

#include <QtGlobal>

// The waveform view's zoom steps. Pages above 4096 ms grow or shrink by a step
// that rises with the page length; shorter pages halve or double. The page
// never falls below kMinWavePageMs, and on media longer than 200 ms it stays
// below the media length (media length - 100), so the view always has a
// positive span to divide by.
constexpr qint32 kMinWavePageMs = 100;

// `mediaLengthMs` 0 or less: unknown, no cap.
qint32 ZoomedWavePageMs(qint32 pageMs, bool zoomIn, qint32 mediaLengthMs);
