/*
 * Turns RTF bytes into a RichFragment of text, character formats and paragraph formats, or into
 * plain text. The parser walks the bytes once: braces save and restore the group state,
 * backslashes lead to control words or symbols, and other bytes go to the current destination.
 * Text passes through two buffers, raw bytes waiting for a code page and decoded text waiting for
 * a format, so both have to be flushed before the state they depend on changes. Font and colour
 * tables are collected on the way and looked up by later words, which is why they must come before
 * the text that uses them.
 */
#include "platform/richedit/RtfReader.h"

#include "platform/win/CodePages.h"

#include <QHash>
#include <QList>

namespace {

constexpr int kMaxDepth = 512;      // deeper groups share their parent's state
constexpr int kMaxWordLength = 32;  // longer control words are cut
// Parameters are clamped to this while they are summed in 64 bits, so neither the next digit nor
// the final negation can overflow an int.
constexpr qint64 kMaxParam = 0x7fffffff;

// Windows font charsets to code pages.
int codePageOfCharset(int charset, int ansiCodePage) {
  // Charset 0 is fixed to 1252 whatever the document's ANSI page is; only the default branch
  // follows ansiCodePage.
  switch (charset) {
    case 0:
      return 1252;
    case 2:
      return 1252;  // symbol fonts: keep the bytes' Latin reading
    case 77:
      return 10000;
    case 128:
      return 932;
    case 129:
      return 949;
    case 130:
      return 1361;
    case 134:
      return 936;
    case 136:
      return 950;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    case 255:
      return 437;
    default:
      return ansiCodePage;  // 1 (default charset) and unknown ones
  }
}

// Where the content of the current group goes. Text reaches the output, the two tables fill fonts_
// and colors_, Pn is searched only for a bullet, and Skip drops everything except the byte count
// of \bin, which still has to be obeyed.
enum class Dest { Text, FontTable, ColorTable, Pn, Skip };

enum class Word {
  Rtf,
  Ansi,
  AnsiCpg,
  Deff,
  FontTable,
  ColorTable,
  Red,
  Green,
  Blue,
  Font,
  FontCharset,
  FontPitch,
  FontSize,
  Plain,
  Bold,
  Italic,
  Underline,
  UnderlineNone,
  Strike,
  Hidden,
  ColorFore,
  ColorBack,
  Par,
  Line,
  Tab,
  Pard,
  AlignLeft,
  AlignCenter,
  AlignRight,
  AlignJustify,
  Unicode,
  UnicodeSkip,
  Bin,
  Pn,
  PnBullet,
  SkipDest,
  Cell,
  Row,
  Char
};

struct WordInfo {
  Word word;
  char16_t ch = 0;  // for Word::Char
};

// Built on the first call and then shared. Lookup is case-sensitive. A word that is not listed has
// no effect, but text after it in the same group is still read as document text, so a destination
// whose content must not show needs an entry under SkipDest.
const QHash<QByteArray, WordInfo> &wordTable() {
  static const QHash<QByteArray, WordInfo> table = [] {
    QHash<QByteArray, WordInfo> t{{"rtf", {Word::Rtf}},
                                  {"urtf", {Word::Rtf}},
                                  {"ansi", {Word::Ansi}},
                                  {"ansicpg", {Word::AnsiCpg}},
                                  {"deff", {Word::Deff}},
                                  {"fonttbl", {Word::FontTable}},
                                  {"colortbl", {Word::ColorTable}},
                                  {"red", {Word::Red}},
                                  {"green", {Word::Green}},
                                  {"blue", {Word::Blue}},
                                  {"f", {Word::Font}},
                                  {"fcharset", {Word::FontCharset}},
                                  {"fprq", {Word::FontPitch}},
                                  {"fs", {Word::FontSize}},
                                  {"plain", {Word::Plain}},
                                  {"b", {Word::Bold}},
                                  {"i", {Word::Italic}},
                                  {"ul", {Word::Underline}},
                                  {"uld", {Word::Underline}},
                                  {"uldb", {Word::Underline}},
                                  {"uldash", {Word::Underline}},
                                  {"ulw", {Word::Underline}},
                                  {"ulwave", {Word::Underline}},
                                  {"ulth", {Word::Underline}},
                                  {"ulnone", {Word::UnderlineNone}},
                                  {"strike", {Word::Strike}},
                                  {"striked", {Word::Strike}},
                                  {"v", {Word::Hidden}},
                                  {"cf", {Word::ColorFore}},
                                  {"cb", {Word::ColorBack}},
                                  {"highlight", {Word::ColorBack}},
                                  {"par", {Word::Par}},
                                  {"line", {Word::Line}},
                                  {"tab", {Word::Tab}},
                                  {"pard", {Word::Pard}},
                                  {"ql", {Word::AlignLeft}},
                                  {"qc", {Word::AlignCenter}},
                                  {"qr", {Word::AlignRight}},
                                  {"qj", {Word::AlignJustify}},
                                  {"u", {Word::Unicode}},
                                  {"uc", {Word::UnicodeSkip}},
                                  {"bin", {Word::Bin}},
                                  {"pn", {Word::Pn}},
                                  {"pnlvlblt", {Word::PnBullet}},
                                  {"cell", {Word::Cell}},
                                  {"row", {Word::Row}},
                                  {"emdash", {Word::Char, u'\u2014'}},
                                  {"endash", {Word::Char, u'\u2013'}},
                                  {"lquote", {Word::Char, u'\u2018'}},
                                  {"rquote", {Word::Char, u'\u2019'}},
                                  {"ldblquote", {Word::Char, u'\u201c'}},
                                  {"rdblquote", {Word::Char, u'\u201d'}},
                                  {"bullet", {Word::Char, u'\u2022'}},
                                  {"emspace", {Word::Char, u'\u2003'}},
                                  {"enspace", {Word::Char, u'\u2002'}}};
    // Destinations whose content is no text of the document.
    for (const char *skip : {"info",       "stylesheet",
                             "pict",       "object",
                             "field_inst", "fldinst",
                             "header",     "headerl",
                             "headerr",    "headerf",
                             "footer",     "footerl",
                             "footerr",    "footerf",
                             "footnote",   "pntext",
                             "pntxta",     "pntxtb",
                             "filetbl",    "revtbl",
                             "listtable",  "listoverridetable",
                             "xe",         "tc",
                             "rxe",        "txe",
                             "objdata",    "result",
                             "nonshppict", "shp"}) {
      t.insert(skip, {Word::SkipDest});
    }
    return t;
  }();
  return table;
}

// What a '{' saves and its '}' brings back. Paragraph format is deliberately absent: it lives in
// para_ and outlasts the group, so alignment set inside braces still holds when the paragraph ends
// outside them.
struct GroupState {
  Dest dest = Dest::Text;
  RichCharFormat format;
  int codePage = 1252;
  int unicodeSkip = 1;
};

// Charset 1 makes codePageOfCharset fall back to the document's ANSI page until \fcharset says
// otherwise.
struct FontEntry {
  QString name;
  int charset = 1;
  int pitch = 0;
};

class RtfParser {
 public:
  RtfParser(const QByteArray &data, const RichCharFormat &initial, int ansiCodePage)
      : data_(data), initial_(initial), ansiCodePage_(ansiCodePage) {
    GroupState root;
    root.format = initial;
    root.codePage = ansiCodePage;
    state_ = root;
  }

