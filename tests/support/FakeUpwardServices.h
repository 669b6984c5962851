#pragma once

#include "foundation/UpwardServices.h"

#include <QString>
#include <QStringList>

// The open media and its project folder, registered for the fake's lifetime.
struct FakeCurrentMedia : ICurrentMedia {
  FakeCurrentMedia() : previous(SetCurrentMedia(this)) {}
  ~FakeCurrentMedia() override { SetCurrentMedia(previous); }
  FakeCurrentMedia(const FakeCurrentMedia &) = delete;
  FakeCurrentMedia &operator=(const FakeCurrentMedia &) = delete;
  QString CurrentMediaFile() override { return media; }
  QString CurrentProjectDir() override { return projectDir; }
  bool MediaHasVideo() override { return hasVideo; }

  ICurrentMedia *previous;
  QString media;
  QString projectDir;
  bool hasVideo = false;
};

// Answers the save-name dialog from a queue (empty: cancelled) and records
// "<folder>*<extension>" of each request, and the name it proposes (prefix,
// middle and extension). Registered for its lifetime.
struct ScriptedSaveName : ISaveNameDialog {
  ScriptedSaveName() : previous(SetSaveNameDialog(this)) {}
  ~ScriptedSaveName() override { SetSaveNameDialog(previous); }
  ScriptedSaveName(const ScriptedSaveName &) = delete;
  ScriptedSaveName &operator=(const ScriptedSaveName &) = delete;
  QString AskFileName(const Request &r) override {
    requests.append(r.folder + "*" + r.extension);
    names.append(r.prefix + r.middle + r.extension);
    return answers.isEmpty() ? QString() : answers.takeFirst();
  }
  QString UserName() override { return {}; }

  ISaveNameDialog *previous;
  QStringList answers;
  QStringList requests;
  QStringList names;
};
