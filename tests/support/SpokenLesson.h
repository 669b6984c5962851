#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

enum class LessonNoise { White, Pink, Brown };
// Who makes a room's noise: the fixture's own generator, sox's synth or
// ffmpeg's anoisesrc, each with a seed of its own.
enum class NoiseMaker { Own, Sox, Ffmpeg };

// The room a lesson is heard in: its noise, the noise's peak in 16-bit units,
// and the lengths the pauses between sentences are drawn from; optionally a
// noise that grows louder over the lesson (as a room gets busier), a steady
// tone under everything (mains hum, a machine), and a voice that reaches the
// lesson through a telephone line (300 to 3400 Hz).
struct LessonRoom {
  LessonNoise noise = LessonNoise::White;
  int peak = 65;  // -54 dBFS
  int shortestPauseMs = 450;
  int longestPauseMs = 2000;
  int endPeak = 0;  // when set, the noise's peak moves from `peak` to this, evenly in dB
  double toneHz = 0;
  int tonePeak = 0;
  bool telephoneVoice = false;  // recorded voices only
  NoiseMaker maker = NoiseMaker::Own;
  unsigned seed = 12;
  // The recorded voice (a folder of asterisk prompts: "en_US_f_Allison",
  // "fr_CA_f_June", ...); English when empty.
  const char *voice = "";
  // When below 0, every sentence is scaled to peak at this level (dBFS);
  // with `quietEvery` > 0 every quietEvery-th sentence peaks at `quietDbfs`.
  double voiceDbfs = 0;
  int quietEvery = 0;
  double quietDbfs = -30;
  double musicDbfs = 0;  // when below 0, a bed of moving chords peaking there
  double babbleDb = 0;   // when above 0, other voices talking this far under the voice
  // When above 0, the voice heard in a room that rings: sox's reverberance
  // and room scale (%), 50 and 60 for a hall, 25 and 40 for a small room.
  int reverberance = 0;
  int roomScale = 0;
  // When set, the room of the lesson's second half (a lesson recorded in two
  // places, or two lessons joined), from the pause after this share of the
  // sentences on (a room's noise that stops or starts near an end).
  const LessonRoom *laterRoom = nullptr;
  double laterFrom = 0.5;
  int voiceChannel = 0;  // 0: the voice in every channel; 1 left only, 2 right only
  // With the voice in one channel, the other channel holds besides its own
  // room the voice scaled by this (-1: a channel wired with its polarity
  // inverted), and when below 0 a bed of chords peaking there (dBFS).
  double otherChannelVoice = 0;
  double otherChannelMusicDbfs = 0;
  // When below 0, the lesson is stereo with the voice and the room in the
  // centre (alike in both channels), and drums peaking there are struck hit
  // by hit in the left and the right channel: a film's or song's sides.
  double sideDrumsDbfs = 0;
  // When above 0, the middle of the pause after every muteEvery-th sentence
  // is digital silence for up to this long, voice and room alike (a dropout
  // a decoder filled with silence, a noise muted in editing), leaving at
  // least a tenth of a second of the room on each side.
  int muteMs = 0;
  int muteEvery = 7;
  // When below 0, the lesson is a 5.1 film: the voice and the room in the
  // centre, a bed of chords peaking there in the front left and in the front
  // right (each its own, over a room of its own), a room of its own in each
  // surround, and the low-frequency channel silent unless the room's
  // rumbles sound in it.
  double frontMusicDbfs = 0;
  // With a 5.1 film, when below 0: rumbles peaking there in its low-frequency
  // channel now and then (0.6 s in every 3 s), digital silence between.
  double rumbleDbfs = 0;
};

// A spoken lesson for the sentence-detection tests and benchmarks: forty
// English sentences spoken by espeak-ng, at 44.1 kHz mono 16-bit, joined
// `rounds` times with pauses (0.45 to 2 s unless the room says otherwise)
// that hold light noise (peaking near -54 dBFS unless the room says
// otherwise), as a quiet room sounds. Each sentence's span is where its sound
// rises above -40 dBFS and where it last falls below.
struct SpokenLesson {
  // The drawn pauses lie between the sentences' spans, or hold besides them
  // the silence espeak-ng leaves around each sentence (about 0.39 s after
  // it), as a lesson made of its output unchanged does; the room's noise
  // fills both.
  enum class Edges { Trimmed, AsSpoken };
  using Noise = LessonNoise;
  using Room = LessonRoom;
  // The 16-bit peak of a level in dBFS.
  static int PeakOf(double dbfs);

