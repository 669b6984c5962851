/*
 * Turns a RichFragment into RTF bytes. It first collects the distinct fonts and colours of the
 * fragment's formats into tables, because runs refer to them by index, then walks the text once
 * and cuts it where the format changes or a paragraph ends. A run writes only the control words
 * that differ from the run before it. One flag, carried from run to run, records whether plain
 * text that follows needs a space to end the last control word.
 */
#include "platform/richedit/RtfWriter.h"

#include "platform/win/CodePages.h"

#include <QList>

namespace {

struct FontKey {
  QString face;
  int charset;
  int pitch;
  bool operator==(const FontKey &) const = default;
};

// `needDelimiter` is read and updated: true while `out` ends in a control word that plain text
// would run into, so a tab and "x" give "\tab x". A backslash, a brace escape or the line break
// after \par ends the word by itself and needs no space.
void appendEscaped(QByteArray &out, const QString &text, bool *needDelimiter) {
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    const char *word = nullptr;
    if (c == u'\r')
      word = "\\par\r\n";
    else if (c == u'\t')
      word = "\\tab";
    else if (c == 0x000b)
      word = "\\line";
    if (word) {
      out += word;
      *needDelimiter = c != u'\r';
      continue;
    }
    if (c == u'\\' || c == u'{' || c == u'}') {
      out += '\\';
      out += char(c);
      *needDelimiter = false;
    } else if (c >= 0x20 && c < 0x80) {
      if (*needDelimiter) out += ' ';
      out += char(c);
      *needDelimiter = false;
    } else {
      out += "\\u" + QByteArray::number(qint16(c)) + '?';
      *needDelimiter = false;
    }
  }
}

QByteArray fontTable(const QList<FontKey> &fonts) {
  QByteArray out = "{\\fonttbl";
  for (int i = 0; i < fonts.size(); ++i) {
    out +=
        "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + QByteArray::number(fonts[i].charset);
    if (fonts[i].pitch != 0) out += "\\fprq" + QByteArray::number(fonts[i].pitch);
    // The words before the face end in a number, which a face starting with a digit would
    // otherwise extend.
    bool delimiter = true;
    appendEscaped(out, fonts[i].face, &delimiter);
    out += ";}";
  }
  return out + "}";
}

QByteArray colorTable(const QList<quint32> &colors) {
  // The empty first entry is index 0, the automatic colour, so colors[0] is reached as \cf1.
  QByteArray out = "{\\colortbl ;";
  for (const quint32 rgb : colors) {
    out += "\\red" + QByteArray::number((rgb >> 16) & 0xff) + "\\green" +
           QByteArray::number((rgb >> 8) & 0xff) + "\\blue" + QByteArray::number(rgb & 0xff) + ';';
  }
  return out + "}";
}

// \pard resets the paragraph properties, so left alignment and a missing bullet need no words of
// their own.
QByteArray paraWords(const RichParaFormat &para) {
  QByteArray out = "\\pard";
  if (para.bullet) out += "{\\pntext\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'B7}}";
  switch (para.alignment) {
    case RichAlignment::Center:
      out += "\\qc";
      break;
    case RichAlignment::Right:
      out += "\\qr";
      break;
    case RichAlignment::Justify:
      out += "\\qj";
      break;
    case RichAlignment::Left:
      break;
  }
  return out;
}

class Writer {
 public:
  // Keeps a reference to the fragment, which must outlive the writer. Every format is entered
  // here, so the indexOf() lookups in emitFormat() find their entry.
  explicit Writer(const RichFragment &fragment) : fragment_(fragment) {
    for (const RichCharFormat &f : fragment.formats) {
      const FontKey font{f.face, f.charset, f.pitch};
      if (!fonts_.contains(font)) fonts_.append(font);
      if (!f.autoColor && !colors_.contains(f.color)) colors_.append(f.color);
      if (!f.autoBackColor && !colors_.contains(f.backColor)) colors_.append(f.backColor);
    }
    // \deff0 needs an entry 0 even when the fragment has no formats.
    if (fonts_.isEmpty()) fonts_.append({RichCharFormat{}.face, 0, 0});
  }

