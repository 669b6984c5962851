#include "shell/options/OptionGlobals.h"

int SubtitleCodePage = 0;
int TagDecimalPlaces = 1;
QString DefaultSaveName = QStringLiteral("my name");
bool DirectX9OrLater = false;

QString CleanSaveName(const QString &text) {
  QString name = text;
  for (QChar c : QStringLiteral(":?/\\|")) name.remove(c);
  return name.trimmed();
}
