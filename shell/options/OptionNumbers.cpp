/*
 * Writes and reads the numbers of the option lists, leaving the target untouched when a text does
 * not parse.
 */
#include "shell/options/OptionNumbers.h"

#include <QLocale>

#include <cmath>
#include <limits>

QString FormatOptionFloat(double value) { return QString::number(value, 'f', 2); }

bool ParseOptionFloat(const QString &text, double *value) {
  QString plain = text.trimmed();
  plain.replace(u',', u'.');
  bool ok = false;
  const double v = QLocale::c().toDouble(plain, &ok);
  if (!ok || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

bool ParseOptionInt(const QString &text, qint32 *value) {
  bool ok = false;
  const qint64 v = text.trimmed().toLongLong(&ok);
  // The range spans signed and unsigned 32 bits: 4294967295 passes and is stored as -1, 4294967296
  // is refused.
  if (!ok || v < std::numeric_limits<qint32>::min() ||
      v > qint64(std::numeric_limits<quint32>::max()))
    return false;
  *value = qint32(quint32(v));
  return true;
}

bool TakeInt(const QStringList &items, int index, qint32 *target) {
  return index >= 0 && index < items.size() && ParseOptionInt(items[index], target);
}

bool TakeFloat(const QStringList &items, int index, double *target) {
  return index >= 0 && index < items.size() && ParseOptionFloat(items[index], target);
}
