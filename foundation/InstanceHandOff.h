#pragma once

#include <QString>

class QObject;
class TInstanceServer;

// The message number of a hand-off from a second start of the program.
constexpr quint32 kHandOffMessage = 1224;

// When the command line names a media file and another instance runs on the
// same settings folder, writes the path into the transfer file, waits 50 ms,
// sends message 1224 with the path, and returns true: the caller then ends at
// once without any window. False when nothing was handed over.
bool HandOffToOtherInstance();

// Starts listening for hand-offs of later starts; the caller connects to
// TInstanceServer::received. Null when the channel can't be opened.
TInstanceServer *StartHandOffListener(QObject *parent);
