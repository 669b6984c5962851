#include "shell/main_window/TMainTimeAdjustHost.h"

#include "playback/player/Tmp_base.h"
#include "shell/main_window/TFmSvPlayer_Main.h"
#include "shell/subtitle_manager/TSubManager.h"

#include <limits>

QString TMainTimeAdjustHost::MediaFileName() { return m_window.MediaPlayer()->Open().FileName; }

qint32 TMainTimeAdjustHost::GetDuration() {
  return qint32(
      std::min<qint64>(m_window.MediaPlayer()->GetDuration(), std::numeric_limits<qint32>::max()));
}

void TMainTimeAdjustHost::SubtChanged(QObject *source, int kind) {
  if (m_window.Subtitles()) m_window.Subtitles()->OnSubtChanged(source, kind, -1, -1);
}
