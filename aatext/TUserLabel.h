#pragma once

#include <QString>

#include <functional>

class TUserLabels;

enum TLabelStyle {
  lsLeftJustify = 0,
  lsCenter = 1,
  lsRightJustify = 2,
  lsRegOwner = 3,
  lsRegOrganization = 4,
  lsAppTitle = 5,
  lsDate = 6,
  lsTime = 7,
  lsCustom = 8
};

// A "<Name>" tag that aligns the line or is replaced by a text.
class TUserLabel {
 public:
  using TGetTextEvent = std::function<void(TUserLabel &label, QString &text)>;

  explicit TUserLabel(TUserLabels *collection) : FCollection(collection) {}
  TUserLabel(const TUserLabel &) = delete;
  TUserLabel &operator=(const TUserLabel &) = delete;

  const QString &Name() const { return FName; }
  // Raises EDuplicateString like a font label.
  void SetName(const QString &value);
  TLabelStyle Style() const { return FStyle; }
  void SetStyle(TLabelStyle value);
  // Kept only for lsCustom; ignored for the other styles.
  void SetText(const QString &value);
  // The text the tag is replaced by.
  QString Text();

  TGetTextEvent OnGetText;

 private:
  void Notify();

  TUserLabels *FCollection;
  QString FName;
  QString FText;
  TLabelStyle FStyle = lsCustom;
};
