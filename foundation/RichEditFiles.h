#pragma once

#include <QString>

class RichDocument;

// Moving rich-edit content between documents and files. Failures report
// false and, through `error`, "Failed to Save Stream" or "Failed to Load Stream".

// The whole content as RTF, written through a temporary file that replaces
// the old one only when complete: a failed save leaves the old note whole,
// with the system's reason in *reason.
bool RichEditSaveToFile(const RichDocument &edit, const QString &path, QString *error = nullptr,
                        QString *reason = nullptr);
// The file as RTF when it starts with "{\rtf", else as plain text read by its
// byte-order mark (without one as TextEncoding::decodeUnmarked reads it:
// UTF-8, else a detected or the system ANSI code page). The content is left
// as it was when the file cannot be read. What killed saves of the file left
// beside it is removed.
bool RichEditLoadFromFile(RichDocument &edit, const QString &path, QString *error = nullptr);
// The file's bytes in `codePage` as the plain text of the edit.
bool LoadRichEditFromFileCP(const QString &path, int codePage, RichDocument &edit);
// The whole formatted content of source replaces that of target.
void CopyRichEditContent(const RichDocument &source, RichDocument &target);
// Source's selection, formatted, replaces target's selection.
void CopyRichEditSelection(const RichDocument &source, RichDocument &target);
