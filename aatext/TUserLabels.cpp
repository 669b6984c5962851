/*
 * Owns the user labels and applies them to a line: alignment styles change the caller's alignment,
 * and the others put text where the tag stood. The account owner's name is looked up once, at
 * construction.
 */
#include "aatext/TUserLabels.h"

#include <pwd.h>
#include <unistd.h>

namespace {

// The account's full name (the first field of its comment), else the login.
QString accountOwner() {
  // The record lies in storage that a later lookup may overwrite, so its strings are copied at
  // once. With no record, the USER variable is used.
  if (const passwd *pw = getpwuid(getuid())) {
    const QString full =
        QString::fromLocal8Bit(pw->pw_gecos ? pw->pw_gecos : "").section(',', 0, 0);
    // "Main Desk,Room 4" gives "Main Desk"; a blank first field falls through to the login name.
    if (!full.trimmed().isEmpty()) return full.trimmed();
    return QString::fromLocal8Bit(pw->pw_name);
  }
  return qEnvironmentVariable("USER");
}

}  // namespace

TUserLabels::TUserLabels(std::function<void()> onChanged)
    : FOnChanged(std::move(onChanged)), FOwner(accountOwner()) {}

TUserLabel *TUserLabels::GetItem(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return FItems[size_t(index)].get();
}

TUserLabel &TUserLabels::Add() {
  FItems.push_back(std::make_unique<TUserLabel>(this));
  // The callback runs while the new label still has an empty name.
  Changed();
  return *FItems.back();
}

int TUserLabels::IndexOfName(const QString &name) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[size_t(i)]->Name().compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void TUserLabels::Changed() {
  if (FOnChanged) FOnChanged();
}

void TUserLabels::ApplyUserLabels(QString &text, Qt::Alignment &alignment) const {
  for (const auto &label : FItems) {
    const QString tag = '<' + label->Name() + '>';
    // One occurrence per label is handled. Labels are tried in list order, so when several
    // alignment tags are present the last label in the list wins, wherever its tag stands.
    const qsizetype at = text.indexOf(tag, 0, Qt::CaseInsensitive);
    if (at < 0) continue;
    text.remove(at, tag.size());
    switch (label->Style()) {
      case lsLeftJustify:
        alignment = Qt::AlignLeft;
        break;
      case lsCenter:
        alignment = Qt::AlignHCenter;
        break;
      case lsRightJustify:
        alignment = Qt::AlignRight;
        break;
      default:
        // The text goes in where the tag was: in "Today <Date>!" that is index 6. Tags inside it
        // are still seen by labels later in the list, but not by earlier ones.
        text.insert(at, label->Text());
        break;
    }
  }
}
