#include "foundation/SharedUtils.h"

#include "foundation/TUnicIniFile.h"

#include <QStringList>

#include <limits>

quint8 MainScreenState = 0;
quint8 ScreenStateBeforeFull = 0;

int OsClass() { return 0; }

bool OsNeedsElevatedHelper() { return OsClass() > 5; }

namespace {

void readNumber(const QStringList &items, int index, int &target) {
  bool ok = false;
  const int v = index < items.size() ? items[index].trimmed().toInt(&ok) : 0;
  if (ok) target = v;
}

}  // namespace

void SaveLoadFontIni(TUnicCustomIniFile &ini, bool save, const QString &section, QChar delimiter,
                     TFontSpec &font) {
  // A system colour (top bit set) is written as the negative number it is.
  const QString current =
      QStringList{QString::number(font.charset), QString::number(qint32(font.color)),
                  QString::number(font.pitch),   QString::number(font.size),
                  QString::number(font.style),   font.name}
          .join(delimiter);
  if (save) {
    ini.WriteString(section, "SlFont", current);
    return;
  }
  // A damaged value must not fail the window that loads it: each item that
  // doesn't read keeps the current setting.
  const QStringList items = ini.ReadString(section, "SlFont", current).split(delimiter);
  readNumber(items, 0, font.charset);
  // Older files hold a system colour unsigned: both forms read.
  bool ok = false;
  const qint64 color = items.size() > 1 ? items[1].trimmed().toLongLong(&ok) : 0;
  if (ok && color >= std::numeric_limits<qint32>::min() &&
      color <= std::numeric_limits<quint32>::max())
    font.color = static_cast<quint32>(color);
  readNumber(items, 2, font.pitch);
  int size = font.size;
  readNumber(items, 3, size);
  if (size > 0 && size <= 400) font.size = size;
  readNumber(items, 4, font.style);
  font.style &= 0xF;
  if (items.size() > 5 && !items[5].trimmed().isEmpty()) font.name = items[5].trimmed();
}
