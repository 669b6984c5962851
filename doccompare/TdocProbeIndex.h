#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

// Where each stretch of four characters starts in a text, so the section
// passes find their probes (five characters or more, tens of thousands of
// them) without scanning the whole reference for each.
class TdocProbeIndex {
 public:
  void Build(const QString &text);
  void Clear();
  // 1-based start of the first occurrence of `probe` that starts at or after
  // `at` and ends by `to`, or 0.
  qint32 Find(QStringView probe, qint32 at, qint32 to) const;

 private:
  static constexpr qsizetype kKeyLength = 4;
  QString text_;
  QHash<quint64, QList<qint32>> starts_;  // 1-based, ascending
};
