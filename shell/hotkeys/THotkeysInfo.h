#pragma once

#include <QList>
#include <QStringList>

class IBergGrid;
class IHotkeyHost;

// The run-time registry of the current hot-key table: one entry per table row
// in grid order, each with its id (row id + HotkeyIdBase), registration mark,
// reference "[-<action>-]", key text and shortcut value, area text and code.
// The keyboard hook asks it for the id of every released key, so the lookup
// walks a flat list of values and allocates nothing. Main thread only.
class THotkeysInfo {
 public:
  static constexpr int HotkeyIdBase = 1524;
  static constexpr qint64 kNotRegistered = -99;

  void SetHost(IHotkeyHost *host) { host_ = host; }

  // Rebuilds the entries from the grid's rows; marks start unregistered. A row
  // whose command id is no number keeps its place but never matches a key.
  void LoadInfoFromGrid(const IBergGrid &grid);

  // Id of the first entry with this shortcut (marks don't matter): the row id
  // plus HotkeyIdBase; -1 when none has it. 0 never matches.
  qint32 IdOfShortcut(quint16 shortCut) const;
  // Entry of the first match, or -1.
  int EntryOfShortcut(quint16 shortCut) const;
  // Entry with this id (row id plus HotkeyIdBase), or -1.
  int EntryOfId(qint32 id) const;

  // Marks of 0 or more become unregistered.
  void ReleaseHotkeys();
  // Unregistered entries register for their area's target: everywhere (0) for
  // "prog", the subtitle editor's panel while it exists for "srtEditor" and
  // unknown areas, never for "FmNote".
  void RegisterHotkeys();
  void ReregisterHotkeys();
  int RegisteredCount() const { return registeredCount_; }

  // Copies every entry, marks included, into `target` (its host stays).
  void AssignTo(THotkeysInfo &target) const;

  int Count() const { return keyValues_.size(); }
  const QString &IdText(int entry) const { return idTexts_[entry]; }
  qint64 Mark(int entry) const { return marks_[entry]; }
  const QString &KeyText(int entry) const { return keyTexts_[entry]; }
  quint16 KeyValue(int entry) const { return keyValues_[entry]; }
  const QString &AreaText(int entry) const { return areaTexts_[entry]; }
  int AreaCode(int entry) const { return areaCodes_[entry]; }

  // Reference marks and their key texts, index by index, for the UI translation.
  const QStringList &References() const { return references_; }
  const QStringList &KeyTexts() const { return keyTexts_; }

 private:
  IHotkeyHost *host_ = nullptr;
  QStringList idTexts_;
  QList<qint32> idNumbers_;  // id text as a number, 0 when it is none
  QList<qint64> marks_;
  QStringList references_;
  QStringList keyTexts_;
  QList<quint16> keyValues_;
  QStringList areaTexts_;
  QList<int> areaCodes_;
  int registeredCount_ = 0;
};
