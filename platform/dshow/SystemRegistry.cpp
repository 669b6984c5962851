/*
 * Keeps registry-like string values in memory. Writes go through put into one locked tree; reads
 * work on a snapshot, a copy of that tree with the keys of the system class table added. The tree
 * has entries just for keys that hold values, and parent keys are implied by longer paths.
 */
#include "platform/dshow/SystemRegistry.h"

#include "platform/dshow/ClassTable.h"
#include "platform/dshow/Uuids.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace {
struct Key {
  QString path;  // as first written
  std::vector<std::pair<QString, QString>> values;
};
using Tree = std::map<QString, Key>;  // by lower-case path

// Strips backslashes at both ends, so "\CLSID\" and "CLSID" name the same key.
QString normalized(const QString &key) {
  QString path = key;
  while (path.startsWith(QLatin1Char('\\'))) path.remove(0, 1);
  while (path.endsWith(QLatin1Char('\\'))) path.chop(1);
  return path;
}

// The lower-case map key serves lookups, while Key::path keeps the first spelling for SubKeys to
// return. A value whose name differs just in case is replaced in place, so names stay unique and
// in order of first writing.
void put(Tree &tree, const QString &key, const QString &name, const QString &value) {
  const QString path = normalized(key);
  Key &k = tree[path.toLower()];
  if (k.path.isEmpty()) k.path = path;
  for (auto &[n, v] : k.values) {
    if (n.compare(name, Qt::CaseInsensitive) == 0) {
      v = value;
      return;
    }
  }
  k.values.emplace_back(name, value);
}

struct Store {
  std::mutex lock;
  Tree written;
};

Store &store() {
  static Store s;
  return s;
}

// What was written, plus the class keys of the system class table as it is now.
Tree snapshot() {
  Tree tree;
  {
    Store &s = store();
    // The tree is copied so that the lock is free while the class table is read.
    std::lock_guard lock(s.lock);
    tree = s.written;
  }
  const QString instances =
      QStringLiteral("CLSID\\%1\\Instance\\").arg(GuidToString(CLSID_LegacyAmFilterCategory));
  // Added after the written values, so the table wins where both set the same value. A class {X}
  // yields "CLSID\{X}" and an "{X}" key below the category's Instance key.
  for (const SystemClass &c : SystemClasses()) {
    const QString id = GuidToString(c.clsid);
    const QString name = QString::fromStdU16String(c.name);
    put(tree, QStringLiteral("CLSID\\") + id, QString(), name);
    put(tree, instances + id, QStringLiteral("CLSID"), id);
    put(tree, instances + id, QStringLiteral("FriendlyName"), name);
  }
  return tree;
}
}  // namespace

bool SystemRegistry::KeyExists(const QString &key) {
  const QString path = normalized(key).toLower();
  const Tree tree = snapshot();
  if (tree.count(path)) return true;
  // A parent without values has no entry, so look for the first path below it. The search includes
  // the backslash because a sibling such as "clsid-x" sorts between "clsid" and "clsid\" and would
  // be found instead.
  auto it = tree.lower_bound(path + QLatin1Char('\\'));
  return it != tree.end() && it->first.startsWith(path + QLatin1Char('\\'));
}

QStringList SystemRegistry::SubKeys(const QString &key) {
  const QString prefix = normalized(key).toLower() + QLatin1Char('\\');
  QStringList names;
  for (const auto &[lower, k] : snapshot()) {
    if (!lower.startsWith(prefix)) continue;
    // For the key "CLSID", the path "CLSID\{X}\Instance\{Y}" gives "{X}". Several deeper keys can
    // give the same name, hence the test before appending.
    const QString name = k.path.mid(prefix.size()).section(QLatin1Char('\\'), 0, 0);
    if (!names.contains(name, Qt::CaseInsensitive)) names.append(name);
  }
  names.sort(Qt::CaseInsensitive);
  return names;
}

QStringList SystemRegistry::ValueNames(const QString &key) {
  const Tree tree = snapshot();
  auto it = tree.find(normalized(key).toLower());
  QStringList names;
  if (it == tree.end()) return names;
  for (const auto &value : it->second.values) names.append(value.first);
  return names;
}

// value may be null to test for presence; it is left untouched when nothing is found.
bool SystemRegistry::ReadString(const QString &key, const QString &name, QString *value) {
  const Tree tree = snapshot();
  auto it = tree.find(normalized(key).toLower());
  if (it == tree.end()) return false;
  for (const auto &[n, v] : it->second.values) {
    if (n.compare(name, Qt::CaseInsensitive) != 0) continue;
    if (value) *value = v;
    return true;
  }
  return false;
}

void SystemRegistry::WriteString(const QString &key, const QString &name, const QString &value) {
  Store &s = store();
  std::lock_guard lock(s.lock);
  put(s.written, key, name, value);
}

void SystemRegistry::RegisterExtension(const QString &ext, REFCLSID source, REFGUID major,
                                       REFGUID subtype) {
  const QString key = QStringLiteral("Media Type\\Extensions\\") + ext;
  // Each WriteString takes the store's lock itself. Holding it across these calls would deadlock,
  // as the mutex is not recursive.
  WriteString(key, QStringLiteral("Source Filter"), GuidToString(source));
  WriteString(key, QStringLiteral("Media Type"), GuidToString(major));
  if (subtype != GUID_NULL) WriteString(key, QStringLiteral("Subtype"), GuidToString(subtype));
}

void SystemRegistry::RegisterCheckBytes(REFGUID major, REFGUID subtype, REFCLSID source,
                                        const QStringList &patterns) {
  const QString key =
      QStringLiteral("Media Type\\%1\\%2").arg(GuidToString(major), GuidToString(subtype));
  WriteString(key, QStringLiteral("Source Filter"), GuidToString(source));
  // Two patterns become the values "0" and "1". A later call for the same pair of ids overwrites
  // them number by number.
  for (int i = 0; i < patterns.size(); ++i) WriteString(key, QString::number(i), patterns[i]);
}
