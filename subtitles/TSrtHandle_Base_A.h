#pragma once

#include "foundation/QzMessageBox.h"
#include "platform/win/CodePages.h"
#include "platform/win/TextEncoding.h"
#include "subtitles/TSrtHandle_base.h"

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>

#include <utility>

// The 8-bit side of the handles that read files without a byte-order mark and
// write them back in the same 8-bit encoding. Row texts are that 8-bit text.
class TSrtHandle_Base_A {
 public:
  virtual ~TSrtHandle_Base_A() = default;

  virtual QByteArray CleanTextA(const QByteArray &text) const = 0;
  virtual QByteArray BuildSrtTextA(bool useStoredText, int exclusion, bool keepEmpty) const = 0;
  virtual QByteArray BuildLrcTextA() const = 0;
  virtual QByteArray BuildLrcRtfTextA() const = 0;
  virtual QByteArray GetTextA(int row) const = 0;
  virtual QByteArray GetRawTextA(int row) const = 0;
  virtual void SetTextA(int row, const QByteArray &text) = 0;
  virtual void SetRawTextA(int row, const QByteArray &text) = 0;
};

// The 8-bit twin of a handle class: its rows hold each byte of their texts as
// one character, so the Unicode class's readers, tag rules and builders run on
// the bytes unchanged; the wide accessors convert through the code page the
// file reads in (UTF-8 when it is valid UTF-8, else as the program reads 8-bit
// subtitles), so the bytes written back are the file's own whatever the page.
// A file with a byte-order mark is refused with "err!".
template <class Unicode>
class AnsiTwin : public Unicode, public TSrtHandle_Base_A {
 public:
  template <typename... Args>
  explicit AnsiTwin(Args &&...args) : Unicode(std::forward<Args>(args)...) {
    this->m_bytesInRows = true;
  }

  bool LoadFromText(const QString &) override {
    return this->fail("8-bit subtitles are read from files only");
  }
  QString GetDocumentText() const override { return {}; }
  bool SaveSrt(const QString &name, bool useStoredText, int exclusion, bool keepEmpty) override {
    return this->writeBytes(name, BuildSrtTextA(useStoredText, exclusion, keepEmpty));
  }
  bool SaveLrc(const QString &name) override { return this->writeBytes(name, BuildLrcTextA()); }

  QByteArray CleanTextA(const QByteArray &text) const override {
    return this->CleanText(QString::fromLatin1(text)).toLatin1();
  }
  QByteArray BuildSrtTextA(bool useStoredText, int exclusion, bool keepEmpty) const override {
    return this->buildSrt(useStoredText, exclusion, keepEmpty, true).toLatin1();
  }
  QByteArray BuildLrcTextA() const override { return this->buildLrc(true).toLatin1(); }
  QByteArray BuildLrcRtfTextA() const override {
    return CodePages::fromUnicode(this->BuildLrcRtfText(), this->m_rowCodePage);
  }
  QByteArray GetTextA(int row) const override { return this->Rows.at(row)->GetText().toLatin1(); }
  QByteArray GetRawTextA(int row) const override { return this->Rows.at(row)->RawText.toLatin1(); }
  void SetTextA(int row, const QByteArray &text) override {
    this->Rows.at(row)->SetText(QString::fromLatin1(text));
  }
  void SetRawTextA(int row, const QByteArray &text) override {
    this->Rows.at(row)->RawText = QString::fromLatin1(text);
  }

 protected:
  // The page the rows' bytes read in, with the lines it does not read as written.
  CodePageDetector::Guess rowCodePageOf(const QByteArray &bytes) const {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return {CodePages::kUtf8};
    CodePageDetector::Guess guess =
        TextEncoding::ansiGuessOf(bytes, this->UseCodePage ? this->CodePage : 0);
    if (guess.unreadLines == 0 &&
        CodePages::toUnicode(bytes, guess.codePage).contains(QChar::ReplacementCharacter))
      guess = CodePageDetector::linesNotRead(bytes, guess.codePage);
    return guess;
  }

  bool readSourceLines(const QString &name, bool richText, QStringList &lines) override {
    this->rememberUnreadLines(name, {});
    if (richText && name.section('.', -1).startsWith("rtf", Qt::CaseInsensitive) &&
        name.contains('.')) {
      if (!Unicode::readSourceLines(name, true, lines)) return false;
      this->m_rowCodePage = 0;
      for (QString &line : lines)
        line = QString::fromLatin1(CodePages::fromUnicode(line, this->m_rowCodePage));
      return true;
    }
    lines.clear();
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return this->fail("can not open the file: " + name);
    const QByteArray bytes = file.readAll();
    if (TextEncoding::markOf(bytes) != TextEncoding::Kind::Ansi) {
      this->Rows.clear();
      QzMessageBox("err!");
      return this->fail("err!");
    }
    lines = TextEncoding::splitLines(QString::fromLatin1(bytes));
    const CodePageDetector::Guess guess = rowCodePageOf(bytes);
    this->m_rowCodePage = guess.codePage;
    TextEncoding::Decoded unread;
    unread.unreadLines = guess.unreadLines;
    unread.firstUnreadLine = guess.firstUnreadLine;
    this->rememberUnreadLines(name, unread);
    this->clearError();
    return true;
  }
};
