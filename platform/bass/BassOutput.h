#pragma once

#include <QtGlobal>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class BassChannel;
struct _SDL_AudioStream;

// The sound device (SDL2) and the channels playing on it. The device callback
// pulls PCM from each playing channel, converts it to the device format and
// mixes. Position of a voice: what the device has taken, less what the last
// callback gave it (still to be heard), advanced by the clock between callbacks.
// Lock order: this object's mutex, then a channel's.
class BassOutput {
 public:
  static BassOutput &instance();

  bool open(int device, int rate);
  void close();
  bool isOpen() const { return device_ != 0; }

  bool play(const std::shared_ptr<BassChannel> &channel, bool restart);
  bool pause(BassChannel *channel);
  bool stop(BassChannel *channel);
  void remove(BassChannel *channel);
  quint32 activity(BassChannel *channel);
  // Position of a channel, heard position while it has a voice.
  qint64 positionFrames(BassChannel *channel);
  bool seekFrames(BassChannel *channel, qint64 frame);

 private:
  enum class State { Playing, Paused, Stopped };
  struct Voice {
    std::shared_ptr<BassChannel> channel;
    _SDL_AudioStream *converter = nullptr;
    State state = State::Stopped;
    bool drained = false;  // the channel delivered its last frame
    double heard = 0;      // source frames heard at the last callback
    double heardSpan = 0;  // seconds of the voice's sound that callback gave the device
    double framesPerSecond = 0;
    bool clockRuns = false;  // false until a callback after play or seek
    std::chrono::steady_clock::time_point at;
  };

  BassOutput() = default;
  // The device's thread calls into this object: it stops before the members go.
  ~BassOutput() { close(); }
  static void callback(void *self, quint8 *stream, int length);
  void mix(quint8 *stream, int length);
  void pull(Voice &voice, int bytes);
  double heardNow(const Voice &voice) const;
  double queuedSourceFrames(const Voice &voice) const;
  void resetVoice(Voice &voice, double position);
  Voice *find(BassChannel *channel);

  std::recursive_mutex mutex_;
  quint32 device_ = 0;
  int rate_ = 0;
  int channels_ = 2;
  int bufferFrames_ = 0;
  std::map<BassChannel *, Voice> voices_;
  std::vector<qint32> accumulator_;
  std::vector<qint16> pullBuffer_;
  std::vector<qint16> voiceBuffer_;
};
