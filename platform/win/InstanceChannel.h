#pragma once

#include <QString>

#include <functional>

// The channel between a second start of the program and the running one: a
// local socket named from the settings folder and the user id, beside the lock
// file of its one owner (TInstanceLock). Socket and lock sit in the user's
// runtime folder when that folder is the user's own and closed to others, else
// in "handoff/" inside the settings folder (mode 0700). Both ends check that the
// peer runs as the same user.
namespace InstanceChannel {

// Empty when no such folder can be had (a "handoff/" folder of another account).
QString SocketFolder(const QString &settingsFolder);
QString SocketPath(const QString &settingsFolder);  // empty as above
QString LockPath(const QString &settingsFolder);    // empty as above

// True when the process at the other end of the connected local socket `fd`
// runs as this user.
bool PeerIsSameUser(qintptr fd);

// What a waiting start can see of the channel's owner, read from the system.
// A busy owner's processor time grows; a starved or slowed one is ready to run
// or waits for the disk; one that answers other starts is working through
// them. Only an owner that does none of these is stopped or hung.
struct OwnerSample {
  qint64 cpuTicks = -1;    // processor time used so far; -1 when no owner process is known
  bool runnable = false;   // a thread of it runs, waits for a processor or for the disk
  qint64 answerMark = -1;  // changes each time the owner answers a start; -1 before any
};
OwnerSample SampleOwner(const QString &settingsFolder);

// Said by the owner each time it has answered a start (see answerMark).
void MarkAnswered(const QString &socketPath);

// One attempt to send a message to the instance listening for `settingsFolder`:
// connects (sleeping up to 100 ms while the owner's queue is full), runs
// `onConnected`, sends the frame and waits for the owner's receipt. While it
// waits it asks `keepWaiting` about every 100 ms and gives up when that says
// no. False when nobody of this user answered. Needs no application object.
bool Send(const QString &settingsFolder, quint32 message, const QString &text,
          const std::function<void()> &onConnected, const std::function<bool()> &keepWaiting);

}  // namespace InstanceChannel
