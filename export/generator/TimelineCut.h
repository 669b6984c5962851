#pragma once

#include <QString>

// The automatic timelines cut from the volume part of a ".wForm" file.
enum class TimelineKind { Srt, Lrc, LrcRtf };

struct TimelineSettings {
  qint32 ThresholdPercent = 100;
  qint32 ZcrWeightPercent = 100;
  qint32 MinPauseFrames = 4;
  qint32 MaxSentenceGap = 90;
  bool WithPrefix = false;
  QString Prefix = QStringLiteral("No_");
  bool WideMargin = true;  // 100 ms around each sentence, else 30
};

// The kind named inside "(." and ")" of a kind-box text ("字幕(.Srt)" is
// Srt); Srt when it names none.
TimelineKind TimelineKindOfText(const QString &text);
// ".auto.srt", ".auto.lrc" or ".lrc-rtf".
QString TimelineExtension(TimelineKind kind);
// The kind's own extension (".srt", ".lrc", ".lrc-rtf"): the save dialog puts
// the name part ("auto") before it.
QString TimelineFileExtension(TimelineKind kind);
// Cuts the sentences of `wform` by pauses and writes them to `target`. False
// with the reason in `error` when the volume part can't be read or the file
// can't be written (an existing target is then left whole).
bool CutTimeline(const QString &wform, const TimelineSettings &settings, TimelineKind kind,
                 const QString &target, QString *error);
