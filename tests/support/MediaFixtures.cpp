/*
 * Makes media files on demand, mostly with the ffmpeg program, and keeps them in a folder of the
 * temporary directory for later runs. file and longMp3 each give cached a file name and a maker;
 * cached runs the maker only when that file is missing, then renames the finished result into
 * place. Makers that build on another fixture ask file for it first. Failure travels up as false
 * or an empty string, with the reason in *error when given. locateIn stands apart: it finds a
 * piece of decoded sound within a longer one.
 */
#include "MediaFixtures.h"

#include "support/ChildWait.h"
#include "support/FfmpegPeer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>

namespace MediaFixtures {
namespace {
// Part of the cache folder's name. cached looks only at whether a file exists, so after a change
// to a recipe this must go up, or the old files would still be served.
constexpr int kRecipeVersion = 1;

// Two channels, split by the bar: the same sweep, at half the level on the right, heard for 1.5 s
// of every 2 s. The phase 300t + 100t² gives a pitch of 300 + 200t Hz, so 300 Hz at the start and
// 700 Hz at 2 s; t is not reset, so each burst differs from the one before. The commas are escaped
// because a bare one would end the filter.
const char *const kTonesExpr =
    "if(lt(mod(t\\,2)\\,1.5)\\,0.5*sin(2*PI*(300*t+100*t*t))\\,0)|"
    "if(lt(mod(t\\,2)\\,1.5)\\,0.25*sin(2*PI*(300*t+100*t*t))\\,0)";

QString tonesSource(int seconds) {
  return QStringLiteral("aevalsrc=%1:s=%2:d=%3")
      .arg(QLatin1String(kTonesExpr))
      .arg(kTonesRate)
      .arg(seconds);
}

bool runFfmpeg(const QStringList &args, QString *error) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  // -nostdin and -y keep ffmpeg from waiting for an answer, about overwriting for instance. With
  // the channels merged, readAll below also returns what it wrote to stderr.
  p.start(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-v", "error", "-y"} + args);
  if (!WaitForChild(p)) {
    if (error) *error = QStringLiteral("ffmpeg did not start or hung");
    return false;
  }
  // Both checks are needed, as the exit code means nothing after a crash.
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    if (error) *error = QStringLiteral("ffmpeg failed: ") + QString::fromLocal8Bit(p.readAll());
    return false;
  }
  return true;
}

bool encodeTones(const QString &out, const QStringList &codec, QString *error) {
  // The order counts: ffmpeg applies options to the file named after them, so the codec goes
  // between input and output.
  return runFfmpeg(
      QStringList{"-f", "lavfi", "-i", tonesSource(kTonesSeconds)} + codec + QStringList{out},
      error);
}

bool writeBytes(const QString &out, const QByteArray &bytes, QString *error) {
  QFile f(out);
  // A short write counts as failure too. Empty content passes, since 0 bytes written equal a size
  // of 0.
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
    if (error) *error = QStringLiteral("cannot write ") + out;
    return false;
  }
  return true;
}

bool copyPrefix(const QString &from, const QString &out, qint64 bytes, QString *error) {
  QFile in(from);
  if (from.isEmpty() || !in.open(QIODevice::ReadOnly)) {
    // An empty source name means that making the source failed, and *error then already holds the
    // reason, which is kept.
    if (error && error->isEmpty()) *error = QStringLiteral("no source for ") + out;
    return false;
  }
  // A negative count copies the whole file.
  return writeBytes(out, bytes < 0 ? in.readAll() : in.read(bytes), error);
}

