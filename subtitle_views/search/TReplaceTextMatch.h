#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// What the learner typed and chose in a find and replace dialog; outlives the
// dialog, so texts, options and histories survive closing it.
class TReplaceTextMatch : public QObject {
 public:
  explicit TReplaceTextMatch(QObject *owner = nullptr) : QObject(owner) {}

  // Every occurrence of `findText` in `text` replaced (case and whole-word
  // rules of `options` as TMultiTextMatch::FindWide); the number replaced.
  static int ReplaceInText(const QString &text, const QString &findText, QString &result,
                           quint16 options, const QString &replaceText);
  // Moves or inserts `text` at the top of `history`; an empty text is not kept.
  static void PushHistory(QStringList &history, const QString &text);

  quint16 OptionsWord() const;

  QStringList FindHistory;     // most recent first
  QStringList ReplaceHistory;  // most recent first
  int Mode = 0;                // 0 find, 1 replace: the page the dialog opens on
  bool MatchCase = false;
  quint8 WholeWordMode = 0;  // 0 any part, 1 whole word
  QString ReplaceText;
  QString FindText;
  bool FromStart = true;
  bool AdvancedShown = false;
  // Set by any change of text or option: the next replace only finds.
  bool SearchChanged = true;
};

// The viewer's state: the viewer searches its own text with these options.
class TReplaceTextMatch_SrtViewer : public TReplaceTextMatch {
 public:
  using TReplaceTextMatch::TReplaceTextMatch;
};
