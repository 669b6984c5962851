/*
 * Stands in for the main window in tests of the dictionary panes. The answers come from public
 * fields that a test sets beforehand, and the calls are kept in counters, a caption list and a
 * pointer that it reads afterwards.
 */
#pragma once

#include "dictionary/panes/IDictionaryHost.h"

#include <QStringList>

// The main window as the dictionary sees it, with its answers set by the test
// and its calls recorded.
class FakeDictionaryHost : public IDictionaryHost {
 public:
  QString UserDictPath() override { return userDictPath; }
  int NoteFontSize() override { return noteFontSize; }
  // Follows from the file name, so a test loads a subtitle just by setting that field.
  bool SubtitleLoaded() override { return !subtitle.isEmpty(); }
  QString MainSubtitleFile() override { return subtitle; }
  QString SentenceTextAt() override { return sentenceAt; }
  bool MediaOpen() override { return mediaOpen; }
  bool MainTimerRunning() override { return timerRunning; }
  void PauseByUser() override { ++pauses; }
  void ShowStatusCaption(const QString &text) override { captions.append(text); }
  // Gives back the caption shown last, or an empty string before the first one.
  QString StatusCaption() override { return captions.isEmpty() ? QString() : captions.last(); }
  bool NormalScreenMode() override { return normalScreen; }
  bool ShowPaneCaptions() override { return paneCaptions; }
  void SetActiveControl(QWidget *control) override { activeControl = control; }
  void ShowDictionary() override { ++showDictionaryCalls; }

  QString userDictPath;
  int noteFontSize = 15;
  QString subtitle;
  QString sentenceAt;
  bool mediaOpen = true;
  bool timerRunning = true;
  bool normalScreen = true;
  bool paneCaptions = false;
  int pauses = 0;
  int showDictionaryCalls = 0;
  QStringList captions;
  // Only remembers the control last made active; the fake neither owns nor focuses it.
  QWidget *activeControl = nullptr;
};
