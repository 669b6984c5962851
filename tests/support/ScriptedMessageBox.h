#pragma once

#include "foundation/QzMessageBox.h"

#include <QList>
#include <QString>
#include <QStringList>

// Answers message boxes from a queue and records what was shown. Installed for
// its lifetime; an empty queue answers kIdOk for notices and kIdCancel otherwise.
class ScriptedMessageBox : public IMessageBoxPresenter {
 public:
  struct Shown {
    QString text;
    int buttons;
    int defaultButton;
  };

  ScriptedMessageBox();
  ~ScriptedMessageBox() override;

  void answer(int result) { answers_.append(result); }
  const QList<Shown> &shown() const { return shown_; }
  QStringList texts() const;
  int Show(const QString &text, int buttons, int defaultButton) override;

 private:
  IMessageBoxPresenter *previous_;
  QList<int> answers_;
  QList<Shown> shown_;
};
