/*
 * Lets a test drive the editor without a real player or dialogs: reply fields are set before an
 * action, and the overrides return them or log the call for later checks. Nothing feeds back, so a
 * logged seek leaves the reported position unchanged.
 */
#pragma once

#include "subtitle_views/editor/ISrtEditorHost.h"

#include <QList>
#include <QString>
#include <QStringList>

// The program around the editor, scripted: its answers and what it was asked.
// Base is the editor's host, or the window's, which adds to it.
template <class Base>
struct FakeEditorHostOf : Base {
  using Answer = ISrtEditorHost::Answer;

  qint32 position = 0;
  QList<qint32> gotos;
  // Stays -1 until a start time is set, as 0 is a usable time.
  qint32 playFrom = -1;
  int repeatMode = 0;
  int sentenceNexts = 0;
  int pauses = 0;
  bool sourceReady = true;
  int sourceKind = 3;
  // Against three rows from fillRows only the second differs, "row one" for "row 1".
  QString markedBlock = "row 0\r\nrow one\r\nrow 2";
  QStringList summaries;
  bool lrcRtf = false;
  // This and yes start as refusals, so a test must opt in to acceptance.
  Answer answer = Answer::Cancel;
  bool yes = false;
  // Both Ask methods append here, which keeps their order.
  QStringList questions;

  qint32 PlayerPosition() override { return position; }
  qint32 MediaLength() override { return 60000; }
  void GotoTime(qint32 ms) override { gotos.append(ms); }
  void SetPlayFromTime(qint32 ms) override { playFrom = ms; }
  int RepeatMode() override { return repeatMode; }
  void SentenceRepeatNext() override { ++sentenceNexts; }
  void PauseByUser() override { ++pauses; }
  bool CompareSourceReady() override { return sourceReady; }
  int CompareSourceKind() override { return sourceKind; }
  QString CompareSourcePath() override { return {}; }
  QString NoteMarkedBlock() override { return markedBlock; }
  void ShowCompareSummary(const QString &text) override { summaries.append(text); }
  bool LrcRtfSubtitleActive() override { return lrcRtf; }
  bool DeleteConfirm() override { return true; }
  bool MergeConfirm() override { return true; }
  Answer AskYesNoCancel(const QString &question) override {
    questions.append(question);
    return answer;
  }
  bool AskYesCancel(const QString &question) override {
    questions.append(question);
    return yes;
  }
};
