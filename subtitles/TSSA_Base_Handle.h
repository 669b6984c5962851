#pragma once

#include "subtitles/TA4Styles.h"
#include "subtitles/TSrtHandle_Base_A.h"
#include "subtitles/TSrtHandle_base.h"

#include <memory>
#include <utility>

// SubStation Alpha and Advanced SubStation Alpha files, read only. Rows keep
// their style, so a bilingual file can be written one main style at a time.
class TSSA_Base_Handle : public TSrtHandle_base {
 public:
  TSSA_Base_Handle(bool isAss, QObject *owner);

  void InitDefaults() override;
  bool LoadFromFile(const QString &name) override;
  // Reads the given text, or the file when `text` is null.
  bool LoadFromFile(const QString &name, const QString *text);
  // True when the row's style is not the given style index.
  bool IsRowExcluded(int row, int styleIndex) const override;
  void RebuildDisplayTexts() override {}
  QString CleanText(const QString &text) const override { return text; }
  void NumberEmptyTexts() override {}

  const bool IsAss;
  QString Header;  // the lines before the styles section
  std::unique_ptr<TA4Styles> Styles;
  const QString StylesSection;  // "[V4 Styles]" or "[V4+ Styles]"
  // Styles that carry more than an even share of the rows: name and index.
  QList<std::pair<QString, int>> MainStyles;

 protected:
  void parseLines(QStringList lines);

 private:
  void ReadHeader(QStringList &lines);
  void ReadStyles(QStringList &lines);
  void ReadDialogues(const QStringList &lines);
  void ListMainStyles();
};

class TSSAHandle : public TSSA_Base_Handle {
 public:
  explicit TSSAHandle(QObject *owner = nullptr) : TSSA_Base_Handle(false, owner) {}
};

class TASSHandle : public TSSA_Base_Handle {
 public:
  explicit TASSHandle(QObject *owner = nullptr) : TSSA_Base_Handle(true, owner) {}
};

// The 8-bit twins: read files without a byte-order mark byte for byte.
class TSSAHandle_A : public AnsiTwin<TSSAHandle> {
 public:
  explicit TSSAHandle_A(QObject *owner = nullptr) : AnsiTwin(owner) {}
};

class TASSHandle_A : public AnsiTwin<TASSHandle> {
 public:
  explicit TASSHandle_A(QObject *owner = nullptr) : AnsiTwin(owner) {}
};