  RichFragment run();

 private:
  void openGroup();
  void closeGroup();
  void controlWord();
  void controlSymbol(char c);
  void literal(char c);
  void handleWord(const QByteArray &name, bool hasParam, int param);
  void handleFontWord(Word word, int param);
  void flushFontBytes();
  void addText(const QString &text);
  void addByte(char byte);
  void flushBytes();
  void flushText();
  void endParagraph();
  void setColor(int index, bool fore);
  bool skippingFallback();
  void applyDefaultFont();
  RichCharFormat plainFormat() const;

  // Held by reference, so the byte array must outlive the parser.
  const QByteArray &data_;
  qsizetype pos_ = 0;
  RichCharFormat initial_;
  int ansiCodePage_;
  GroupState state_;
  // States of the enclosing groups, outermost first; the current one is in state_, not here.
  QList<GroupState> stack_;
  int overflowDepth_ = 0;   // groups opened past kMaxDepth
  int pendingSkip_ = 0;     // fallback characters still to drop after \u
  bool ignorable_ = false;  // "\*" seen: the next control word opens a destination
  QByteArray bytes_;        // 8-bit text waiting for its code page
  QString pending_;         // decoded text waiting for the next format change
  RichFragment out_;
  RichParaFormat para_;
  QHash<int, FontEntry> fonts_;
  int fontNumber_ = -1;  // the font table entry being read
  QByteArray fontNameBytes_;
  QString fontName_;
  int deff_ = -1;
  // The position in the list is the number that \cf and \cb use.
  QList<std::pair<bool, quint32>> colors_;  // (automatic, 0xRRGGBB)
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colorSet_ = false;
};

// Each helper moves pos_ past what it consumes, so the loop sees only bytes that nobody has
// claimed.
RichFragment RtfParser::run() {
  while (pos_ < data_.size()) {
    const char c = data_[pos_++];
    if (c == '{') {
      openGroup();
    } else if (c == '}') {
      closeGroup();
      // Bytes after the closing brace of the outermost group are not read.
      if (stack_.isEmpty() && overflowDepth_ == 0) break;  // the document's own group ended
    } else if (c == '\\') {
      controlWord();
    } else if (c != '\r' && c != '\n') {
      literal(c);
    }
  }
  flushText();
  // Sets the format of the last paragraph even when it has no text, where flushText returns before
  // doing so.
  out_.paras.last() = para_;
  return out_;
}

void RtfParser::openGroup() {
  // Waiting text belongs to the state before the brace, so it is written out before anything
  // changes.
  flushText();
  pendingSkip_ = 0;
  ignorable_ = false;
  if (stack_.size() >= kMaxDepth) {
    ++overflowDepth_;
    return;
  }
  stack_.append(state_);
}

void RtfParser::closeGroup() {
  flushText();
  pendingSkip_ = 0;
  ignorable_ = false;
  // Uncounted braces are the innermost ones, so they close first. With 514 groups open the stack
  // holds 512 and the counter 2: two closings only lower the counter, and the third pops a state.
  if (overflowDepth_ > 0) {
    --overflowDepth_;
    return;
  }
  if (stack_.isEmpty()) return;  // an extra closing brace
  const Dest closing = state_.dest;
  if (closing == Dest::FontTable && fontNumber_ >= 0 &&
      !(fontNameBytes_.isEmpty() && fontName_.isEmpty())) {
    handleFontWord(Word::Font, -1);  // an entry without its ';'
  }
  state_ = stack_.takeLast();
  // Entries may sit in groups of their own inside the table, so only the step out of the table
  // itself counts as its end.
  if (closing == Dest::FontTable && state_.dest != Dest::FontTable) applyDefaultFont();
}

// The table is read after the document's group has opened, so the saved states still carry the
// initial font. They are changed along with the current one, or a later '}' would bring the old
// face and code page back. When \deff names no known font, the initial one stays.
void RtfParser::applyDefaultFont() {
  const auto it = fonts_.constFind(deff_);
  if (it == fonts_.cend()) return;
  const int codePage = codePageOfCharset(it->charset, ansiCodePage_);
  state_.format.face = it->name;
  state_.format.charset = it->charset;
  state_.format.pitch = it->pitch;
  state_.codePage = codePage;
  for (GroupState &s : stack_) {
    s.format.face = it->name;
    s.format.charset = it->charset;
    s.format.pitch = it->pitch;
    s.codePage = codePage;
  }
}

// Size is taken from the caller's initial format, so \plain returns to that size and not to a
// fixed one.
RichCharFormat RtfParser::plainFormat() const {
  RichCharFormat plain = initial_;
  plain.style = 0;
  plain.hidden = false;
  plain.autoColor = true;
  plain.autoBackColor = true;
  const auto it = fonts_.constFind(deff_);
  if (it != fonts_.cend()) {
    plain.face = it->name;
    plain.charset = it->charset;
    plain.pitch = it->pitch;
  }
  return plain;
}

bool RtfParser::skippingFallback() {
  if (pendingSkip_ <= 0) return false;
  --pendingSkip_;
  return true;
}

// Expects pos_ just after the backslash.
void RtfParser::controlWord() {
  if (pos_ >= data_.size()) return;
  const char first = data_[pos_];
  if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) {
    ++pos_;
    controlSymbol(first);
    return;
  }
  QByteArray name;
  while (pos_ < data_.size()) {
    const char c = data_[pos_];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) break;
    // Letters past the limit are still consumed, so they don't turn into text. Table names are all
    // shorter than the limit, so a cut word matches none of them.
    if (name.size() < kMaxWordLength) name.append(c);
    ++pos_;
  }
  bool negative = false;
  if (pos_ < data_.size() && data_[pos_] == '-') {
    negative = true;
    ++pos_;
  }
  bool hasParam = false;
  qint64 value = 0;
  while (pos_ < data_.size() && data_[pos_] >= '0' && data_[pos_] <= '9') {
    hasParam = true;
    value = qMin(kMaxParam, value * 10 + (data_[pos_] - '0'));
    ++pos_;
  }
  // Just one space is taken; a second one is text.
  if (pos_ < data_.size() && data_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
  const int param = int(negative ? -value : value);
  if (ignorable_) {
    ignorable_ = false;
    // Apart from \pn, even a word found in the table starts a skipped group here. The destination
    // goes back to its old value when the group's state is restored.
    if (name != "pn") {
      state_.dest = Dest::Skip;
      return;
    }
  }
  // A control word counts as one fallback character. \bin is carried out even then, because its
  // raw bytes may contain braces and backslashes that would upset the parse.
  if (skippingFallback() && name != "bin") return;
  handleWord(name, hasParam, param);
}

