/*
 * Makes the sound and film files that the sentence-export tests cut up, each with an SRT and the
 * times of its sentences, and measures files by what ffmpeg decodes from them. Make takes its rows
 * from a computed burst layout and copies in media that is coded once and cached; MakeLateFilm
 * builds on a WAV from Make, while MakeTouchingRows has ffmpeg synthesise its tones. The makers
 * start ffmpeg through Run. An empty media path in the returned Lesson means failure, so callers
 * test it before using the rest.
 */
#include "SentenceLesson.h"

#include "support/ChildWait.h"
#include "support/FfmpegPeer.h"
#include "support/MediaFixtures.h"
#include "support/ToneBursts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <cmath>

namespace SentenceLesson {

namespace {

constexpr int kRate = 44100;

// Expects a time of zero or more: 3723004 ms gives 01:02:03,004, each field being a division
// followed by the remainder that its unit leaves.
QString srtTime(qint32 ms) {
  return QStringLiteral("%1:%2:%3,%4")
      .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
      .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
      .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
      .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QStringList codecOf(Kind kind) {
  switch (kind) {
    case Kind::Mp3Cbr:
      return {"-c:a", "libmp3lame", "-b:a", "128k"};
    case Kind::Mp3Vbr:
    case Kind::Mp3VbrInMka:
      return {"-c:a", "libmp3lame", "-q:a", "4"};
    case Kind::Mp3InMpa:
      // ffmpeg chooses a container by the file's extension, and ".mpa" does not stand for MP3
      // there, so the format is named outright.
      return {"-c:a", "libmp3lame", "-b:a", "128k", "-f", "mp3"};
    case Kind::Wav:
      break;
  }
  return {"-c:a", "pcm_s16le"};
}

QString suffixOf(Kind kind) {
  switch (kind) {
    case Kind::Mp3Cbr:
    case Kind::Mp3Vbr:
      return ".mp3";
    case Kind::Mp3InMpa:
      return ".mpa";
    case Kind::Mp3VbrInMka:
      return ".mka";
    case Kind::Wav:
      break;
  }
  return ".wav";
}

}  // namespace

bool Run(const QString &program, const QStringList &args, QString *output) {
  QProcess p;
  // ffmpeg writes its errors to stderr; merged, they reach *output and from there the tests'
  // failure messages.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!WaitForChild(p)) return false;
  if (output) *output = QString::fromLocal8Bit(p.readAll());
  // A crashed program has no meaningful exit code, so the way it ended is checked as well.
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Replaces a file already at `path`. Rows beyond the end of `texts` get "row N", counted from 1,
// so an empty list names them all.
bool WriteSrt(const QString &path, const QList<Span> &rows, const QStringList &texts) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QTextStream out(&file);
  for (qsizetype i = 0; i < rows.size(); ++i) {
    out << i + 1 << "\r\n"
        << srtTime(rows[i].startMs) << " --> " << srtTime(rows[i].endMs) << "\r\n"
        << (i < texts.size() ? texts[i] : QStringLiteral("row %1").arg(i + 1)) << "\r\n\r\n";
  }
  return out.status() == QTextStream::Ok;
}

namespace {

// The media of a lesson, made once for a run of the tests (MediaFixtures::cached).
QString cachedMedia(Kind kind, int seconds, const QList<double> &burstSeconds,
                    const QList<double> &pauseSeconds, QString *error) {
  // The kind's number keeps the CBR and VBR files apart, which share ".mp3". The burst pattern is
  // not in the name, so it must follow from `seconds` alone, as it does in Make; otherwise two
  // patterns would claim one cached file.
  const QString name =
      QString("sentence-lesson-%1-%2s%3").arg(int(kind)).arg(seconds).arg(suffixOf(kind));
  return MediaFixtures::cached(name, error, [&](const QString &path, QString *why) {
    const ToneBursts tones = MakeToneBursts(kRate, 1, 16, burstSeconds, pauseSeconds);
    const QString raw = path + ".raw";
    QFile rawFile(raw);
    if (!rawFile.open(QIODevice::WriteOnly) || rawFile.write(tones.pcm) != tones.pcm.size()) {
      if (why) *why = "cannot write " + raw;
      return false;
    }
    // Closing flushes what is still buffered, so ffmpeg reads the whole of the samples. They have
    // no header: the format, rate and channel count given before -i must match those passed to
    // MakeToneBursts.
    rawFile.close();
    QString output;
    const bool made = Run("ffmpeg",
                          QStringList{"-nostdin", "-v", "error", "-y", "-f", "s16le", "-ar",
                                      QString::number(kRate), "-ac", "1", "-i", raw} +
                              codecOf(kind) + QStringList{path},
                          &output);
    QFile::remove(raw);
    if (!made && why) *why = "ffmpeg failed: " + output;
    return made;
  });
}

}  // namespace

Lesson Make(const QString &folder, Kind kind, int seconds, QString *error) {
  static const double bursts[] = {1.2, 0.6, 2.2, 1.5, 0.9, 1.8};
  static const double pauses[] = {0.7, 1.6, 3.5, 1.1, 2.4, 0.9, 1.3};
  QList<double> burstSeconds{0.0};
  QList<double> pauseSeconds;
  double total = 0.5;  // a leading pause, as a first burst of no length
  // A step adds at most 3.5 + 2.2 = 5.7 s, so stopping 7 s early leaves more than 1.3 s for the
  // closing pause. For 12 s, total runs 0.5, 2.2, 4.4, 10.1: three bursts and a last pause of 1.9
  // s. At 7 s or less there are no bursts, hence no rows.
  for (int i = 0; total < seconds - 7; ++i) {
    pauseSeconds.append(i == 0 ? 0.5 : pauses[i % 7]);
    burstSeconds.append(bursts[i % 6]);
    total += burstSeconds.last() + pauseSeconds.last();
  }
  pauseSeconds.append(seconds - total);
  burstSeconds.append(0.0);
  const ToneBurstLayout tones = LayOutToneBursts(kRate, burstSeconds, pauseSeconds);
  Lesson lesson;
  for (const ToneBursts::Span &span : tones.bursts) {
    // The empty bursts at both ends only frame the outer pauses; they are no sentences and get no
    // row.
    if (span.end == span.begin) continue;
    lesson.rows.append({qint32(span.begin * 1000 / kRate), qint32(span.end * 1000 / kRate)});
  }
  // Taken from the samples laid out, not from `seconds`, so that it agrees with the media.
  lesson.durationMs = qint32(tones.samples * 1000 / kRate);
  const QString made = cachedMedia(kind, seconds, burstSeconds, pauseSeconds, error);
  const QString media = folder + "/lesson" + suffixOf(kind);
  if (made.isEmpty()) return {};
  // QFile::copy does not overwrite, so `folder` must exist and hold no lesson of this suffix yet.
  if (!QFile::copy(made, media)) {
    if (error) *error = "cannot copy the lesson into " + folder;
    return {};
  }
  lesson.media = media;
  lesson.srt = folder + "/lesson.srt";
  if (!WriteSrt(lesson.srt, lesson.rows)) return {};
  return lesson;
}

// Steps through the decoded samples in short windows and judges each by its peak. A dip shorter
// than 150 ms stays within its burst. Times are those of windows: a tone from sample 22050 (500
// ms) is first met in the window at 22000 and reported as 498 ms.
QList<Span> HeardBursts(const QString &path, FfmpegPeer::Reading *reading) {
  const QByteArray pcm = FfmpegPeer::decode(path, kRate, 1, reading);
  const auto *samples = reinterpret_cast<const qint16 *>(pcm.constData());
  const qsizetype count = pcm.size() / 2;
  constexpr int kWindow = kRate / 200;  // 5 ms
  constexpr int kQuietWindows = 30;     // 150 ms
  QList<Span> heard;
  // Starts as if enough quiet had passed, so a sound at the very start of the file counts as a
  // burst.
  int quiet = kQuietWindows;
  bool inBurst = false;
  for (qsizetype at = 0; at + kWindow <= count; at += kWindow) {
    int peak = 0;
    for (int i = 0; i < kWindow; ++i) peak = std::max(peak, std::abs(int(samples[at + i])));
    const bool loud = peak > 3000;
    const qint32 ms = qint32(at * 1000 / kRate);
    if (loud && !inBurst && quiet >= kQuietWindows) {
      heard.append({ms, -1});
      inBurst = true;
    }
    if (loud) {
      quiet = 0;
      // Each loud window moves the end on, replacing the -1 at once, so the quiet that closes a
      // burst is not part of it.
      if (!heard.isEmpty()) heard.last().endMs = ms + 5;
    } else if (++quiet >= kQuietWindows) {
      inBurst = false;
    }
  }
  return heard;
}

Lesson MakeTouchingRows(const QString &folder, int rate, const QString &bitrate, bool mpa,
                        QString *error) {
  Lesson lesson;
  // An empty bitrate decides first: the result is then a WAV, whatever `mpa` says.
  lesson.media = folder + (bitrate.isEmpty() ? "/touching.wav"
                           : mpa             ? "/touching.mpa"
                                             : "/touching.mp3");
  lesson.srt = folder + "/touching.srt";
  lesson.rows = {{1000, 2000}, {2000, 3000}, {3500, 4500}};
  lesson.durationMs = 5000;
  // The first tone stops 100 ms before its row does and has its own pitch, so sound of the second
  // row heard in the first can be told apart.
  const QString tones = QString(
                            "aevalsrc='0.5*(between(t,1,1.9)*sin(2*PI*440*t)"
                            "+(between(t,2,3)+between(t,3.5,4.5))*sin(2*PI*1000*t))':s=%1:d=5")
                            .arg(rate);
  QStringList args = {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", tones};
  if (!bitrate.isEmpty())
    args << "-c:a"
         << "libmp3lame"
         << "-b:a" << bitrate << "-f"
         << "mp3";
  QString output;
  if (!Run("ffmpeg", args << lesson.media, &output) || !WriteSrt(lesson.srt, lesson.rows)) {
    if (error) *error = "cannot make " + lesson.media + ": " + output;
    return {};
  }
  return lesson;
}

const QList<LateFilm> &LateFilms() {
  static const QList<LateFilm> films = {{"mp3.mkv", {"-c:a", "libmp3lame", "-b:a", "128k"}, true},
                                        {"pcm.mkv", {"-c:a", "pcm_s16le"}, false},
                                        {"aac.mp4", {"-c:a", "aac"}, false}};
  return films;
}

const QList<LateFilmDropout> &LateFilmDropouts() {
  static const QList<LateFilmDropout> dropouts = {
      {1000, {600}}, {5000, {1000, 3000}}, {15000, {1000, 3000, 8000}}};
  return dropouts;
}

// Stops at the first film that fails and drops those already listed, so a caller gets the full set
// or an empty list.
QList<LateFilmCase> MakeLateFilmCases(const QString &parent, QString *error) {
  QList<LateFilmCase> cases;
  for (const LateFilmDropout &dropout : LateFilmDropouts())
    for (const LateFilm &film : LateFilms()) {
      const Lesson made = MakeLateFilm(parent, film, dropout.gapMs, error);
      if (made.media.isEmpty()) return {};
      cases.append({film, dropout, made});
    }
  return cases;
}

// Works in two ffmpeg passes: the first codes a picture and the delayed sound, the second copies
// the packets and moves the later sound packets on by gapMs. A second call with the same parent,
// film and gap fails, since Make finds its lesson.wav already there.
Lesson MakeLateFilm(const QString &parent, const LateFilm &made, qint32 gapMs, QString *error) {
  const QString folder = parent + QString("/gap%1/").arg(gapMs) + made.name;
  QDir().mkpath(folder);
  // At 20 s the pattern gives five sentences; at least three are needed, as sounds[2] is used
  // below.
  const Lesson sound = Make(folder, Kind::Wav, 20, error);
  if (sound.media.isEmpty()) return {};
  Lesson film;
  film.media = folder + '/' + made.name;
  film.srt = film.media + ".srt";
  for (const Span &row : sound.rows.mid(0, 3))
    film.sounds.append({row.startMs + kFilmSoundLateMs, row.endMs + kFilmSoundLateMs});
  // With a third sentence at 7400 ms in the lesson, its sound is due at 8900 in the film and the
  // gap begins at 8600; for a gap of 1000 it ends at 9600 and the sentence is heard from 9900.
  const qint32 gapAtMs = film.sounds[2].startMs - kFilmGapLeadMs;
  film.gap = {gapAtMs, gapAtMs + gapMs};
  film.sounds[2] = {film.sounds[2].startMs + gapMs, film.sounds[2].endMs + gapMs};
  // Must come after the shift above: from here on the third sentence has index 3, not 2.
  film.sounds.prepend(film.sounds.first());
  // Rows are a copy, so moving their starts leaves the sounds at the times really heard.
  film.rows = film.sounds;
  film.rows[0].startMs = 200;
  film.rows[3].startMs = gapAtMs - 500;
  film.durationMs = sound.durationMs + kFilmSoundLateMs + gapMs;
  const QString picture =
      QString("color=c=gray:s=64x48:r=10:d=%1").arg(film.durationMs / 1000.0, 0, 'f', 3);
  const QString coded = folder + "/coded-" + made.name;
  // TS counts in units of TB, so TS*TB is in seconds and a shift in seconds is divided by TB. The
  // commas are escaped because a bare one would end the filter and begin the next in the chain.
  const QString gap = QString("setts=ts=TS+if(gte(TS*TB\\,%1)\\,%2/TB\\,0)")
                          .arg(gapAtMs / 1000.0)
                          .arg(gapMs / 1000.0);
  QString output;
  // One key frame: every seek lands at the start, so a sentence's decoding runs through the gap.
  if (!Run("ffmpeg",
           QStringList{"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", picture, "-itsoffset",
                       QString::number(kFilmSoundLateMs / 1000.0), "-i", sound.media, "-c:v",
                       "mpeg4", "-g", "1000"} +
               made.codec + QStringList{coded},
           &output) ||
      !Run("ffmpeg",
           {"-nostdin", "-v", "error", "-y", "-i", coded, "-c", "copy", "-bsf:a", gap, film.media},
           &output) ||
      !WriteSrt(film.srt, film.rows)) {
    if (error) *error = "cannot make " + film.media + ": " + output;
    return {};
  }
  return film;
}

qint64 ProbeDurationMs(const QString &path) { return ProbeDurationMs(FfmpegPeer::read(path)); }

// Rounds to the nearest millisecond, while DecodedDurationMs cuts the fraction off, so the two may
// differ by 1 ms for equal lengths.
qint64 ProbeDurationMs(const FfmpegPeer::Reading &reading) {
  return reading.ok ? qint64(std::llround(reading.durationSeconds * 1000)) : -1;
}

qint64 DecodedDurationMs(const QString &path) { return DecodedDurationMs(FfmpegPeer::read(path)); }

// Divides by the reading's sample rate, which must not be 0 when `ok` is set.
qint64 DecodedDurationMs(const FfmpegPeer::Reading &reading) {
  return reading.ok ? reading.decodedSamples * 1000 / reading.sampleRate : -1;
}

}  // namespace SentenceLesson
