#pragma once

#include "subtitles/TsrtRec.h"

#include <QStringList>

class Tsmi_Base_Handle;

// A SAMI row: the text of every paragraph class (language) of the file and the
// source (speaker) texts, of which the handle's current class is shown.
class TSmiRec : public TsrtRec {
 public:
  explicit TSmiRec(const Tsmi_Base_Handle *handle) : Handle(handle) {}

  QString GetText() const override;
  void SetText(const QString &text) override;
  // "[ source ] " when the shown class has a source text and labels are on.
  QString SourceLabel() const;

  const Tsmi_Base_Handle *Handle;  // not owned
  QStringList ClassTexts;
  QStringList ClassSources;
  QString SourceText;  // the source text when the file has one class
};