// Two audio streams (tones, then a 440 Hz sine), tagged "eng" and "deu".
QStringList twoAudioArgs(int seconds, bool withVideo) {
  QStringList args =
      withVideo
          ? QStringList{"-f", "lavfi", "-i",
                        QStringLiteral("testsrc=size=320x240:rate=10:duration=%1").arg(seconds)}
          : QStringList{};
  // Inputs are numbered in order: with video, the picture is 0 and the sounds 1 and 2; without it,
  // the sounds are 0 and 1.
  const int audio = withVideo ? 1 : 0;
  args << "-f"
       << "lavfi"
       << "-i" << tonesSource(seconds) << "-f"
       << "lavfi"
       << "-i"
       << QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2")
              .arg(kTonesRate)
              .arg(seconds);
  if (withVideo)
    args << "-map"
         << "0:v"
         << "-c:v"
         << "mpeg4"
         << "-q:v"
         << "5";
  // The order of the maps sets the order of the output streams. The language tags count audio
  // streams only, so they fit with and without video.
  args << "-map" << QStringLiteral("%1:a").arg(audio) << "-map"
       << QStringLiteral("%1:a").arg(audio + 1) << "-c:a"
       << "libvorbis"
       << "-metadata:s:a:0"
       << "language=eng"
       << "-metadata:s:a:1"
       << "language=deu";
  return args;
}

QStringList videoInputs(int seconds) {
  return {
      "-f", "lavfi", "-i", QStringLiteral("testsrc=size=320x240:rate=10:duration=%1").arg(seconds),
      "-f", "lavfi", "-i", tonesSource(seconds)};
}
}  // namespace

QString cacheDir() {
  // The user id in the name keeps users of one machine out of each other's folder. The path is
  // worked out once per process.
  static const QString dir = [] {
    const QString path = QStringLiteral("%1/sonvera-media-%2-v%3")
                             .arg(QDir::tempPath())
                             .arg(getuid())
                             .arg(kRecipeVersion);
    QDir().mkpath(path);
    return path;
  }();
  return dir;
}

QString cached(const QString &name, QString *error, const Maker &make) {
  const QString target = cacheDir() + QLatin1Char('/') + name;
  // Existence is enough, because a file gets this name only by the rename below, after its maker
  // succeeded.
  if (QFileInfo::exists(target)) return target;
  QDir().mkpath(cacheDir());  // again, should a cleaner have emptied the temporary folder
  // A name of this process and call: other processes and threads making the same file write
  // their own copies. The suffix stays last, as ffmpeg picks the format from it.
  static std::atomic<int> calls{0};
  const QString tmp = QStringLiteral("%1.%2-%3.tmp.%4")
                          .arg(target)
                          .arg(getpid())
                          .arg(calls++)
                          .arg(QFileInfo(name).suffix());
  // A failed maker may leave part of a file behind, so that is removed.
  if (!make(tmp, error)) {
    QFile::remove(tmp);
    return {};
  }
  // rename(2) replaces the name at once, so a reader opens either no file or a whole one. (Not
  // QFile::rename: when the target appeared meanwhile it copies over it in place.)
  if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(target).constData()) != 0) {
    // If the target is there in spite of the failed rename, another maker has supplied it, and
    // that file is used.
    QFile::remove(tmp);
    if (!QFileInfo::exists(target)) {
      if (error) *error = QStringLiteral("cannot rename into ") + target;
      return {};
    }
  }
  return target;
}

