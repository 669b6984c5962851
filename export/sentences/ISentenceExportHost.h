#pragma once

#include <QString>

class QWidget;

// What the sentence-export dialogs ask of the main window, which implements it
// and hands it to each dialog it makes.
class ISentenceExportHost {
 public:
  virtual ~ISentenceExportHost() = default;

  // Translates a form into the interface language.
  virtual void ApplyLangToForm(QWidget *form) = 0;
  // The open dialog's filter of the media files the player opens.
  virtual QString MediaFilter() = 0;
  // The time-range dialog over a length of ms, modal. True on OK with the
  // range; *all tells whether its all-choice is checked, OK or not.
  virtual bool AskRange(QWidget *parent, qint32 totalMs, qint32 *startMs, qint32 *endMs,
                        bool *all) = 0;
};