void RtfParser::controlSymbol(char c) {
  switch (c) {
    case '\'': {
      if (pos_ + 2 > data_.size()) {
        pos_ = data_.size();
        return;
      }
      bool ok = false;
      const int byte = data_.mid(pos_, 2).toInt(&ok, 16);
      pos_ += 2;
      // The two digits are consumed even if they aren't valid hex, but only a valid pair counts
      // towards the fallback.
      if (!ok || skippingFallback()) return;
      if (state_.dest == Dest::FontTable) {
        fontNameBytes_.append(char(byte));
      } else if (state_.dest == Dest::Text) {
        addByte(char(byte));
      }
      return;
    }
    case '*':
      ignorable_ = true;  // the next word names a destination to skip unless we know it
      return;
    case '\r':
    case '\n':
      // For a backslash before CR LF this handles the CR, and run() drops the LF, so one paragraph
      // results.
      handleWord("par", false, 0);
      return;
    default:
      break;
  }
  if (skippingFallback()) return;
  switch (c) {
    case '\\':
    case '{':
    case '}':
      // The fallback counter is zero at this point, so the check inside literal() can't drop the
      // character a second time.
      literal(c);
      return;
    case '~':
      addText(QString(QChar(0x00a0)));
      return;
    case '_':
      addText(QString(QChar(0x2011)));
      return;
    case '\t':
      handleWord("tab", false, 0);
      return;
    default:
      return;  // \- optional hyphen, \: index entries, unknown symbols
  }
}