  QByteArray run(bool wholeDocument, int ansiCodePage) {
    out_ = "{\\rtf1\\ansi\\ansicpg" + QByteArray::number(ansiCodePage) + "\\deff0" +
           fontTable(fonts_) + "\r\n" + colorTable(colors_) + "\r\n\\viewkind4\\uc1";
    RichParaFormat para = fragment_.paras.value(0);
    out_ += paraWords(para);
    needDelimiter_ = !out_.endsWith('}');  // a space after a group would be text
    int paraIndex = 0;
    const QString &text = fragment_.text;
    // `i` goes one past the text to flush the last run; the size test stands first so that nothing
    // is indexed there. "ab\rc" in one format gives the runs "ab", "\r" and "c".
    for (int i = 0, runStart = 0; i <= text.size(); ++i) {
      const bool runEnds = i == text.size() || text[i] == u'\r' ||
                           fragment_.charFormat[i] != fragment_.charFormat[runStart];
      if (!runEnds) continue;
      if (i > runStart) emitRun(runStart, i);
      if (i < text.size() && text[i] == u'\r') {
        emitRun(i, i + 1);
        // The new paragraph's words must come after the \par that ends the old one. An equal
        // format is simply carried on by \par, and value() gives a default one when `paras` is too
        // short.
        const RichParaFormat next = fragment_.paras.value(++paraIndex);
        if (!(next == para)) {
          out_ += paraWords(next);
          needDelimiter_ = !out_.endsWith('}');
          para = next;
        }
        runStart = i + 1;
      } else {
        runStart = i;
      }
    }
    if (wholeDocument) out_ += "\\par\r\n";
    return out_ + "}\r\n";
  }

 private:
  void emitRun(int start, int end) {
    const RichCharFormat &f = fragment_.formats[fragment_.charFormat[start]];
    emitFormat(f);
    appendEscaped(out_, fragment_.text.mid(start, end - start), &needDelimiter_);
  }

  void word(const char *name, int param) {
    out_ += name + QByteArray::number(param);
    needDelimiter_ = true;
  }

  void flag(bool now, bool before, const char *on, const char *off) {
    if (now == before) return;
    out_ += now ? on : off;
    needDelimiter_ = true;
  }

  void emitFormat(const RichCharFormat &f) {
    const bool first = !hasLast_;
    const RichCharFormat &l = last_;
    if (first || l.face != f.face || l.charset != f.charset || l.pitch != f.pitch) {
      word("\\f", int(fonts_.indexOf(FontKey{f.face, f.charset, f.pitch})));
    }
    // \fs counts half points and a point has 20 twips, so 240 twips become \fs24.
    if (first || l.sizeTwips != f.sizeTwips) word("\\fs", f.sizeTwips / 10);
    const auto bit = [](const RichCharFormat &x, quint8 b) { return (x.style & b) != 0; };
    flag(bit(f, kStyleBold), !first && bit(l, kStyleBold), "\\b", "\\b0");
    flag(bit(f, kStyleItalic), !first && bit(l, kStyleItalic), "\\i", "\\i0");
    flag(bit(f, kStyleUnderline), !first && bit(l, kStyleUnderline), "\\ul", "\\ulnone");
    flag(bit(f, kStyleStrikeOut), !first && bit(l, kStyleStrikeOut), "\\strike", "\\strike0");
    flag(f.hidden, !first && l.hidden, "\\v", "\\v0");
    // Table indexes are compared, not colours, so two automatic colours match whatever `color`
    // holds.
    const int color = f.autoColor ? 0 : int(colors_.indexOf(f.color)) + 1;
    const int lastColor = first ? 0 : l.autoColor ? 0 : int(colors_.indexOf(l.color)) + 1;
    if (color != lastColor) word("\\cf", color);
    const int back = f.autoBackColor ? 0 : int(colors_.indexOf(f.backColor)) + 1;
    const int lastBack = first ? 0 : l.autoBackColor ? 0 : int(colors_.indexOf(l.backColor)) + 1;
    if (back != lastBack) word("\\highlight", back);
    // This must stay last: `l` refers to last_, and the comparisons above need the previous run's
    // values.
    last_ = f;
    hasLast_ = true;
  }

  const RichFragment &fragment_;
  QList<FontKey> fonts_;
  QList<quint32> colors_;
  QByteArray out_;
  RichCharFormat last_;
  bool hasLast_ = false;
  bool needDelimiter_ = false;
};

}  // namespace

QByteArray RtfWriter::write(const RichFragment &fragment, bool wholeDocument, int ansiCodePage) {
  if (ansiCodePage <= 0) ansiCodePage = CodePages::systemAnsiCodePage();
  return Writer(fragment).run(wholeDocument, ansiCodePage);
}
