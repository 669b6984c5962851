/*
 * Answers the time dialogs from the study run, asking it for the player and subtitle manager on
 * each call.
 */
#include "shell/main_window/TMainTimeAdjustHost.h"

#include "playback/player/Tmp_base.h"
#include "shell/study/IStudyRun.h"
#include "shell/subtitle_manager/TSubManager.h"

#include <algorithm>
#include <limits>

QString TMainTimeAdjustHost::MediaFileName() { return m_run.MediaPlayer()->Open().FileName; }

qint32 TMainTimeAdjustHost::GetDuration() {
  // A duration above 2147483647 is capped before the narrowing cast, which would otherwise wrap
  // it.
  return qint32(
      std::min<qint64>(m_run.MediaPlayer()->GetDuration(), std::numeric_limits<qint32>::max()));
}

void TMainTimeAdjustHost::SubtChanged(QObject *source, int kind) {
  // Without a subtitle manager the change goes unreported.
  if (m_run.Subtitles()) m_run.Subtitles()->OnSubtChanged(source, kind, -1, -1);
}