void RtfParser::literal(char c) {
  if (skippingFallback()) return;
  switch (state_.dest) {
    case Dest::Text:
      if (c == '\t') {
        addText(QStringLiteral("\t"));
      } else if (static_cast<unsigned char>(c) >= 0x20) {
        addByte(c);
      }
      return;
    case Dest::FontTable:
      if (c == ';') {
        handleFontWord(Word::Font, -1);
      } else {
        fontNameBytes_.append(c);
      }
      return;
    case Dest::ColorTable:
      if (c == ';') {
        // An entry without any component is the automatic colour. The table
        // ";\red255\green0\blue0;" gives (true, 0) at index 0 and (false, 0xFF0000) at index 1.
        colors_.append(
            {!colorSet_, (quint32(red_) << 16) | (quint32(green_) << 8) | quint32(blue_)});
        red_ = green_ = blue_ = 0;
        colorSet_ = false;
      }
      return;
    default:
      return;
  }
}

// Font table entries: \fN starts one, the text up to ';' is its name.
void RtfParser::handleFontWord(Word word, int param) {
  if (word == Word::FontCharset) {
    if (fontNumber_ >= 0) fonts_[fontNumber_].charset = param;
    return;
  }
  // The finished entry must be decoded and stored while fontNumber_ still points at it; only then
  // does the number move on. A negative param ends the entry without starting another.
  flushFontBytes();
  if (fontNumber_ >= 0 && !fontName_.isEmpty()) fonts_[fontNumber_].name = fontName_.trimmed();
  fontName_.clear();
  if (param >= 0) {
    fontNumber_ = param;
    // Creates the entry with its defaults, so a font without a name can still be found.
    fonts_[param];
  } else {
    fontNumber_ = -1;
  }
}

