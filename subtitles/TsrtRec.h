#pragma once

#include <QString>

#include <optional>

// One subtitle row: times in ms, the text as stored in the file (tags and line
// breaks included) and the text shown. Rows of the 8-bit handles hold each
// byte of their texts as one character (Latin-1), so byte-exact tag rules and
// writers run on them unchanged.
class TsrtRec {
 public:
  TsrtRec() = default;
  TsrtRec(qint32 start, qint32 end, const QString &rawText, const QString &text)
      : Start(start), End(end), RawText(rawText), Text(text) {}
  virtual ~TsrtRec() = default;

  virtual QString GetText() const { return Text; }
  virtual void SetText(const QString &text) { Text = text; }

  // Times as the file held them, kept where the load repaired them, with the
  // repaired values: a time the learner left as repaired is shown and written
  // back as it was read.
  struct TimesAsRead {
    qint32 fileStart, fileEnd, shownStart, shownEnd;
  };

  qint32 Start = 0;
  qint32 End = 0;
  QString RawText;
  QString Text;
  std::optional<TimesAsRead> AsRead;
};
