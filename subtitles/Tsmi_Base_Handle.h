#pragma once

#include "subtitles/TSrtHandle_Base_A.h"
#include "subtitles/TSrtHandle_base.h"

#include <QStringList>

class TSmiRec;

// SAMI files (".smi", ".smil", ".sami"), read only. Each sync block is a row;
// each paragraph class is a language whose texts every row keeps.
class Tsmi_Base_Handle : public TSrtHandle_base {
 public:
  explicit Tsmi_Base_Handle(QObject *owner = nullptr);

  struct PClass {
    QString name;  // lower case; empty when the line names no class
    bool isSource = false;
  };
  // The class named by "<p class=...>" in a line and whether it is a source.
  static PClass ParsePClassTag(const QString &line);
  // "&nbsp;" to a blank, "<br>" to a line break, blank lines dropped.
  static QString SamiCleanText(const QString &text);

  void InitDefaults() override;
  bool LoadFromFile(const QString &name) override;
  // Reads the given text, or the file when `text` is null.
  bool LoadFromFile(const QString &name, const QString *text);
  void RebuildDisplayTexts() override {}
  QString CleanText(const QString &text) const override { return text; }
  void NumberEmptyTexts() override {}

  QString RootOpenTag = "<smil>";
  QString RootCloseTag = "</smil>";
  QStringList ClassList;  // lower case, in order of first appearance
  int CurrentClass = 0;
  bool ShowSourceLabel = true;

 protected:
  void parseText(const QString &text);

 private:
  void DetectRootTag(const QString &text);
  void SplitSyncBlocks(const QString &text);
  QString CutAtBodyEnd(const QString &text) const;
  void CollectClasses();
  void SplitAllClassTexts();
  void SplitClassTexts(TSmiRec &row) const;
  void AppendClassText(TSmiRec &row, const QString &line, const PClass &pclass,
                       int &runningClass) const;
};

// The 8-bit twin: reads files without a byte-order mark byte for byte.
class Tsmi_Base_Handle_A : public AnsiTwin<Tsmi_Base_Handle> {
 public:
  explicit Tsmi_Base_Handle_A(QObject *owner = nullptr) : AnsiTwin(owner) {}
};