void RtfParser::flushFontBytes() {
  if (fontNameBytes_.isEmpty()) return;
  const int charset = fontNumber_ >= 0 ? fonts_[fontNumber_].charset : 1;
  fontName_ += CodePages::toUnicode(fontNameBytes_, codePageOfCharset(charset, ansiCodePage_));
  fontNameBytes_.clear();
}

void RtfParser::handleWord(const QByteArray &name, bool hasParam, int param) {
  const auto it = wordTable().constFind(name);
  if (it == wordTable().cend()) return;
  const Word word = it->word;
  // Comes before the destination checks because the bytes have to be jumped over in skipped groups
  // and tables too.
  if (word == Word::Bin) {
    // Binary data: skip exactly that many bytes, or the rest when it lies.
    const qint64 length = hasParam ? qMax(0, param) : 0;
    pos_ = qMin<qint64>(data_.size(), pos_ + length);
    return;
  }
  if (state_.dest == Dest::Skip) return;
  if (state_.dest == Dest::FontTable) {
    if (word == Word::Font) handleFontWord(word, qMax(0, param));
    if (word == Word::FontCharset) handleFontWord(word, param);
    if (word == Word::FontPitch && fontNumber_ >= 0)
      fonts_[fontNumber_].pitch = qBound(0, param, 2);
    if (word == Word::Unicode) {
      // Keeps the order of the name: bytes read so far go in before the Unicode character.
      flushFontBytes();
      // The parameter is a signed 16-bit number, so -3913 becomes 61623, which is U+F0B7.
      fontName_ += QChar(char16_t(param < 0 ? param + 65536 : param));
      pendingSkip_ = state_.unicodeSkip;
    }
    return;
  }
  if (state_.dest == Dest::ColorTable) {
    // Clamping keeps a component inside its own eight bits of the packed colour.
    const int component = qBound(0, param, 255);
    if (word == Word::Red) red_ = component;
    if (word == Word::Green) green_ = component;
    if (word == Word::Blue) blue_ = component;
    colorSet_ = colorSet_ || word == Word::Red || word == Word::Green || word == Word::Blue;
    return;
  }
  if (state_.dest == Dest::Pn) {
    // Stays set after the \pn group closes, until \pard resets the paragraph.
    if (word == Word::PnBullet) para_.bullet = true;
    return;
  }
  // A bare \b switches on, \b0 switches off, and any other number switches on.
  const bool on = !hasParam || param != 0;
  RichCharFormat &f = state_.format;
  // Words below may change the format, code page or paragraph, so text gathered so far is written
  // with the old values first. Char and Unicode only add text and can stay in the same run.
  if (word != Word::Char && word != Word::Unicode) flushText();
  switch (word) {
    case Word::AnsiCpg:
      // An unsupported page is ignored and the one in use stays.
      if (param > 0 && CodePages::isSupported(param)) {
        ansiCodePage_ = param;
        state_.codePage = param;
      }
      break;
    case Word::Deff:
      deff_ = param;
      break;
    case Word::FontTable:
      state_.dest = Dest::FontTable;
      break;
    case Word::ColorTable:
      state_.dest = Dest::ColorTable;
      colors_.clear();
      break;
    case Word::Font: {
      const auto font = fonts_.constFind(param);
      // An unknown font number leaves face and code page as they were.
      if (font != fonts_.cend()) {
        f.face = font->name;
        f.charset = font->charset;
        f.pitch = font->pitch;
        state_.codePage = codePageOfCharset(font->charset, ansiCodePage_);
      }
      break;
    }
    case Word::FontSize:
      // The parameter is in half points: \fs24 gives 240 twips, or 12 points. Without a number the
      // size is unchanged.
      if (hasParam) f.sizeTwips = qBound(1, param, 3276) * 10;
      break;
    case Word::Plain: {
      f = plainFormat();
      const auto font = fonts_.constFind(deff_);
      // The code page has to follow the font that plainFormat() chose, or the bytes after \plain
      // would be decoded for the previous font.
      state_.codePage =
          font != fonts_.cend() ? codePageOfCharset(font->charset, ansiCodePage_) : ansiCodePage_;
      break;
    }
    case Word::Bold:
      f.style = on ? f.style | kStyleBold : f.style & ~kStyleBold;
      break;
    case Word::Italic:
      f.style = on ? f.style | kStyleItalic : f.style & ~kStyleItalic;
      break;
    case Word::Underline:
      f.style = on ? f.style | kStyleUnderline : f.style & ~kStyleUnderline;
      break;
    case Word::UnderlineNone:
      f.style &= ~kStyleUnderline;
      break;
    case Word::Strike:
      f.style = on ? f.style | kStyleStrikeOut : f.style & ~kStyleStrikeOut;
      break;
    case Word::Hidden:
      f.hidden = on;
      break;
    case Word::ColorFore:
      setColor(param, true);
      break;
    case Word::ColorBack:
      setColor(param, false);
      break;
    case Word::Par:
    // Tables are flattened: cells end in tabs and rows in paragraph breaks, so "a\cell b\cell\row"
    // becomes a, tab, b, tab, CR.
    case Word::Row:
      endParagraph();
      break;
    case Word::Line:
      // A line break inside a paragraph is a vertical tab, so it adds no entry to paras.
      addText(QString(QChar(0x000b)));
      break;
    case Word::Tab:
    case Word::Cell:
      addText(QStringLiteral("\t"));
      break;
    case Word::Pard:
      para_ = RichParaFormat{};
      break;
    case Word::AlignLeft:
      para_.alignment = RichAlignment::Left;
      break;
    case Word::AlignCenter:
      para_.alignment = RichAlignment::Center;
      break;
    case Word::AlignRight:
      para_.alignment = RichAlignment::Right;
      break;
    case Word::AlignJustify:
      para_.alignment = RichAlignment::Justify;
      break;
    case Word::Unicode:
      flushBytes();
      addText(QString(QChar(char16_t(param < 0 ? param + 65536 : param))));
      pendingSkip_ = state_.unicodeSkip;
      break;
    case Word::UnicodeSkip:
      state_.unicodeSkip = qBound(0, param, 16);
      break;
    case Word::Pn:
      state_.dest = Dest::Pn;
      break;
    case Word::SkipDest:
      state_.dest = Dest::Skip;
      break;
    case Word::Char:
      addText(QString(QChar(it->ch)));
      break;
    default:
      break;
  }
}

