#pragma once

#include "foundation/RichEditFiles.h"
#include "subtitles/LinkNoteTestSupport.h"
#include "subtitles/TRxLinkNoting.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

// A note with one link of the old form, its folder made first.
inline void WriteOldNote(const QString &path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  TTntRichEdit_Rx old;
  TRxLinkNoting engine(nullptr, &old);
  SetEditorText(old, "Title\n");
  old.setSelection(old.length(), old.length());
  engine.InsertLink(1500, 3000, " first sentence", "");
  ASSERT_TRUE(RichEditSaveToFile(old, path));
}
