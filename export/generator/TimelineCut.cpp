/*
 * Cuts a saved waveform into sentences at its pauses and writes them as an SRT, LRC or dictation
 * note file. CutTimeline loads the volume part, computes levels and detects sentences in that
 * order, each step working on the same wave handle. SRT and LRC are saved straight from that
 * handle; the note goes through a temporary LRC first. The text and extension helpers only map the
 * kind to and from strings.
 */
#include "export/generator/TimelineCut.h"

#include "audio_analysis/wave/twaveHandle.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// Gives false whatever the text, so that a caller can report and leave in one return; a null
// `error` is accepted.
bool fail(QString *error, const QString &text) {
  if (error) *error = text;
  return false;
}

// The dictation note is written from an LRC timeline read back into a handle. The LRC lies in a
// folder of this run's own, made new, so no other run or user shares it and nothing is left.
bool writeLrcRtf(twaveHandle &wave, const TimelineSettings &settings, qint32 marginMs,
                 const QString &target, QString *error) {
  // Declared before the handle below, so the handle is destroyed first and the folder with its LRC
  // last.
  const QTemporaryDir folder;
  if (!folder.isValid()) return fail(error, folder.errorString());
  const QString lrc = folder.filePath("tmp.auto.Lrc");
  if (!wave.SaveAsLrc(lrc, settings.WithPrefix, marginMs, settings.Prefix))
    return fail(error, QStringLiteral("Can't save %1").arg(lrc));
  TSrtHandle_base *raw = nullptr;
  TsrtH_Pool::CreateHandleByExt(lrc, raw, false);
  // Takes ownership at once, so every return below frees the handle; it stays null when none was
  // created, which the next check relies on.
  std::unique_ptr<TSrtHandle_base> handle(raw);
  if (!handle || !handle->LoadFromFile(lrc))
    return fail(error, handle ? handle->LastError() : QStringLiteral("Can't read %1").arg(lrc));
  if (!handle->SaveLrcRtfRange(target, -1, -1)) return fail(error, handle->LastError());
  return true;
}

}  // namespace

TimelineKind TimelineKindOfText(const QString &text) {
  const int open = text.indexOf("(.");
  const int close = text.indexOf(')', open + 2);
  // For "字幕(.Srt)" open is 2 and close is 7, so three characters from index 4 are taken: "Srt". A
  // missing bracket leaves the text empty, which falls through to Srt.
  const QString inner = open < 0 || close < 0 ? QString() : text.mid(open + 2, close - open - 2);
  if (!inner.compare("lrc", Qt::CaseInsensitive)) return TimelineKind::Lrc;
  if (!inner.compare("lrc-rtf", Qt::CaseInsensitive)) return TimelineKind::LrcRtf;
  return TimelineKind::Srt;
}

QString TimelineExtension(TimelineKind kind) {
  switch (kind) {
    case TimelineKind::Lrc:
      return QStringLiteral(".auto.lrc");
    case TimelineKind::LrcRtf:
      return QStringLiteral(".lrc-rtf");
    default:
      return QStringLiteral(".auto.srt");
  }
}

QString TimelineFileExtension(TimelineKind kind) {
  switch (kind) {
    case TimelineKind::Lrc:
      return QStringLiteral(".lrc");
    case TimelineKind::LrcRtf:
      return QStringLiteral(".lrc-rtf");
    default:
      return QStringLiteral(".srt");
  }
}

bool CutTimeline(const QString &wform, const TimelineSettings &settings, TimelineKind kind,
                 const QString &target, QString *error) {
  Twavehandle_Dx wave;
  wave.ThresholdPercent = settings.ThresholdPercent;
  wave.ZcrWeightPercent = settings.ZcrWeightPercent;
  wave.MinPauseFrames = settings.MinPauseFrames;
  wave.MaxSentenceGap = settings.MaxSentenceGap;
  if (!wave.LoadVolFile(wform))
    return fail(error, QStringLiteral("Can't read the waveform %1").arg(wform));
  wave.ComputeLevels();
  wave.DetectSentencesByPauses();
  const qint32 marginMs = settings.WideMargin ? 100 : 30;
  bool saved = false;
  // Returns directly because writeLrcRtf sets its own, more exact reason, which the general
  // message at the end would overwrite.
  if (kind == TimelineKind::LrcRtf) return writeLrcRtf(wave, settings, marginMs, target, error);
  if (kind == TimelineKind::Lrc)
    saved = wave.SaveAsLrc(target, settings.WithPrefix, marginMs, settings.Prefix);
  else
    saved = wave.SaveAsSrt(target, settings.WithPrefix, marginMs, settings.Prefix);
  return saved || fail(error, QStringLiteral("Can't save %1").arg(target));
}
