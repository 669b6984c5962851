#pragma once

#include "subtitles/ISubtitleRichText.h"

// The rich-text services the subtitle handles reach through
// ISubtitleRichText; registered at start-up.
class TSubtitleRichText : public ISubtitleRichText {
 public:
  bool RtfFileToPlainText(const QString &path, QString *text) override;
  QString FormatTimeTag(qint32 ms, bool brackets) override;
  bool SaveLrcRtfDocument(const QString &path, const QString &text, QString *reason) override;
};
