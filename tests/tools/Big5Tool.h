#pragma once

#include "platform/win/CodePages.h"
#include "support/ScriptedMessageBox.h"
#include "tools/FakeToolHost.h"
#include "tools/ToolTestFiles.h"

#include <QTemporaryDir>

// A tool window shown over the subtitle `name` holding `text` in Big5, with
// Big5 chosen in the options among `codePages`.
template <typename Window>
struct Big5Tool {
  Big5Tool(const QString &name, const QString &text, QList<TQzLangOpinfo::CodePageEntry> codePages)
      : source(dir.filePath(name)), host(std::move(codePages), 950), window(host) {
    WriteTestFile(source, CodePages::fromUnicode(text, 950));
    window.show();
  }
  QTemporaryDir dir;
  QString source;
  FakeToolHost host;
  ScriptedMessageBox messages;
  Window window;
};