void RtfParser::setColor(int index, bool fore) {
  RichCharFormat &f = state_.format;
  // Index 0 is automatic unless the table gives it a colour; negative numbers and those past the
  // end are automatic too. The order of the tests keeps colors_ from being read out of range.
  const bool automatic = index <= 0 ? (colors_.isEmpty() || colors_[0].first || index < 0)
                                    : index >= colors_.size() || colors_[index].first;
  const quint32 rgb = automatic ? 0 : colors_[qMax(0, index)].second;
  if (fore) {
    f.autoColor = automatic;
    f.color = rgb;
  } else {
    f.autoBackColor = automatic;
    // Automatic background goes back to the default white value, so such formats compare equal to
    // ones that never had a background.
    f.backColor = automatic ? 0xffffff : rgb;
  }
}

void RtfParser::addByte(char byte) {
  const int cp = state_.codePage;
  if (!bytes_.isEmpty()) {
    // A trail byte may follow its escaped lead byte unescaped.
    qsizetype i = 0;
    while (i < bytes_.size()) i += CodePages::isLeadByte(cp, uchar(bytes_[i])) ? 2 : 1;
    // The walk steps over whole characters, so ending past the buffer means that the last byte is
    // a lead byte without its trail. In code page 936, a lone 0xC4 gives 2 against a size of 1,
    // and the new byte completes the pair even if it is below 0x80.
    if (i > bytes_.size()) {
      bytes_.append(byte);
      return;
    }
  }
  // Earlier high bytes have to be decoded before the ASCII character goes into pending_, or the
  // two would change places.
  if (uchar(byte) < 0x80 && !bytes_.isEmpty()) flushBytes();
  if (uchar(byte) < 0x80) {
    pending_ += QChar(byte);
  } else {
    bytes_.append(byte);
  }
}

