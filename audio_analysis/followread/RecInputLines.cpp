/*
 * Decides by name which input lines of a recording device are offered and which one is enabled by
 * default. Every id is an index into the device's full line list, also after filtering, so it can
 * be handed back to the device unchanged.
 */
#include "audio_analysis/followread/RecInputLines.h"

const QStringList &PreferredInputLineNames() {
  // The names are listed in traditional and simplified Chinese and in English, since a line's name
  // is compared as whole text.
  static const QStringList names{QStringLiteral("麥克風音量"),    QStringLiteral("麦克风音量"),
                                 QStringLiteral("Master Volume"), QStringLiteral("Microphone"),
                                 QStringLiteral("麥克風"),        QStringLiteral("麦克风")};
  return names;
}

const QStringList &NeverOfferedInputLineNames() {
  static const QStringList names{QStringLiteral("CD 音量"),    QStringLiteral("線路音量"),
                                 QStringLiteral("線路輸入"),   QStringLiteral("立體聲混音"),
                                 QStringLiteral("线路音量"),   QStringLiteral("线路输入"),
                                 QStringLiteral("立体声混音"), QStringLiteral("Stereo Mix"),
                                 QStringLiteral("CD Audio"),   QStringLiteral("Line In")};
  return names;
}

int ChooseInputLine(const QStringList &lines, int rememberedId) {
  if (lines.isEmpty()) return -1;
  // A remembered id from a device with more lines may be out of range here; then the names decide.
  if (rememberedId >= 0 && rememberedId < lines.size()) return rememberedId;
  for (int i = 0; i < lines.size(); ++i) {
    // The device's order decides, not the order of the preferred names: with "Master Volume"
    // before "Microphone", the former is taken.
    if (PreferredInputLineNames().contains(lines[i], Qt::CaseInsensitive)) return i;
  }
  return 0;
}

QList<TOfferedInputLine> OfferedInputLines(const QStringList &lines) {
  QList<TOfferedInputLine> offered;
  for (int i = 0; i < lines.size(); ++i) {
    // Ids keep their gaps: "Microphone", "Stereo Mix", "Master Volume" leaves ids 0 and 2.
    if (!NeverOfferedInputLineNames().contains(lines[i], Qt::CaseInsensitive))
      offered.append({i, lines[i]});
  }
  return offered;
}

QString MissingInputLineReport(int deviceId, const QString &deviceName, const QStringList &lines,
                               const QList<TOfferedInputLine> &offered) {
  QStringList kept;
  for (const TOfferedInputLine &line : offered)
    kept << QStringLiteral("%1: %2").arg(line.Id).arg(line.Name);
  QStringList all;
  // Numbered like the offered lines above, so the two lists in the report can be matched by id.
  for (int i = 0; i < lines.size(); ++i) all << QStringLiteral("%1: %2").arg(i).arg(lines[i]);
  return QStringLiteral("No audio input Line !!!\r\n\r\n") +
         QStringLiteral("device %1: %2\r\n").arg(deviceId).arg(deviceName) +
         QStringLiteral("lines: ") + all.join(QStringLiteral(", ")) + QStringLiteral("\r\n") +
         QStringLiteral("lines offered: ") + kept.join(QStringLiteral(", "));
}
