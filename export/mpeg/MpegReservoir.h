#pragma once

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

// A layer III frame may keep part of its data in the frames before it (the
// bit reservoir, up to 511 bytes); a frame-by-frame copy that starts without
// them plays silence, or noise from whatever stood before it, for its first
// frames. These give a copy whose first frame stands at framePos the frames
// that hold those bytes, walking back never into a Xing/Info/VBRI frame, past
// the first frame or over frames with a check word.

// Where those frames begin; framePos when none are needed or found.
qint64 ReservoirLeadInStart(QIODevice &stream, qint64 framePos);
// Those frames, made silent (their granules read no data), so they only hand
// their bytes on to the first frames; empty when none.
QByteArray ReservoirLeadIn(QIODevice &stream, qint64 framePos);
// Of whole frames that stood before a copy's first frame, the last ones
// that together hold the most any frame may use (511 bytes of data), made
// silent; all of them when they hold less; empty when the bytes are not
// layer III frames from their first byte on.
QByteArray SilencedReservoirTail(const QByteArray &frames);
// How many layer III frames at the start of the bytes read no data (every
// granule's part2_3_length is 0), so decode to silence: the silent frames a
// lead-in or a silence unit is made of.
int SilentFramesAtStart(const char *bytes, qint64 count);
