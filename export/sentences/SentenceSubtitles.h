#pragma once

#include <QString>

#include <memory>

class TSrtHandle_base;

// The subtitles an export cuts by and aligns to, with their rows. A dictation
// has rows only with an editor: one read from its file gets an editor of its
// own. Handles are owned by the caller (no parent); nullptr for a file of no
// subtitle kind.

// The file read from disk.
std::unique_ptr<TSrtHandle_base> LoadSubtitleFile(const QString &file);
// The pool's main subtitle copied, unsaved edits included, when it is that
// file; else the file read from disk.
std::unique_ptr<TSrtHandle_base> OpenSentenceSubtitle(const QString &file);
