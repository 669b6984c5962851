#pragma once

#include "platform/filters/SdlDevices.h"
#include "platform/filters/SeqLockValue.h"
#include "platform/filters/SpscRing.h"

#include <QtGlobal>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

class BassChannel;
struct _SDL_AudioStream;

// The sound device (SDL2) and the channels playing on it. A feeding thread,
// at the device thread's priority, pulls PCM from each playing channel,
// converts it to the device format and keeps about a fifth of a second of it
// ahead (as the DirectShow renderer buffers) in the voice's lock-free ring, so
// a feeding thread that a busy machine holds up leaves no gap; the device
// callback mixes the rings. A stop
// hold set when the channel has already been pulled past its stop is missed,
// as a stop the tempo stream was fed past is (BassTempoStream). Position of a voice: the channel's
// position where the ring's sound the last callback started from was pulled (so less what is still
// to be heard), advanced by the clock between callbacks, never past where that callback's sound
// ends.
//
// The library holds the SDL device only while it has a channel to play: from
// the first play of a channel until the last one is freed. Another output of
// the program (the DirectShow renderer) or another lesson then finds the device
// free, as it would be on a system where only one output can be open. While
// no channel plays, it lets the device go when another output of the program
// needs it (SdlOutputHolder), and opens it again, in the format it had, at the
// next play.
//
// Threads: the library's caller (one at a time) and the feeding thread take
// mutex_, then a channel's mutex, then SDL's device lock (SdlCallbackLock) for
// the few statements that change what the callback reads: the voices, their
// state and clock, a seek's drop of the ring. Asking whether a channel plays
// and where takes only voicesMutex_, which adding or taking out a voice holds
// too: a player polling from an ordinary thread, preempted by busier work, never
// holds up the feeding thread. The callback takes no lock,
// allocates nothing and frees nothing; after each period it wakes the feeding
// thread. End syncs run on the feeding thread, or on the caller's that seeks,
// plays or sets a stop hold (which pull the first periods at once).
class BassOutput : private SdlOutputHolder {
 public:
  static BassOutput &instance();

  // Starts the library for the default output (-1) at `rate`: the sound system
  // must start; the device itself opens when a channel first plays.
  bool open(int device, int rate);
  // Frees every channel's voice and the device; the library is stopped.
  void close();
  bool isOpen() const { return started_; }
  // Whether the SDL device is open now (a channel plays or is paused).
  bool holdsDevice() const { return device_ != 0; }

  bool play(const std::shared_ptr<BassChannel> &channel, bool restart);
  bool pause(BassChannel *channel);
  bool stop(BassChannel *channel);
  void remove(BassChannel *channel);
  quint32 activity(BassChannel *channel);
  // Position of a channel, heard position while it has a voice.
  qint64 positionFrames(BassChannel *channel);
  bool seekFrames(BassChannel *channel, qint64 frame);
  // The channel's stop hold (BassChannel::setStopHold); a voice held at an
  // earlier stop plays on at once.
  bool setStopHold(BassChannel *channel, qint64 frame);

 private:
  enum class State { Playing, Paused, Stopped };
  // After ring position ringEnd (device samples written), the channel stood
  // at sourceEnd (source frames); each device frame before it stands for
  // perDeviceFrame source frames.
  struct Mark {
    quint64 ringEnd = 0;
    double sourceEnd = 0;
    double perDeviceFrame = 0;
    double framesPerSecond = 0;
  };
  // What the last callback gave the device, for the position between callbacks.
  struct Clock {
    double heard = 0;  // source frames heard at the last callback
    // Where the sound that callback gave the device ends: a late next callback
    // must not carry the position past it (the sound up to a stop may still wait).
    double heardEnd = 0;
    double framesPerSecond = 0;
    bool runs = false;  // false until a callback after play or seek
    qint64 atNs = 0;    // steady clock
  };
  struct Voice {
    std::shared_ptr<BassChannel> channel;
    std::atomic<State> state{State::Stopped};
    // The feeding side's (mutex_): the converter, and whether the channel
    // delivered its last frame.
    _SDL_AudioStream *converter = nullptr;
    bool channelDone = false;
    // And the converter is empty: what the ring holds is the last.
    std::atomic<bool> drained{false};
    SpscRing<qint16> ring;
    SpscRing<Mark> marks;
    Clock clock;  // the callback's, or a holder of the device lock's
    SeqLockValue<Clock> clockShared;
  };
  using Voices = std::map<BassChannel *, Voice>;

  BassOutput() { AddSdlOutputHolder(this); }
  // The device's thread calls into this object: it stops before the members go.
  ~BassOutput() override {
    RemoveSdlOutputHolder(this);
    close();
  }
  bool letIdleOutputGo() override;
  // Opens the device and starts the feeding thread when none is open; caller
  // holds deviceMutex_ and mutex_.
  bool openDevice();
  // Closes the device and joins the feeding thread, when no voice is left (or
  // always); caller holds deviceMutex_, not mutex_.
  void closeDevice(bool evenWithVoices);
  // Play on the open device; caller holds mutex_.
  bool playOnDevice(const std::shared_ptr<BassChannel> &channel, bool restart);
  static void callback(void *self, quint8 *stream, int length);
  void mix(quint8 *stream, int length);
  void mixVoice(Voice &voice, size_t samples);
  void feedLoop();
  // Fills the voice's ring to its lead; caller holds mutex_.
  void feed(Voice &voice);
  void moveConverted(Voice &voice);
  double heardNow(const Clock &clock, State state) const;
  // The channel's position at ring position `at`, from the first mark at or
  // past it; fallback when none is.
  double sourceAt(const Voice &voice, quint64 at, double fallback) const;
  double queuedSourceFrames(const Voice &voice) const;
  void resetVoice(Voice &voice, double position);
  Voice *find(BassChannel *channel);
  Voices::node_type newVoice(const std::shared_ptr<BassChannel> &channel);

  // Opening and closing the device (and the feeding thread) one at a time;
  // taken before mutex_.
  std::mutex deviceMutex_;
  std::recursive_mutex mutex_;
  // The voices map's shape, for activity() and positionFrames(); taken after
  // mutex_ and a channel's mutex, before SDL's device lock.
  std::mutex voicesMutex_;
  std::atomic<bool> started_{false};
  int wantedRate_ = 0;
  std::atomic<quint32> device_{0};
  int rate_ = 0;
  int channels_ = 2;
  int bufferFrames_ = 0;
  size_t leadSamples_ = 0;  // what the feeding thread keeps in a ring
  Voices voices_;
  // The callback's.
  std::vector<qint32> accumulator_;
  std::vector<qint16> voiceBuffer_;
  // The feeding side's.
  std::vector<qint16> pullBuffer_;
  std::vector<qint16> convertedBuffer_;
  std::thread feeder_;
  std::atomic<std::thread::id> feederId_{};
  std::atomic<bool> quit_{false};
  std::counting_semaphore<> feedWake_{0};
};
