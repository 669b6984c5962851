#pragma once

#include "subtitles/TSrtHandle_Base_A.h"
#include "subtitles/TSrtHandle_base.h"

// Karaoke scripts (".ksc"), read only: each "karaoke.add(...)" statement after
// the "karaoke.clear;" line is a row.
class TKSCHandle : public TSrtHandle_base {
 public:
  explicit TKSCHandle(QObject *owner = nullptr);

  // The next quoted field of a statement; `rest` loses it and its separator.
  static QString NextQuotedField(QString &rest);

  void InitDefaults() override;
  // False, with no rows, when the script has no "karaoke.clear;" line.
  bool LoadFromFile(const QString &name) override;
  // Reads the given text, or the file when `text` is null.
  bool LoadFromFile(const QString &name, const QString *text);
  void RebuildDisplayTexts() override {}
  QString CleanText(const QString &text) const override { return text; }
  void NumberEmptyTexts() override {}

  QString Header;  // the script's lines up to and including "karaoke.clear;"

 protected:
  bool parseLines(QStringList lines);

 private:
  bool ParseHeader(QStringList &lines);
  void ParseKaraokeAdds(const QStringList &lines);
};

// The 8-bit twin: reads files without a byte-order mark byte for byte.
class TKSCHandle_A : public AnsiTwin<TKSCHandle> {
 public:
  explicit TKSCHandle_A(QObject *owner = nullptr) : AnsiTwin(owner) {}
};
