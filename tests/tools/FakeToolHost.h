#pragma once

#include "tools/codepage/ISubtitleToolHost.h"

#include <QList>
#include <QString>

#include <utility>

// A tool window's host: the code pages it is built with, file dialogs that answer from fields
// (empty: cancelled) and keep what they were offered.
struct FakeToolHost : ISubtitleToolHost {
  explicit FakeToolHost(QList<TQzLangOpinfo::CodePageEntry> pages = {}, int chosen = 0)
      : codePages(std::move(pages)), codePage(chosen) {}

  QList<TQzLangOpinfo::CodePageEntry> CodePageList() override { return codePages; }
  int SubtitleCodePage() override { return codePage; }
  QString MainSubtitleFileName() override { return {}; }
  QString MediaFileName() override { return {}; }
  QString AskOpenFileName(const QString &, const QString &, const QString &filter) override {
    openFilter = filter;
    return open;
  }
  QString AskSaveFileName(const QString &, const QString &proposed,
                          const QString &filter) override {
    proposedSave = proposed;
    saveFilter = filter;
    return save;
  }
  QString AskFolder(const QString &) override { return folder; }

  QList<TQzLangOpinfo::CodePageEntry> codePages;
  int codePage;
  QString open, save, folder;
  QString openFilter, proposedSave, saveFilter;
};
