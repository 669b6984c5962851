#pragma once

#include "aatext/TUserLabel.h"

#include <Qt>

#include <functional>
#include <memory>
#include <vector>

// The user labels of a text control. The owner and organisation shown by
// lsRegOwner and lsRegOrganization are read once, at creation.
class TUserLabels {
 public:
  explicit TUserLabels(std::function<void()> onChanged = {});

  int Count() const { return int(FItems.size()); }
  TUserLabel *GetItem(int index) const;
  TUserLabel &Add();
  int IndexOfName(const QString &name) const;
  void Changed();

  const QString &RegisteredOwner() const { return FOwner; }
  const QString &RegisteredOrganization() const { return FOrganization; }

  // For each label in order, the first "<Name>" (ignoring case) is removed;
  // text labels put their text in its place, alignment labels set `alignment`.
  void ApplyUserLabels(QString &text, Qt::Alignment &alignment) const;

 private:
  std::function<void()> FOnChanged;
  std::vector<std::unique_ptr<TUserLabel>> FItems;
  QString FOwner;
  QString FOrganization;
};
