#pragma once

#include "foundation/QzMessageBox.h"
#include "tools/codepage/ISubtitleToolHost.h"

#include <QDir>
#include <QFile>
#include <QStringList>

// What the converter windows' tests share: a host whose dialogs answer from fields, recorded
// messages, and files written from text.
struct ConvertFakeHost : ISubtitleToolHost {
  QList<TQzLangOpinfo::CodePageEntry> CodePageList() override { return {}; }
  int SubtitleCodePage() override { return 0; }
  QString MainSubtitleFileName() override { return {}; }
  QString MediaFileName() override { return {}; }
  QString AskOpenFileName(const QString &, const QString &, const QString &filter) override {
    openFilter = filter;
    return open;
  }
  QString AskSaveFileName(const QString &, const QString &, const QString &filter) override {
    saveFilter = filter;
    return save;
  }
  QString AskFolder(const QString &) override { return folder; }
  QString open, save, folder, openFilter, saveFilter;
};

struct ConvertMessages : IMessageBoxPresenter {
  ConvertMessages() : previous(SetMessageBoxPresenter(this)) {}
  ~ConvertMessages() override { SetMessageBoxPresenter(previous); }
  int Show(const QString &text, int, int) override {
    shown << text;
    return kIdOk;
  }
  IMessageBoxPresenter *previous;
  QStringList shown;
};

inline void WriteConvertFile(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(path.left(path.lastIndexOf(u'/')));
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

inline const QByteArray kConvertLrc = "[00:01.00]Good morning.\r\n[00:04.00]How are you?\r\n";
