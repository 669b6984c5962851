/*
 * Translates a mode number into a radio with an advanced flag and back; the two switches must stay
 * mirror images so that modes 1 to 7 survive the round trip.
 */
#include "shell/dialogs/ProgTypeChoice.h"

#include <QStringList>

TProgTypeChoice ChoiceOfProgType(quint8 mode) {
  switch (mode) {
    case 1:
    case 2:
      return {TProgTypeRadio::Dictation, mode == 2};
    case 3:
    case 4:
      return {TProgTypeRadio::Editor, mode == 4};
    case 7:
      return {TProgTypeRadio::Full, false};
    default:
      // Modes 5 and 6 land here, and so does any number outside 1 to 7: 0 gives plain Play, which
      // turns back into 5.
      return {TProgTypeRadio::Play, mode == 6};
  }
}

quint8 ProgTypeOfChoice(const TProgTypeChoice &choice) {
  switch (choice.Radio) {
    case TProgTypeRadio::Dictation:
      return choice.Advanced ? 2 : 1;
    case TProgTypeRadio::Editor:
      return choice.Advanced ? 4 : 3;
    case TProgTypeRadio::Full:
      return 7;
    default:
      return choice.Advanced ? 6 : 5;
  }
}

void ReadAdvancedChecks(const QString &text, bool (&checks)[3]) {
  const QStringList items = text.split(QLatin1Char('!'));
  for (int i = 0; i < 3 && i < items.size(); ++i) {
    bool ok = false;
    const int value = items[i].trimmed().toInt(&ok, 10);
    // "1!!x" checks the first box and leaves the other two alone.
    if (ok) checks[i] = value != 0;
  }
}

QString WriteAdvancedChecks(const bool (&checks)[3]) {
  return QStringLiteral("%1!%2!%3").arg(int(checks[0])).arg(int(checks[1])).arg(int(checks[2]));
}
