#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The names (UTF-8) of the SDL audio devices present now, output or capture,
// in SDL's order; empty when the audio system cannot start. Main thread.
std::vector<std::string> SdlAudioDeviceNames(bool capture);

// A part of this program holding an output device that it can let go while
// nothing plays on it (a paused lesson), so another output of the program (one's
// own recording, a preview) can open on a system that has only one output. It
// opens its device again when it next plays, not at every pause and play.
class SdlOutputHolder {
 public:
  virtual ~SdlOutputHolder() = default;
  // Closes the device when nothing plays on it; whether it did. It must not
  // wait for a lock its own opening holds (try it instead).
  virtual bool letIdleOutputGo() = 0;
};
// Holders are listed from their making to their end; any thread.
void AddSdlOutputHolder(SdlOutputHolder *holder);
void RemoveSdlOutputHolder(SdlOutputHolder *holder);
// Asks every listed holder but `asker` to let an idle output go; whether one did.
bool LetIdleSdlOutputsGo(const SdlOutputHolder *asker);

// How many output devices the system refused this program so far (after its
// idle outputs let theirs go): an open that fails while this count grows failed
// for the sound device, not for the media. Any thread.
uint64_t SdlOutputRefusals();

// Opens the named device (empty: the default) for 16-bit samples at `rate` and `channels`, no
// changes allowed (SDL converts), the audio subsystem held while it is open; 0 on failure.
// An output the system refuses is tried again once the program's idle outputs
// other than `asker`'s have let theirs go.
uint32_t OpenSdlAudioDevice(const std::string &name, bool capture, int rate, int channels,
                            uint16_t samples, void (*callback)(void *, uint8_t *, int),
                            void *userdata, const SdlOutputHolder *asker = nullptr);
// Closes an open device (waiting for a running callback to return), lets the subsystem go and
// sets it to 0.
void CloseSdlAudioDevice(uint32_t &device);

// The calling thread feeds an output device, or takes what a capture device
// recorded: it runs at the priority SDL gives that device's own thread, so
// that other work cannot hold it up while the device plays on (a gap heard) or
// records on (sound lost). Where the system refuses to raise it, it runs as it did.
void RunAtAudioDevicePriority(bool capture);
// Whether the calling thread was set to (RunAtAudioDevicePriority).
bool RunsAtAudioDevicePriority();