  static constexpr int kRate = 44100;
  static constexpr int kSentences = 40;

  QByteArray pcm;
  // The channel without the voice as it is (empty unless the room puts the
  // voice in one channel only): its own room, and what else the room puts
  // there.
  QByteArray otherChannel;
  int voiceChannel = 0;
  // What the room lays over the left and the right channel beside the centre
  // (16-bit pairs), or empty.
  QByteArray sides;
  // A 5.1 film's sample frames (front left, front right, centre, low
  // frequencies, surround left, surround right), or empty.
  QByteArray film;
  struct Span {
    qint64 begin;  // first sample
    qint64 end;    // one past the last sample
  };
  QList<Span> sentences;

  qint64 samples() const { return pcm.size() / 2; }
  qint64 duration100ns() const { return samples() * 10000000 / kRate; }

  // Empty pcm, with the reason in *error, when espeak-ng failed or is missing.
  static SpokenLesson make(int rounds, QString *error = nullptr, Edges edges = Edges::Trimmed,
                           const Room &room = {});
  // `count` utterances of one human voice (the prompts of asterisk-core-sounds-<language>-wav
  // of the room's voice, 0.3 to 4 s, most of them single words or short phrases, in a fixed
  // shuffled order) joined `rounds` times like the sentences above: trimmed to their sound, or
  // with the recording's own silence (its hiss) around it. Empty, with the reason in *error,
  // without sox, ffmpeg (for its noise) or the prompts.
  static SpokenLesson fromRecordings(int count, const Room &room, QString *error = nullptr,
                                     Edges edges = Edges::Trimmed, int rounds = 1);
  // The lesson as a WAV file (for the peers, and for the program to play), the
  // sound in each of `channels` (a lesson with its voice in one channel is
  // stereo, the other channel beside it, one with sides is stereo, its
  // sides over the sound, and a film has its six channels); false on failure.
  bool saveWav(const QString &path, int channels = 1) const;
  // The 5.1 WAV file `from` as ffmpeg encodes it into `to` as films carry
  // it: AC3 in the container `to`'s extension names; false on failure.
  static bool encodeFilm(const QString &from, const QString &to);
  // The WAV file `from` as sox resamples it to `rate` into `to` (same
  // channels); false on failure.
  static bool resampleWav(const QString &from, const QString &to, int rate);

  // How sentences found (begin and end in ms, in time order) meet the spoken
  // ones: those found one to one, and the boundary errors of those in ms.
  // An end found before the spoken end cuts off the sentence's last sound;
  // one found after it only keeps a little of the pause.
  // Sentences with at least this much pause on both sides must be found one to one.
  static constexpr int kClearPauseMs = 600;
  struct Score {
    int oneToOne = 0;
    int clear = 0;                                // sentences with clear pauses on both sides
    int clearOneToOne = 0;                        // of those, the ones found one to one
    double p50Ms = 0, p95Ms = 0, maxMs = 0;       // starts and ends, either way
    double startP95Ms = 0;                        // starts, either way
    double endEarlyP50Ms = 0, endEarlyP95Ms = 0;  // how far ends lie before the spoken ends
    double unheardShare = 0;                      // of all spoken sound, the share in no sentence
  };
  Score score(const QList<std::pair<double, double>> &foundMs) const;
  // Of all spoken sound, the share that lies in no sentence found (in time order).
  double unheardShare(const QList<std::pair<double, double>> &foundMs) const;

  // The sentences ffmpeg's silencedetect finds in a WAV file (`filter` is its
  // filter text, e.g. "silencedetect=noise=-30dB:d=0.3") lasting `totalMs`:
  // those between one silence's end and the next one's start, in ms. Empty,
  // with the reason in *error, without ffmpeg or when it fails.
  static QList<std::pair<double, double>> silencedetect(const QString &wav, const QString &filter,
                                                        double totalMs, QString *error = nullptr);
};
