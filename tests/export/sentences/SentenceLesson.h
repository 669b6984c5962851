#pragma once

#include "support/FfmpegPeer.h"

#include <QList>
#include <QString>
#include <QStringList>

// A lesson made for the sentence-export tests: tone bursts (the sentences)
// between quiet pauses, encoded by ffmpeg, with an SRT whose rows are the bursts.
namespace SentenceLesson {

struct Span {
  qint32 startMs;
  qint32 endMs;
};

// Mp3InMpa: a constant-rate MP3 stream named ".mpa"; Mp3VbrInMka: a
// variable-rate one in Matroska. Both are read through the filter graph.
enum class Kind { Mp3Cbr, Mp3Vbr, Wav, Mp3InMpa, Mp3VbrInMka };

struct Lesson {
  QString media;
  QString srt;
  QList<Span> rows;
  // Where each row's sound is heard in the media, when it is not the row itself.
  QList<Span> sounds;
  // Where the sound stops a while (no packets), when it does.
  Span gap{-1, -1};
  qint32 durationMs = 0;
};

// seconds of bursts of 0.6 to 2.2 s and pauses of 0.7 to 3.5 s (a fixed
// pattern), 44.1 kHz mono, into `folder`; empty media on failure.
Lesson Make(const QString &folder, Kind kind, int seconds, QString *error = nullptr);

// Three sentences whose first two rows touch, as rows cut at pauses do: a
// 440 Hz tone from 1.0 to 1.9 s (row 1.0-2.0 s), 1 kHz tones from 2.0 to 3.0 s
// and 3.5 to 4.5 s (rows as long), 5 s mono at `rate`, all at half strength;
// an MP3 at `bitrate` (a stream named ".mpa" when `mpa`, read through the
// filter graph), or a WAV when it is empty. Empty media on failure.
Lesson MakeTouchingRows(const QString &folder, int rate, const QString &bitrate, bool mpa = false,
                        QString *error = nullptr);

// A film whose sound starts late and stops a while, as an export meets it: its file name, ffmpeg's
// arguments that code its sound, and whether an MP3 export copies its frames.
struct LateFilm {
  const char *name;
  QStringList codec;
  bool direct;
};
// MP3 in MKV (frames copied), PCM in MKV and AAC in MP4 (coded anew).
const QList<LateFilm> &LateFilms();

// A film of the lesson's sound, which starts 1.5 s after its picture (a grey one from 0) and
// stops for gapMs 0.3 s before its third sentence (the packets from there on come that much
// later, as after a recording's dropout), in a folder of its own under `parent` (one for each
// film and gap). Its sounds: the lesson's first sentence twice, then its second and third, as
// the player plays them (1.5 s later, the third also gapMs later); its rows: those sounds, but
// the first begins at 0.2 s, before the sound does, and the last 0.5 s before the gap. Empty
// media on failure.
inline constexpr qint32 kFilmSoundLateMs = 1500;
inline constexpr qint32 kFilmSoundGapMs = 1000;
Lesson MakeLateFilm(const QString &parent, const LateFilm &film, qint32 gapMs = kFilmSoundGapMs,
                    QString *error = nullptr);
// How long before the third sentence's sound the gap begins.
inline constexpr qint32 kFilmGapLeadMs = 300;
// Dropouts of a late film's sound and where rows end inside them, in ms after the gap's start:
// the first such row begins at the sentence before the gap, each later one where the one before
// ends. A dropout of many seconds as well, which the export reads far past a row's end to learn of.
struct LateFilmDropout {
  qint32 gapMs;
  QList<qint32> rowEndsIn;
};
const QList<LateFilmDropout> &LateFilmDropouts();
// A late film made with a dropout.
struct LateFilmCase {
  LateFilm film;
  LateFilmDropout dropout;
  Lesson made;
};
// Every late film with every dropout (MakeLateFilm), under `parent`; empty, with the reason in
// *error, when one could not be made.
QList<LateFilmCase> MakeLateFilmCases(const QString &parent, QString *error);

// Writes an SRT with the rows and "row N" texts; false on failure.
bool WriteSrt(const QString &path, const QList<Span> &rows, const QStringList &texts = {});

// The bursts heard in a file as ffmpeg decodes it: where the level rises
// after at least 150 ms of quiet, and where it falls again. What ffprobe
// reads of the file goes into *reading when given.
QList<Span> HeardBursts(const QString &path, FfmpegPeer::Reading *reading = nullptr);

// Runs a program, true when it ends with 0.
bool Run(const QString &program, const QStringList &args, QString *output = nullptr);

// ffprobe's duration of the file in ms (FfmpegPeer); -1 when it cannot tell.
qint64 ProbeDurationMs(const QString &path);
qint64 ProbeDurationMs(const FfmpegPeer::Reading &reading);
// The length of what ffprobe decodes from the file, in ms; -1 when it cannot.
qint64 DecodedDurationMs(const QString &path);
qint64 DecodedDurationMs(const FfmpegPeer::Reading &reading);

}  // namespace SentenceLesson