QString file(Media media, QString *error) {
  switch (media) {
    case Media::TonesWav:
      return cached("tones.wav", error, [](const QString &o, QString *e) {
        return encodeTones(o, {"-c:a", "pcm_s16le"}, e);
      });
    case Media::TonesMp3Cbr:
      return cached("tones-cbr.mp3", error, [](const QString &o, QString *e) {
        return encodeTones(o, {"-c:a", "libmp3lame", "-b:a", "128k"}, e);
      });
    case Media::TonesMp3Vbr:
      return cached("tones-vbr.mp3", error, [](const QString &o, QString *e) {
        return encodeTones(o, {"-c:a", "libmp3lame", "-q:a", "4"}, e);
      });
    case Media::TonesM4a:
      return cached("tones.m4a", error, [](const QString &o, QString *e) {
        return encodeTones(o, {"-c:a", "aac", "-b:a", "128k"}, e);
      });
    case Media::TonesOgg:
      return cached("tones.ogg", error, [](const QString &o, QString *e) {
        return encodeTones(o, {"-c:a", "libvorbis", "-q:a", "4"}, e);
      });
    case Media::SpeechWav:
      return cached("speech.wav", error, [](const QString &o, QString *e) {
        // Syllable-like bursts: noise under an envelope switching every 0.15-0.4 s, with longer
        // pauses.
        const QString expr = QStringLiteral(
            "(random(0)-0.5)*0.8*sin(PI*mod(t\\,0.27)/"
            "0.27)*lt(mod(t\\,2.3)\\,1.6)*gt(sin(2*PI*1.7*t)+0.3\\,0)");
        // Noise of up to ±0.4 swells and fades every 0.27 s. The last factor opens for about 0.35
        // s and shuts for about 0.24 s, 1.7 times a second, and the middle one silences the final
        // 0.7 s of each 2.3 s.
        return runFfmpeg({"-f", "lavfi", "-i", QStringLiteral("aevalsrc=%1:s=16000:d=8").arg(expr),
                          "-c:a", "pcm_s16le", o},
                         e);
      });
    case Media::VideoMp4:
      return cached("video.mp4", error, [](const QString &o, QString *e) {
        return runFfmpeg(videoInputs(kVideoSeconds) + QStringList{"-c:v", "mpeg4", "-q:v", "5",
                                                                  "-c:a", "aac", "-shortest", o},
                         e);
      });
    case Media::VideoMkv:
      return cached("video.mkv", error, [](const QString &o, QString *e) {
        return runFfmpeg(
            videoInputs(kVideoSeconds) +
                QStringList{"-c:v", "mpeg4", "-q:v", "5", "-c:a", "libvorbis", "-shortest", o},
            e);
      });
    case Media::VideoOnlyMp4:
      return cached("video-only.mp4", error, [](const QString &o, QString *e) {
        return runFfmpeg(
            {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=10:duration=2", "-c:v", "mpeg4", o},
            e);
      });
    case Media::EmptyFile:
      return cached("empty.mp3", error,
                    [](const QString &o, QString *e) { return writeBytes(o, {}, e); });
    case Media::TruncatedMp3:
      return cached("truncated.mp3", error, [](const QString &o, QString *e) {
        // At 128 kbit/s a second takes 16000 bytes, so 20000 bytes hold about 1.25 s.
        return copyPrefix(file(Media::TonesMp3Cbr, e), o, 20000, e);
      });
    case Media::GarbageMp3:
      return cached("garbage.mp3", error, [](const QString &o, QString *e) {
        QRandomGenerator rng(12345);  // fixed seed: the same bytes every run
        QByteArray bytes(65536, '\0');
        for (char &c : bytes) c = char(rng.bounded(256));
        return writeBytes(o, bytes, e);
      });
    case Media::WavNamedMp3:
      return cached("wav-named.mp3", error, [](const QString &o, QString *e) {
        // The content stays WAV; only the suffix says MP3.
        return copyPrefix(file(Media::TonesWav, e), o, -1, e);
      });
    case Media::TwoAudioMkv:
      return cached("two-audio.mkv", error, [](const QString &o, QString *e) {
        return runFfmpeg(twoAudioArgs(kVideoSeconds, true) << o, e);
      });
    case Media::TwoAudioMka:
      return cached("two-audio.mka", error, [](const QString &o, QString *e) {
        return runFfmpeg(twoAudioArgs(kVideoSeconds, false) << o, e);
      });
    case Media::VideoVob:
      return cached("video.vob", error, [](const QString &o, QString *e) {
        return runFfmpeg(
            videoInputs(kVideoSeconds) +
                QStringList{"-c:v", "mpeg2video", "-c:a", "mp2", "-shortest", "-f", "vob", o},
            e);
      });
    case Media::VideoRm:
      return cached("video.rm", error, [](const QString &o, QString *e) {
        return runFfmpeg(videoInputs(kVideoSeconds) +
                             QStringList{"-c:v", "rv10", "-c:a", "ac3", "-shortest", "-f", "rm", o},
                         e);
      });
  }
  // Reached only by a value that no case names; *error is then left as it was.
  return {};
}

QString longMp3(int minutes, bool vbr, QString *error) {
  return longMp3(minutes, vbr, 2, kTonesRate, error);
}

QString toneLesson(const QString &folder, const char *srt, QString *error) {
  const QString tones = file(Media::TonesMp3Cbr, error);
  if (tones.isEmpty()) return {};
  const QString lesson = folder + QStringLiteral("/lesson.mp3");
  QFile subtitles(folder + QStringLiteral("/lesson.srt"));
  // QFile::copy does not overwrite, so the folder must not hold a lesson.mp3 yet.
  if (!QFile::copy(tones, lesson) || !subtitles.open(QIODevice::WriteOnly) ||
      subtitles.write(srt) < 0) {
    if (error) *error = QStringLiteral("cannot write the lesson in ") + folder;
    return {};
  }
  return lesson;
}

QString longMp3(int minutes, bool vbr, int channels, int rate, QString *error) {
  // The name must carry all that shapes the file, or two recipes would share one cache entry: 60
  // minutes of VBR in the plain form is long-60min-vbr.mp3, mono CBR at 22050 Hz is
  // long-60min-cbr-1ch-22050.mp3.
  const bool plain = channels == 2 && rate == kTonesRate;  // keeps the first files' names
  const QString name =
      QStringLiteral("long-%1min-%2%3.mp3")
          .arg(minutes)
          .arg(vbr ? "vbr" : "cbr")
          .arg(plain ? QString() : QStringLiteral("-%1ch-%2").arg(channels).arg(rate));
  // Used for CBR only. It follows from channels and rate, which the name already tells apart.
  const QString kbps = channels == 2 && rate >= 32000 ? "128k" : "64k";
  return cached(name, error, [&](const QString &o, QString *e) {
    const QString wav = file(Media::TonesWav, e);
    if (wav.isEmpty()) return false;
    const QStringList codec = vbr ? QStringList{"-c:a", "libmp3lame", "-q:a", "4"}
                                  : QStringList{"-c:a", "libmp3lame", "-b:a", kbps};
    // -stream_loop -1 repeats the short WAV without end, so only -t stops the encoding.
    return runFfmpeg(
        QStringList{"-stream_loop", "-1", "-i", wav, "-t", QString::number(minutes * 60), "-ac",
                    QString::number(channels), "-ar", QString::number(rate)} +
            codec + QStringList{o},
        e);
  });
}

QByteArray decodeWithFfmpeg(const QString &path, int rate, int channels) {
  return FfmpegPeer::decode(path, rate, channels);
}

// Slides the stretch over the reference and keeps the frame with the smallest sum of squared
// differences. The result is a frame index in the reference, or -1 when the stretch is empty or
// nothing is close enough.
long locateIn(const QByteArray &reference, const QByteArray &stretch, int channels, long fromFrame,
              long toFrame) {
  const auto *ref = reinterpret_cast<const int16_t *>(reference.constData());
  const auto *s = reinterpret_cast<const int16_t *>(stretch.constData());
  // Two bytes a sample: 400 bytes of stereo are 100 frames.
  const long refFrames = long(reference.size() / 2 / channels);
  const long len = long(stretch.size() / 2 / channels);
  if (len == 0) return -1;
  // The yardstick for the final check. A silent stretch has energy 0, and as no error is below 0,
  // it gives -1 even where the reference is silent too.
  double energy = 0;
  for (long i = 0; i < len * channels; ++i) energy += double(s[i]) * s[i];
  long best = -1;
  double bestErr = std::numeric_limits<double>::max();
  // toFrame itself is tried as well, but only offsets where the whole stretch fits.
  for (long f = std::max(0L, fromFrame); f <= toFrame && f + len <= refFrames; ++f) {
    double err = 0;
    // The sum only grows, so an offset can be dropped once it reaches the best so far; this
    // shortens the search without changing its result.
    for (long i = 0; i < len * channels && err < bestErr; ++i) {
      const double d = double(ref[f * channels + i]) - s[i];
      err += d * d;
    }
    // Strictly less, so the earliest of equal matches wins.
    if (err < bestErr) {
      bestErr = err;
      best = f;
    }
  }
  // A match leaves an error well under the stretch's own energy (lossy codecs differ a little).
  return best >= 0 && bestErr < 0.05 * energy ? best : -1;
}

}  // namespace MediaFixtures
