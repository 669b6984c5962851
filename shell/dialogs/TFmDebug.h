#pragma once

#include <QByteArrayList>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// The program's debug switch: off in the delivered build. It shows the debug
// log, shrinks the start-up window, leaves keys and clicks alone during a file
// open and puts timings into captions.
constexpr bool kDebugSwitch = false;

// The debug log: lines in a memo and a list that Button1 saves as
// "__dbg.txt" in the learner's cache folder (a dump made at run time). Collects
// nothing while the switch is off.
// Main thread only.
class TFmDebug : public QWidget {
 public:
  explicit TFmDebug(QWidget *parent = nullptr, bool debugSwitch = kDebugSwitch);

  // Memo and list; pumps messages so the line shows at once.
  void Trace(const QString &text);
  // The list only (every main-timer tick writes here).
  void Log(const QString &text);
  void Button1Click();
  // False (with the system's reason) when the file could not be written.
  bool SaveLines(const QString &fileName, QString *reason = nullptr) const;

  QPlainTextEdit *mo1;
  QPushButton *Button1;
  QByteArrayList Lines;

 private:
  bool m_switch;
};
