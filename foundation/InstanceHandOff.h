#pragma once

#include "foundation/THandOffWait.h"

#include <QByteArrayList>
#include <QString>

#include <optional>

class QObject;
class TInstanceServer;

// The message number of a hand-off from a second start of the program.
constexpr quint32 kHandOffMessage = 1224;

// What a start does after the hand-off step.
enum class THandOffResult {
  RunHere,     // no other live instance took the file (or none was named): go on
  HandedOver,  // the running instance has the file: end at once, without a window
  NoAnswer,    // the running instance did not answer in time (after a message): end
};

// How long a start with a media file waits for the running instance before
// it gives up with a message (THandOffWait): kHandOffWaitMs after the instance
// last showed it works (a stopped or hung one), and kHandOffAnswerWaitMs after
// it last answered any start (one that works on without answering, as when
// stuck opening a file). A busy or starved instance working through many starts
// at once is waited for as long as it takes.
constexpr int kHandOffWaitMs = 10000;
constexpr int kHandOffAnswerWaitMs = 60000;

// One live instance at a time owns the settings folder's hand-off channel: the
// first start that finds no owner becomes it (also without a media file). A
// later start with a media file writes the transfer file and sends message
// 1224 with the path to the owner, waiting for its receipt (a busy owner's
// too); one without a media file runs as a second full instance that never
// takes the channel. When the owner ends while a start waits, that start becomes the
// owner and opens the file itself.
THandOffResult HandOffToOtherInstance(int waitMs = kHandOffWaitMs,
                                      int answerWaitMs = kHandOffAnswerWaitMs);

// The same without the message when the owner does not answer: it needs no
// application object, so a start runs it before the window system exists.
THandOffResult TryHandOff(int waitMs = kHandOffWaitMs, int answerWaitMs = kHandOffAnswerWaitMs);
// The same with the owner seen through `sampleOwner`, asked once per check of
// the waiting start.
THandOffResult TryHandOff(int waitMs, int answerWaitMs, const THandOffWait::Sampler &sampleOwner);
// The hand-off of a start before anything else exists, from its arguments as
// the system gives them (without the program's name): sets the process's
// command line and the settings folder's paths and runs TryHandOff. Empty when
// it could not be tried: window-system options (the application object takes
// them out first), an argument that is not UTF-8, no media file or no
// settings folder.
std::optional<THandOffResult> HandOffFromArguments(const QByteArrayList &arguments);

// The launcher (the program file the system starts) runs HandOffFromArguments
// with Qt Core alone and, unless it handed the file over, lets the window
// program take its place in the same process. When the owner did not answer,
// it says so in this environment variable, and the window program only
// reports it.
inline constexpr char kLauncherHandOffVariable[] = "SONVERA_HANDOFF";
inline constexpr char kLauncherNoAnswer[] = "no-answer";

// The message of a start whose file the running instance did not take.
void ReportNoAnswer();

// The owner starts listening for hand-offs of later starts; the caller connects
// to TInstanceServer::received. Null for a second full instance and when the
// channel can't be opened (the instance then gives up the ownership, so later
// starts don't wait on it).
TInstanceServer *StartHandOffListener(QObject *parent);
