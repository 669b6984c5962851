#pragma once

#include <QObject>
#include <QString>
#include <QVector>

class QAction;
class QWidget;
class TCoolBar;

// Keeps the band order, breaks, widths and control places of a cool bar in an
// 8-bit ini file. Actions[i] belongs to Controls[i]; each control carries its
// index in the dynamic property "tag".
class TcoolBarPosIni : public QObject {
  Q_OBJECT
 public:
  explicit TcoolBarPosIni(QObject *owner);

  void Init(const QString &iniFile, TCoolBar *coolBar);
  void SetEntries(const QVector<QAction *> &actions, const QVector<QWidget *> &controls);

  QWidget *ControlOfAction(QAction *action) const;
  int BandOfAction(QAction *action) const;  // band index, -1 for none
  // The band shows while the action is visible and, when checkable, checked.
  void ApplyVisibility(QAction *action);
  void ApplyAllVisibility();
  // Saves the current state, or loads and applies the stored one. Damaged
  // stored items are skipped.
  void LoadSave(bool save);

 private:
  QString section() const;
  QString bandsInfo() const;
  QString controlsInfo() const;
  bool placedBefore(int band, const QWidget *control) const;  // in a band below `band`
  void applyBandsInfo(const QStringList &items);
  void applyControlsInfo(const QStringList &items);

  QString iniFile_;
  TCoolBar *coolBar_ = nullptr;
  QVector<QAction *> actions_;
  QVector<QWidget *> controls_;
};
