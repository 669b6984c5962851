/*
 * Supplies the text that replaces a tag, worked out at each request, so dates and times are
 * current. Name, style and text changes go to the owning collection, if there is one.
 */
#include "aatext/TUserLabel.h"

#include "aatext/EDuplicateString.h"
#include "aatext/TUserLabels.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QTime>

void TUserLabel::SetName(const QString &value) {
  // Changing only the case of its own name is allowed; any other name already in the collection
  // throws before anything is stored.
  if (value.compare(FName, Qt::CaseInsensitive) != 0 && FCollection &&
      FCollection->IndexOfName(value) >= 0)
    throw EDuplicateString();
  FName = value;
  Notify();
}

void TUserLabel::SetStyle(TLabelStyle value) {
  if (FStyle == value) return;
  FStyle = value;
  Notify();
}

void TUserLabel::SetText(const QString &value) {
  // The style has to be lsCustom before the text is set, or the text is dropped.
  if (FStyle < lsCustom || FText == value) return;
  FText = value;
  Notify();
}

QString TUserLabel::Text() {
  QString text;
  switch (FStyle) {
    case lsLeftJustify:
    case lsCenter:
    case lsRightJustify:
      break;
    case lsRegOwner:
      text = FCollection ? FCollection->RegisteredOwner() : QString();
      break;
    case lsRegOrganization:
      text = FCollection ? FCollection->RegisteredOrganization() : QString();
      break;
    case lsAppTitle:
      text = QCoreApplication::applicationName();
      break;
    case lsDate:
      text = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
      break;
    case lsTime:
      text = QLocale().toString(QTime::currentTime(), QLocale::ShortFormat);
      break;
    default:
      text = FText;
      break;
  }
  // The handler runs last and for every style, so it can replace or extend the standard text.
  if (OnGetText) OnGetText(*this, text);
  return text;
}

void TUserLabel::Notify() {
  if (FCollection) FCollection->Changed();
}
