#pragma once

#include <QString>

// What the subtitle handles need from the rich-text layer, which sits above
// them: the plain text of ".rtf" files, and the time tags and documents of the
// LRC-in-rich-text format. The rich-text layer registers its implementation at
// start-up; tests register fakes.
class ISubtitleRichText {
 public:
  virtual ~ISubtitleRichText() = default;
  // The plain text of a rich-text file (or of a plain file), lines ended by CR LF.
  virtual bool RtfFileToPlainText(const QString &path, QString *text) = 0;
  // A time tag of the LRC-in-rich-text format, in square brackets when asked.
  virtual QString FormatTimeTag(qint32 ms, bool brackets) = 0;
  // Writes `text` (tag lines separated by CR) as an LRC-in-rich-text document,
  // through a temporary file and a rename; false, with the old file whole and
  // the system's reason in *reason, on failure.
  virtual bool SaveLrcRtfDocument(const QString &path, const QString &text, QString *reason) = 0;
};

// Registers the implementation (not owned); returns the one it replaces.
ISubtitleRichText *SetSubtitleRichText(ISubtitleRichText *richText);
ISubtitleRichText *SubtitleRichText();  // nullptr until registered
