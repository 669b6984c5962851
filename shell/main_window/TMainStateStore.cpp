/*
 * Reads and writes the main window's settings through ProfileStore, with a section and key for
 * each value. Number lists leave as text from JoinBangList() and return through ReadBangList(),
 * which fills a list the caller has already sized. Loads give ProfileStore a fallback text for a
 * missing key, and several return early when Exists() is false. The start count and the last
 * program path stay in members between a load and a save; other values pass straight through to
 * the caller. Saves return whether the writes succeeded, and Flush() then pushes pending changes
 * to the file.
 */
#include "shell/main_window/TMainStateStore.h"

#include "platform/win/ProfileStore.h"

#include <QFileInfo>

namespace {

using ProfileStore::Flavor;

const QString kComSection = QStringLiteral("Player_main_Com");
const QString kSizeSection = QStringLiteral("Player_main_Size");
const QString kLangSection = QStringLiteral("Player_main_Com_lang");
const QString kListKey = QStringLiteral("sl_Act");
const QString kMaximizedKey = QStringLiteral("Maximized");
const QString kVariablesKey = QStringLiteral("sl_Varible");
const QString kStartCountKey = QStringLiteral("Install_1stopenC");
const QString kLastPathKey = QStringLiteral("Prog_LastTimePath");
const QString kWaveVolumeKey = QStringLiteral("WaveVolume");
// Far beyond any screen: a stored size above it is damage, not a window.
constexpr int kLargestStoredExtent = 100000;
constexpr int kRaisedMinPos = 50;
constexpr int kRaisedMinSize = 200;

// Gives "TFmSvPlayer_Main_Varible", a section apart from the plain kMainFormClass one that holds
// the start count, the last path and the wave volume.
QString VariablesSection() { return TMainStateStore::kMainFormClass + QStringLiteral("_Varible"); }

// Decimal items only; anything else counts as missing.
int StoredItem(const QStringList &items, int index) {
  if (index >= items.size()) return 0;
  bool ok = false;
  // A number too large for int clears ok just as text does: " 12 " gives 12, while "1.5" and
  // "99999999999" give 0.
  const int value = items[index].trimmed().toInt(&ok, 10);
  return ok ? value : 0;
}

}  // namespace

// The size of `values` decides how many items are read. Extra items are ignored, and missing ones
// overwrite the old value with 0: {7, 7, 7} read from "5!x" becomes {5, 0, 0}. A caller that wants
// to keep its current values must therefore put them in the fallback text; having them in the list
// is not enough.
void ReadBangList(const QString &text, QList<int> &values) {
  const QStringList items = text.split(QLatin1Char('!'));
  for (int i = 0; i < values.size(); ++i) values[i] = StoredItem(items, i);
}

// The inverse of ReadBangList(): {3, 0, -1} gives "3!0!-1".
QString JoinBangList(const QList<int> &values) {
  QStringList items;
  for (int value : values) items.append(QString::number(value));
  return items.join(QLatin1Char('!'));
}

TMainStateStore::TMainStateStore(QString iniFile, bool offersAllowed)
    : m_iniFile(std::move(iniFile)), m_offersAllowed(offersAllowed) {}

bool TMainStateStore::Exists() const { return QFileInfo(m_iniFile).isFile(); }

bool TMainStateStore::Unreadable() const {
  // A missing file is no unreadable one, so HasSettings() can still be true on a first start.
  if (!QFileInfo::exists(m_iniFile)) return false;
  const ProfileStore::ReadState state = ProfileStore::readState(m_iniFile, Flavor::Unicode);
  return state == ProfileStore::ReadState::Unreadable || state == ProfileStore::ReadState::Damaged;
}

bool TMainStateStore::HasSettings() { return m_offersAllowed && !Unreadable(); }

