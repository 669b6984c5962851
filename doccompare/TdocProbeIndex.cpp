/*
 * Files each start position under the four characters found there, so a probe is looked up by its
 * first four and then compared whole at those positions alone. Find searches the text of the last
 * Build; probes under four characters scan that text directly.
 */
#include "doccompare/TdocProbeIndex.h"

#include <algorithm>

namespace {

// Four UTF-16 units fill the 64 bits exactly, so different stretches never share a key; a longer
// view would lose its leading units.
quint64 keyOf(QStringView text) {
  quint64 key = 0;
  for (const QChar c : text) key = (key << 16) | c.unicode();
  return key;
}

}  // namespace

void TdocProbeIndex::Build(const QString &text) {
  Clear();
  text_ = text;
  for (qsizetype i = 0; i + kKeyLength <= text.size(); ++i)
    starts_[keyOf(QStringView(text).mid(i, kKeyLength))].append(qint32(i + 1));
}

void TdocProbeIndex::Clear() {
  text_.clear();
  starts_.clear();
}

qint32 TdocProbeIndex::Find(QStringView probe, qint32 at, qint32 to) const {
  at = std::max<qint32>(at, 1);
  to = std::min<qint32>(to, qint32(text_.size()));
  const qint32 last = to - qint32(probe.size()) + 1;  // the last start that still fits
  if (probe.isEmpty() || last < at) return 0;
  if (probe.size() < kKeyLength) {
    const qsizetype hit = QStringView(text_).mid(at - 1, to - at + 1).indexOf(probe);
    return hit < 0 ? 0 : at + qint32(hit);
  }
  const auto found = starts_.constFind(keyOf(probe.left(kKeyLength)));
  if (found == starts_.cend()) return 0;
  const QStringView text(text_);
  for (auto it = std::lower_bound(found->begin(), found->end(), at);
       it != found->end() && *it <= last; ++it)
    if (text.mid(*it - 1, probe.size()) == probe) return *it;
  return 0;
}
