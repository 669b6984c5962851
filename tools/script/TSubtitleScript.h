#pragma once

#include <QString>

#include <memory>

class TSrtHandle_base;

// The words of a subtitle without its time codes: an SRT or LRC source (a file, or a handle the
// caller keeps) joined into a plain script and saved as a Unicode ".txt".
class TSubtitleScript {
 public:
  enum TSeparatorStyle { kSpace = 0, kLine = 1, kBlankLine = 2 };

  TSubtitleScript();
  ~TSubtitleScript();

  // Reads the file into a handle of the class its extension names; text without a byte-order
  // mark is decoded in `codePage`. False with *error set when the file is missing or unreadable
  // or no subtitle class reads its kind; the window then has no source.
  bool LoadFile(const QString &path, int codePage, QString *error = nullptr);
  // A handle the caller owns and keeps alive; it is never reloaded or freed here.
  void SetSourceHandle(const TSrtHandle_base *handle);
  const TSrtHandle_base *Source() const { return m_source; }
  // The source file's text as decoded (the preview).
  const QString &SourceText() const { return m_sourceText; }

  static QString Separator(int style);
  // Every row's raw text with the paragraph mark (trimmed; none when empty) made a line break,
  // optionally numbered from 1 with `numberText` after the number, joined by the style's
  // separator; an LRC header comes first. Empty without a source.
  QString Join(int style, const QString &paragraphMark, bool numbered,
               const QString &numberText) const;

  // The source path with its extension replaced by ".txt".
  static QString ProposedName(const QString &sourcePath);
  // The chosen name, with ".txt" appended unless it ends in ".txt" (without case).
  static QString ScriptFileName(const QString &chosen);
  // The script's lines as UTF-16LE with a mark and CR LF, through a temporary file.
  static bool Save(const QString &script, const QString &path, QString *error = nullptr);

 private:
  std::unique_ptr<TSrtHandle_base> m_own;
  const TSrtHandle_base *m_source = nullptr;
  QString m_sourceText;
};