void RtfParser::flushBytes() {
  if (bytes_.isEmpty()) return;
  // Uses the code page of this moment, so bytes must be flushed before state_.codePage changes.
  pending_ += CodePages::toUnicode(bytes_, state_.codePage);
  bytes_.clear();
}

void RtfParser::addText(const QString &text) {
  flushBytes();
  pending_ += text;
}

void RtfParser::flushText() {
  flushBytes();
  if (pending_.isEmpty()) return;
  out_.append(pending_, state_.format);
  // The paragraph takes the newest para_, so an alignment word that comes after some of the text
  // still applies to the whole paragraph.
  out_.paras.last() = para_;
  pending_.clear();
}

void RtfParser::endParagraph() {
  flushText();
  out_.paras.last() = para_;
  // The next paragraph starts with the same format and keeps it until \pard or another paragraph
  // word. This adds one CR and one entry, so paras stays one longer than the number of breaks.
  out_.appendParagraphBreak(state_.format, para_);
}

}  // namespace

// Letter case is ignored, and input shorter than five bytes fails the comparison.
bool RtfReader::hasRtfHeader(const QByteArray &data) {
  const QByteArray head = data.left(5).toLower();
  return head == "{\\rtf" || head == "{urtf";
}

// Converts only the first five characters, so the check costs the same for a long text.
bool RtfReader::hasRtfHeader(const QString &text) { return hasRtfHeader(text.left(5).toLatin1()); }

bool RtfReader::read(const QByteArray &data, const RichCharFormat &initial, RichFragment *out,
                     bool wholeDocument, int ansiCodePage) {
  *out = RichFragment{};
  // The fragment was already reset, so on false the caller holds an empty one and not its old
  // content.
  if (!hasRtfHeader(data)) return false;
  QByteArray body = data;
  // Changes the local copy only; the caller's array keeps its bytes.
  if (body[1] == 'u' || body[1] == 'U') body.insert(1, '\\');  // "{urtf" reads as "{\urtf"
  RtfParser parser(body, initial,
                   ansiCodePage > 0 ? ansiCodePage : CodePages::systemAnsiCodePage());
  *out = parser.run();
  // In a whole document the last \par ends a paragraph and doesn't open an empty one. "a\par"
  // gives two characters and two paragraph entries; all three lists shrink together to one each.
  // Only one break is removed, so blank lines before it survive.
  if (wholeDocument && out->text.endsWith(u'\r')) {
    out->text.chop(1);
    out->charFormat.removeLast();
    out->paras.removeLast();
  }
  return true;
}

// Hidden text is included, because formats aren't consulted. Input without an RTF header gives a
// null string.
QString RtfReader::toPlainText(const QByteArray &data, int ansiCodePage) {
  RichFragment fragment;
  if (!read(data, RichCharFormat{}, &fragment, true, ansiCodePage)) return {};
  QString text = fragment.text;
  // Must come before the CR replacement, so that line breaks inside paragraphs become CR LF as
  // well.
  text.replace(QChar(0x000b), u'\r');
  text.replace(u'\r', QLatin1String("\r\n"));
  return text;
}
