/*
 * Builds the hot-key registry from a grid and keeps track of which entries are registered. The
 * fields lie in parallel lists, so LoadInfoFromGrid must append to each list once per row or the
 * indexes drift apart. Registering here means writing a target of 0 or more into an entry's mark,
 * and registeredCount_ counts those marks.
 */
#include "shell/hotkeys/THotkeysInfo.h"

#include "foundation/IBergGrid.h"
#include "platform/win/VirtualKeys.h"
#include "shell/hotkeys/HkeyTable.h"
#include "shell/hotkeys/IHotkeyHost.h"

#include <QDebug>

#include <limits>

namespace {

// The id of a row, or false when its command id is no usable number.
bool rowId(const QString &text, qint32 *id) {
  bool ok = false;
  const int number = text.trimmed().toInt(&ok);
  // Checked before the addition, which could overflow for a number near the qint32 maximum. A
  // usable text such as "12" gives the id 1536.
  if (!ok || number > std::numeric_limits<qint32>::max() - THotkeysInfo::HotkeyIdBase) return false;
  *id = number + THotkeysInfo::HotkeyIdBase;
  return true;
}

}  // namespace

void THotkeysInfo::LoadInfoFromGrid(const IBergGrid &grid) {
  const int rows = grid.RowCount();
  idTexts_.clear();
  idNumbers_.clear();
  marks_.clear();
  references_.clear();
  keyTexts_.clear();
  keyValues_.clear();
  areaTexts_.clear();
  areaCodes_.clear();
  registeredCount_ = 0;
  for (int r = 0; r < rows; ++r) {
    const QString keyText = grid.CellText(r, Hkey::col_Hkey);
    quint16 value = VirtualKeys::TextToShortCut(keyText);
    // An empty cell is simply a row without a key, so the warning is kept for text that can't be
    // read.
    if (value == 0 && !keyText.isEmpty())
      qWarning().noquote() << "hot-key row" << r << "has no readable key:" << keyText;
    qint32 id = 0;
    const QString idCell = grid.CellText(r, Hkey::col_HKeyId);
    if (rowId(idCell, &id)) {
      idTexts_.append(QString::number(id));
    } else {
      qWarning().noquote() << "hot-key row" << r << "has no command id:" << idCell;
      idTexts_.append(idCell);
      // A value of 0 keeps the row from being found, since EntryOfShortcut refuses 0. Its key text
      // is still stored.
      value = 0;
    }
    idNumbers_.append(id);
    marks_.append(kNotRegistered);
    references_.append(grid.CellText(r, Hkey::col_IdStr));
    keyTexts_.append(keyText);
    keyValues_.append(value);
    const QString area = grid.CellText(r, Hkey::col_appareaStr);
    areaTexts_.append(area);
    areaCodes_.append(AreaCodeOfText(area));
  }
}

int THotkeysInfo::EntryOfShortcut(quint16 shortCut) const {
  if (shortCut == 0) return -1;
  return static_cast<int>(keyValues_.indexOf(shortCut));
}

qint32 THotkeysInfo::IdOfShortcut(quint16 shortCut) const {
  const int entry = EntryOfShortcut(shortCut);
  return entry < 0 ? -1 : idNumbers_[entry];
}

int THotkeysInfo::EntryOfId(qint32 id) const {
  // Rows without a usable command id carry 0, so a search for 0 would wrongly return the first of
  // them.
  return id == 0 ? -1 : static_cast<int>(idNumbers_.indexOf(id));
}

void THotkeysInfo::ReleaseHotkeys() {
  if (registeredCount_ == 0) return;
  for (qint64 &mark : marks_)
    if (mark >= 0) mark = kNotRegistered;
  registeredCount_ = 0;
}

void THotkeysInfo::RegisterHotkeys() {
  for (int i = 0; i < marks_.size(); ++i) {
    // Registered entries keep their target, so a repeated call can add entries that had no panel
    // target before without counting others twice.
    if (marks_[i] >= 0) continue;
    qint64 target = areaCodes_[i];
    // An area code of -1 stands for the editor panel and is replaced by the host's target. Without
    // a host, or with another negative code, the entry stays unregistered.
    if (target == -1) target = host_ ? host_->EditorPanelTarget() : -1;
    if (target < 0) continue;
    marks_[i] = target;
    ++registeredCount_;
  }
}

void THotkeysInfo::ReregisterHotkeys() {
  ReleaseHotkeys();
  RegisterHotkeys();
}

void THotkeysInfo::AssignTo(THotkeysInfo &target) const {
  // Copying the whole object would replace the target's host too, so it is saved and put back.
  IHotkeyHost *host = target.host_;
  target = *this;
  target.host_ = host;
}
