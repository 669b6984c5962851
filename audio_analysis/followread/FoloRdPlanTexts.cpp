/*
 * Picks the display texts for action types, subtitle choices and units by character set. The lists
 * are returned by reference and indexed by the stored value, so their order has to follow the type
 * and subtitle constants.
 */
#include "audio_analysis/followread/FoloRdPlanTexts.h"

#include "playback/study_bar/TFoloRd_Plan.h"

const QStringList &FoloRdActNames(int charset) {
  static const QStringList simplified{QStringLiteral("录音"), QStringLiteral("播放录音"),
                                      QStringLiteral("播放媒体"), QStringLiteral("暂停")};
  if (charset == kCharsetSimplified) return simplified;
  return charset == kCharsetTraditional ? ActTypeNamesLocal : ActTypeNames;
}

const QStringList &FoloRdShowSubNames(int charset) {
  // Both Chinese sets share one list here, unlike the action names, where simplified has its own.
  return charset == kCharsetSimplified || charset == kCharsetTraditional ? ShowSubNamesLocal
                                                                         : ShowSubNames;
}

bool FoloRdActIsCount(quint8 actType) {
  return actType == kActPlayMyVoice || actType == kActPlayMedia;
}

QString FoloRdUnitText(quint8 actType, int charset) {
  const bool chinese = charset == kCharsetSimplified || charset == kCharsetTraditional;
  if (FoloRdActIsCount(actType)) return chinese ? QStringLiteral("次") : QStringLiteral("count");
  return chinese ? QStringLiteral("秒") : QStringLiteral("secs");
}