bool TMainStateStore::SaveLoadInstallInfo(bool save) {
  // Without the file a load still reports success and leaves the last path as it was, while a save
  // reports false.
  if (!Exists()) {
    if (!save) m_startCount = 0;
    return !save;
  }
  const QString section = kMainFormClass;
  // The path is written only if the count was, since && stops at the first failure.
  if (save)
    return ProfileStore::writeString(m_iniFile, Flavor::Unicode, section, kStartCountKey,
                                     QString::number(m_startCount)) &&
           ProfileStore::writeString(m_iniFile, Flavor::Unicode, section, kLastPathKey,
                                     m_lastProgramPath);
  QList<int> count{0};
  ReadBangList(ProfileStore::readString(m_iniFile, Flavor::Unicode, section, kStartCountKey, "0"),
               count);
  m_startCount = count[0];
  m_lastProgramPath =
      ProfileStore::readString(m_iniFile, Flavor::Unicode, section, kLastPathKey, QString());
  return true;
}

int TMainStateStore::LoadWaveVolume(int current) const {
  // The fallback text, not this starting value, is what keeps `current` when the key is missing. A
  // stored text that is no number gives 0.
  QList<int> volume{current};
  ReadBangList(ProfileStore::readString(m_iniFile, Flavor::Unicode, kMainFormClass, kWaveVolumeKey,
                                        QString::number(current)),
               volume);
  return volume[0];
}

bool TMainStateStore::SaveWaveVolume(int volume) {
  return ProfileStore::writeString(m_iniFile, Flavor::Unicode, kMainFormClass, kWaveVolumeKey,
                                   QString::number(volume));
}

bool TMainStateStore::SaveLoadMainVariables(bool save, int &codePage, quint8 &progType) {
  if (!Exists()) {
    if (!save) codePage = 0;
    return !save;
  }
  if (save)
    return ProfileStore::writeString(m_iniFile, Flavor::Unicode, VariablesSection(), kVariablesKey,
                                     JoinBangList({codePage, progType}));
  QList<int> values{0, 0};
  const QString fallback = JoinBangList({0, 0, progType});
  ReadBangList(ProfileStore::readString(m_iniFile, Flavor::Unicode, VariablesSection(),
                                        kVariablesKey, fallback),
               values);
  codePage = values[0];
  // A mode out of a byte's range is damage; the apply step clamps what is left.
  progType = quint8(values[1] >= 0 && values[1] <= 255 ? values[1] : 0);
  return true;
}

void TMainStateStore::LoadComItems(QList<int> &items) const {
  // The current items serve as the fallback, so a missing key reads them back unchanged. A stored
  // list that is merely shorter sets the items past its end to 0.
  const QString text = ProfileStore::readString(m_iniFile, Flavor::Unicode, kComSection, kListKey,
                                                JoinBangList(items));
  ReadBangList(text, items);
}

bool TMainStateStore::SaveComItems(const QList<int> &items) {
  return ProfileStore::writeString(m_iniFile, Flavor::Unicode, kComSection, kListKey,
                                   JoinBangList(items));
}

QRect TMainStateStore::LoadMainFormRect() const {
  if (!Exists()) return {};
  QList<int> v{0, 0, 0, 0};
  ReadBangList(
      ProfileStore::readString(m_iniFile, Flavor::Unicode, kSizeSection, kListKey, "0!0!0!0"), v);
  // Damage is sorted out before the raising below; otherwise a width of -5 would be lifted to 200
  // and pass as a real window.
  for (int value : v)
    if (value > kLargestStoredExtent || value < -kLargestStoredExtent) return {};
  if (v[2] < 0 || v[3] < 0) return {};
  // Left alone decides whether all four are raised. "10!0!0!0" becomes 50, 50, 200, 200 and
  // "-8!30!800!600" becomes 50, 50, 800, 600, but "0!10!100!80" is returned as stored.
  if (v[0] != 0) {
    v[0] = qMax(v[0], kRaisedMinPos);
    v[1] = qMax(v[1], kRaisedMinPos);
    v[2] = qMax(v[2], kRaisedMinSize);
    v[3] = qMax(v[3], kRaisedMinSize);
  }
  // A window without a width or height can't be shown: the window is centred.
  if (v[2] == 0 || v[3] == 0) return {};
  return QRect(v[0], v[1], v[2], v[3]);
}

