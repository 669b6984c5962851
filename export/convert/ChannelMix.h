#pragma once

#include <QByteArray>
#include <QList>

#include <vector>

// The one channel the sound analysis reads of a sound of several channels.
// Where the channels carry the voice alike (a plain stereo lesson), the mean
// of them: it keeps the voice and evens out the noise. Where they do not,
// the mean can lose the voice: a channel with its polarity inverted cancels
// it, and a loud channel without it (a hum, music, a street) buries it under
// its own sound. So each stretch of some seconds is read as the mean, each
// channel alone and, in stereo, the difference of the two, and the stretch
// is mixed as the one of them that stands out most from its own quiet
// moments (speech comes and goes, a room's noise or music stays; a silence
// between sounds is no quiet moment of a room), once it
// does so clearly more than the mix the stretch before took: a mix does not
// change back and forth on small differences, and the envelope's level moves
// only where the channels change what they carry. The difference is read
// only where the channels cancel each other's sound: a film or song holds the
// voice in phase in the centre, and the difference of its channels, its side
// sounds alone (drums panned hard, a wide reverb), can stand out more than
// the voice does.
// A stretch is held until its mix is chosen. Whole 8- or 16-bit sample
// frames in, one channel of the same sample width out.
class ChannelMix {
 public:
  // The frames a stretch lasts at `rate`: long enough to hold several pauses.
  static qint64 StretchFrames(int rate);

  // `only`: a channel taken alone (0 the first), as it comes; -1 to choose.
  void Setup(int channels, int bits, int rate, int only);
  // Appends to `out` the one channel of `frames` whole sample frames from
  // `in`, as far as their stretch's mix is chosen; the rest waits.
  void Add(const uchar *in, qint64 frames, QByteArray &out);
  // Appends the frames still waiting: the sound's end.
  void Finish(QByteArray &out);

  // A mix of the channels: the mean, one channel alone, or (stereo) half the
  // first less the second.
  enum class Kind { Mean, Channel, Difference };
  struct Mix {
    Kind kind = Kind::Mean;
    int channel = 0;
    bool operator==(const Mix &) const = default;
  };

 private:
  // Forgets the waiting frames and the mix chosen.
  void clear();
  void measure(const uchar *in, qint64 frames);
  // Adds `frames` sample frames of one measured frame to each mix's sum:
  // 16-bit stereo (the common case), or any other.
  void addStereo(const uchar *in, qint64 frames);
  void addAny(const uchar *in, qint64 frames);
  void endMeasureFrame();
  void decide();
  // Of the mean and the difference of stereo channels, sets aside the one
  // that has lost the stretch's sound, or that is not in use and has not
  // clearly won it (`standing`: how far each mix stands out).
  void setAsideLostMix(std::vector<double> &standing);
  // The share of the stereo channels' own energy in the stretch their mean
  // keeps.
  double meanKeeps() const;
  // Appends the held stretch, mixed as chosen, and starts the next.
  void release(QByteArray &out);
  void append(const uchar *in, qint64 frames, Mix mix, QByteArray &out) const;
  QList<Mix> mixes() const;

  int channels_ = 1;
  int bits_ = 16;
  int only_ = -1;
  qint64 stretchFrames_ = 0;
  qint64 measureFrames_ = 0;  // of a measured frame of the sound
  double silence_ = 0;        // the energy a measured frame is silent at
  QByteArray held_;           // the stretch's sample frames as they came
  qint64 heldFrames_ = 0;
  qint64 inMeasure_ = 0;                       // frames in the measured frame so far
  std::vector<double> sums_;                   // each mix's sum of squares in the measured frame
  std::vector<std::vector<double>> energies_;  // each mix's measured frames of the stretch
  Mix chosen_;
  bool decided_ = false;  // a stretch has been measured
};