// Stores width and height rather than right and bottom, in the order LoadMainFormRect() reads
// them.
bool TMainStateStore::SaveMainFormRect(const QRect &rect) {
  return ProfileStore::writeString(
      m_iniFile, Flavor::Unicode, kSizeSection, kListKey,
      JoinBangList({rect.left(), rect.top(), rect.width(), rect.height()}));
}

bool TMainStateStore::LoadMainFormMaximized() const {
  // Only the exact text "1" counts as maximised; "2" or "true" reads as false.
  return ProfileStore::readString(m_iniFile, Flavor::Unicode, kSizeSection, kMaximizedKey, "0") ==
         QLatin1String("1");
}

bool TMainStateStore::SaveMainFormMaximized(bool maximized) {
  return ProfileStore::writeString(m_iniFile, Flavor::Unicode, kSizeSection, kMaximizedKey,
                                   maximized ? "1" : "0");
}

bool TMainStateStore::LoadUILanguageChoice(std::array<bool, 3> &checks) const {
  if (!Exists()) return false;
  QList<int> v{checks[0], checks[1], checks[2]};
  // Taken from the present checks before the read, so a missing key leaves them alone. In a stored
  // list a nonzero item sets its check and an absent one clears it: "2!0" gives true, false,
  // false.
  const QString fallback = JoinBangList(v);
  ReadBangList(
      ProfileStore::readString(m_iniFile, Flavor::Unicode, kLangSection, kListKey, fallback), v);
  for (int i = 0; i < 3; ++i) checks[i] = v[i] != 0;
  return true;
}

bool TMainStateStore::SaveUILanguageChoice(const std::array<bool, 3> &checks) {
  return ProfileStore::writeString(m_iniFile, Flavor::Unicode, kLangSection, kListKey,
                                   JoinBangList({checks[0], checks[1], checks[2]}));
}

QStringList TMainStateStore::LoadListBoxItems(const QString &section) const {
  if (!Exists()) return {};
  QList<int> count{0};
  ReadBangList(ProfileStore::readString(m_iniFile, Flavor::Unicode, section,
                                        QStringLiteral("itemcount"), "0"),
               count);
  // The section's lines bound the count: a damaged count can't make the
  // reading run on through keys that are not there.
  const int present = ProfileStore::readSection(m_iniFile, Flavor::Unicode, section).size();
  // A negative count becomes 0, and a count of 50 with 4 lines present becomes 4.
  const int wanted = qBound(0, count[0], present);
  QStringList items;
  // Stands for a missing key, because an empty fallback could not be told from an item stored as
  // empty text. The first gap ends the list, even if higher numbers exist.
  const QString missing = QStringLiteral("\x01");
  for (int i = 0; i < wanted; ++i) {
    const QString item = ProfileStore::readString(m_iniFile, Flavor::Unicode, section,
                                                  QStringLiteral("item%1").arg(i), missing);
    if (item == missing) break;
    items.append(item);
  }
  return items;
}

// The section is erased first so that a shorter list leaves no items of a longer one behind. The
// count goes in before the items, and the first failed write stops the rest; LoadListBoxItems()
// copes with such a partial list by stopping at the first missing item.
bool TMainStateStore::SaveListBoxItems(const QString &section, const QStringList &items) {
  bool written =
      ProfileStore::eraseSection(m_iniFile, Flavor::Unicode, section) &&
      ProfileStore::writeString(m_iniFile, Flavor::Unicode, section, QStringLiteral("itemcount"),
                                QString::number(items.size()));
  for (int i = 0; written && i < items.size(); ++i)
    written = ProfileStore::writeString(m_iniFile, Flavor::Unicode, section,
                                        QStringLiteral("item%1").arg(i), items[i]);
  return written;
}

bool TMainStateStore::Flush(QString *reason) { return ProfileStore::flush(m_iniFile, reason); }
