#include "platform/win/CodePageDetector.h"

#include "platform/win/CodePages.h"

#include <QString>

#include <uchardet/uchardet.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace CodePageDetector {
namespace {

struct DetectorFree {
  void operator()(uchardet_t d) const { uchardet_delete(d); }
};

// The detector's time grows with what it reads, by a second for a film's
// subtitles, while a few pages of text name the code page as well.
constexpr qsizetype kSampleBytes = 64 * 1024;

bool beyondAscii(char c) { return uchar(c) >= 0x80; }

// A line that holds bytes beyond ASCII: they alone tell one code page from
// another, and a file may hold many pages of ASCII (times, numbers, English)
// before its first or between them.
struct Line {
  qsizetype from, length;  // bytes, its line break included
  int number;              // 1-based
  qsizetype beyond;        // its bytes beyond ASCII
};

QList<Line> linesBeyondAscii(const QByteArray &bytes) {
  QList<Line> lines;
  int number = 0;
  for (qsizetype from = 0; from < bytes.size();) {
    ++number;
    const qsizetype newline = bytes.indexOf('\n', from);
    const qsizetype to = newline < 0 ? bytes.size() : newline + 1;
    const char *line = bytes.constData() + from;
    const qsizetype beyond = std::count_if(line, line + (to - from), beyondAscii);
    if (beyond > 0) lines.append({from, to - from, number, beyond});
    from = to;
  }
  return lines;
}

// The lines, whole, up to kSampleBytes; a line longer than that gives its start.
QByteArray sampleOf(const QByteArray &bytes, const QList<Line> &lines) {
  QByteArray sample;
  for (const Line &line : lines) {
    if (sample.size() + line.length > kSampleBytes) {
      if (sample.isEmpty()) sample.append(bytes.constData() + line.from, kSampleBytes);
      break;
    }
    sample.append(bytes.constData() + line.from, line.length);
  }
  return sample;
}

// The last lines, whole, up to kSampleBytes, in their order; empty when sampleOf() holds them all.
QByteArray tailSampleOf(const QByteArray &bytes, const QList<Line> &lines) {
  qsizetype first = lines.size(), size = 0;
  while (first > 0 && size + lines[first - 1].length <= kSampleBytes) size += lines[--first].length;
  if (first == 0) return {};
  return sampleOf(bytes, lines.mid(first));
}

// Bytes 0x80 to 0x9F: control codes in ISO text, letters or marks in Windows text.
bool holdsC1Bytes(const QByteArray &bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return uchar(c) >= 0x80 && uchar(c) <= 0x9F; });
}

// The bytes of Ukrainian є, і, ї, ґ (and capitals) in KOI8-U, which KOI8-R
// holds box-drawing signs at: the detector names Ukrainian text KOI8-R.
bool holdsKoi8uLetters(const QByteArray &bytes) {
  static constexpr char kLetters[] = "\xA4\xA6\xA7\xAD\xB4\xB6\xB7\xBD";
  return std::find_first_of(bytes.begin(), bytes.end(), std::begin(kLetters),
                            std::end(kLetters) - 1) != bytes.end();
}

struct Charset {
  const char *name;  // as uchardet names it
  int codePage;
  // The page that reads the text instead when `twinReads` finds bytes that
  // are letters or marks only there; 0 for none.
  int twin;
  bool (*twinReads)(const QByteArray &bytes);
  bool multiByte;
};

// ISO-8859-1, -9 and -11 (TIS-620) are read in the Windows page that holds
// them whole and more. ASCII, UTF-8 and UTF-16 are the callers' own rules;
// the 7-bit ISO-2022 and HZ forms read as ASCII; EUC-TW, VISCII and
// ISO-8859-16 have no Windows code page.
constexpr Charset kCharsets[] = {
    {"GB18030", 936, 0, nullptr, true},
    {"GB2312", 936, 0, nullptr, true},
    {"GBK", 936, 0, nullptr, true},
    {"BIG5", 950, 0, nullptr, true},
    {"BIG5-HKSCS", 950, 0, nullptr, true},
    {"SHIFT_JIS", 932, 0, nullptr, true},
    {"CP932", 932, 0, nullptr, true},
    {"EUC-JP", 51932, 0, nullptr, true},
    {"EUC-KR", 949, 0, nullptr, true},
    {"UHC", 949, 0, nullptr, true},
    {"CP949", 949, 0, nullptr, true},
    {"WINDOWS-1250", 1250, 0, nullptr, false},
    {"WINDOWS-1251", 1251, 0, nullptr, false},
    {"WINDOWS-1252", 1252, 0, nullptr, false},
    {"WINDOWS-1253", 1253, 0, nullptr, false},
    {"WINDOWS-1254", 1254, 0, nullptr, false},
    {"WINDOWS-1255", 1255, 0, nullptr, false},
    {"WINDOWS-1256", 1256, 0, nullptr, false},
    {"WINDOWS-1257", 1257, 0, nullptr, false},
    {"WINDOWS-1258", 1258, 0, nullptr, false},
    {"ISO-8859-1", 1252, 0, nullptr, false},
    {"ISO-8859-2", 28592, 1250, holdsC1Bytes, false},
    {"ISO-8859-3", 28593, 0, nullptr, false},
    {"ISO-8859-4", 28594, 0, nullptr, false},
    {"ISO-8859-5", 28595, 0, nullptr, false},
    {"ISO-8859-6", 28596, 1256, holdsC1Bytes, false},
    {"ISO-8859-7", 28597, 1253, holdsC1Bytes, false},
    {"ISO-8859-8", 28598, 1255, holdsC1Bytes, false},
    {"ISO-8859-9", 1254, 0, nullptr, false},
    {"ISO-8859-10", 28600, 0, nullptr, false},
    {"ISO-8859-11", 874, 0, nullptr, false},
    {"ISO-8859-13", 28603, 1257, holdsC1Bytes, false},
    {"ISO-8859-15", 28605, 1252, holdsC1Bytes, false},
    {"TIS-620", 874, 0, nullptr, false},
    {"KOI8-R", 20866, 21866, holdsKoi8uLetters, false},
    {"KOI8-U", 21866, 0, nullptr, false},
    {"IBM852", 852, 0, nullptr, false},
    {"IBM855", 855, 0, nullptr, false},
    {"IBM866", 866, 0, nullptr, false},
    {"MAC-CENTRALEUROPE", 10029, 0, nullptr, false},
    {"MAC-CYRILLIC", 10007, 0, nullptr, false},
};

// Below this many bytes beyond ASCII a single-byte guess is not taken: a
// Chinese line of six characters comes back as Greek, Cyrillic or Thai, and
// from eight on as Chinese.
constexpr qsizetype kMinSingleByteLetters = 32;

const Charset *charsetNamed(const QByteArray &name) {
  for (const Charset &charset : kCharsets)
    if (name == charset.name) return &charset;
  return nullptr;
}

qsizetype bytesBeyondAscii(const QByteArray &bytes) {
  return std::count_if(bytes.begin(), bytes.end(), beyondAscii);
}

// GB18030 files may hold four-byte characters that GBK lacks.
int widerPage(int codePage) { return codePage == 936 ? 54936 : 0; }

bool decodesCleanly(const QByteArray &bytes, int codePage) {
  return CodePages::isSupported(codePage) &&
         !CodePages::toUnicode(bytes, codePage).contains(QChar::ReplacementCharacter);
}

int multiByteCodePage(const QByteArray &bytes, int codePage) {
  if (decodesCleanly(bytes, codePage)) return codePage;
  const int wider = widerPage(codePage);
  return wider != 0 && decodesCleanly(bytes, wider) ? wider : 0;
}

int singleByteCodePage(const QByteArray &bytes, const Charset &charset) {
  if (bytesBeyondAscii(bytes) < kMinSingleByteLetters) return 0;
  const int codePage =
      charset.twinReads && charset.twinReads(bytes) ? charset.twin : charset.codePage;
  return decodesCleanly(bytes, codePage) ? codePage : 0;
}

// The page of the charset that decodes every byte of `bytes`; 0 when none does.
int pageReadingAll(const QByteArray &bytes, const Charset &charset) {
  return charset.multiByte ? multiByteCodePage(bytes, charset.codePage)
                           : singleByteCodePage(bytes, charset);
}

// The lines a page reads, and those it leaves bytes of unmapped, with their bytes beyond ASCII.
struct Split {
  QList<Line> read, unread;
  qsizetype readBeyond = 0, unreadBeyond = 0;
};

Split splitBy(const QByteArray &bytes, const QList<Line> &lines, int codePage) {
  QList<std::pair<qsizetype, qsizetype>> pieces;
  pieces.reserve(lines.size());
  for (const Line &line : lines) pieces.append({line.from, line.length});
  const QList<bool> read = CodePages::piecesRead(bytes, pieces, codePage);
  Split split;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    (read[i] ? split.read : split.unread).append(lines[i]);
    (read[i] ? split.readBeyond : split.unreadBeyond) += lines[i].beyond;
  }
  return split;
}

QByteArray joined(const QByteArray &bytes, const QList<Line> &lines) {
  QByteArray text;
  for (const Line &line : lines) text.append(bytes.constData() + line.from, line.length);
  return text;
}

// Whether some multibyte page decodes every byte of `sample`: text of one of them, worth
// naming. Text of a single-byte page soon holds bytes none of them reads.
bool readsInAMultiBytePage(const QByteArray &sample) {
  return !sample.isEmpty() &&
         std::any_of(std::begin(kCharsets), std::end(kCharsets), [&sample](const Charset &charset) {
           return charset.multiByte && decodesCleanly(sample, charset.codePage);
         });
}

Guess told(int codePage, const QList<Line> &unread) {
  return {codePage, int(unread.size()), unread.isEmpty() ? 0 : unread.first().number};
}

}  // namespace

QByteArray nameCharset(const QByteArray &sample) {
  std::unique_ptr<std::remove_pointer_t<uchardet_t>, DetectorFree> detector(uchardet_new());
  if (!detector) return {};
  if (uchardet_handle_data(detector.get(), sample.constData(), size_t(sample.size())) != 0)
    return {};
  uchardet_data_end(detector.get());
  return QByteArray(uchardet_get_charset(detector.get())).toUpper();
}

Guess guess(const QByteArray &bytes, const CharsetNamer &namer) {
  const QList<Line> lines = linesBeyondAscii(bytes);
  if (lines.isEmpty()) return {};
  const Charset *named = charsetNamed(namer(sampleOf(bytes, lines)));
  if (!named || !named->multiByte) {
    // A single-byte page reads any bytes, and the first lines may mix pages past naming: rows
    // of a multibyte page that most of the text is in show to a look at the last lines.
    const QByteArray tail = tailSampleOf(bytes, lines);
    const Charset *last = readsInAMultiBytePage(tail) ? charsetNamed(namer(tail)) : nullptr;
    if (last && last->multiByte && CodePages::isSupported(last->codePage)) {
      const Split split = splitBy(bytes, lines, last->codePage);
      if (split.readBeyond > split.unreadBeyond) return told(last->codePage, split.unread);
    }
  }
  if (!named) return {};
  if (const int page = pageReadingAll(bytes, *named)) return {page};
  // Some bytes don't read in it: too little text to tell by, or rows of another page.
  if (!named->multiByte && bytesBeyondAscii(bytes) < kMinSingleByteLetters) return {};
  const int page = named->multiByte || !named->twinReads || !named->twinReads(bytes)
                       ? named->codePage
                       : named->twin;
  if (!CodePages::isSupported(page)) return {};
  const Split split = splitBy(bytes, lines, page);
  if (split.unreadBeyond > split.readBeyond) {
    const QByteArray others = joined(bytes, split.unread);
    if (const Charset *other = charsetNamed(namer(sampleOf(others, linesBeyondAscii(others))))) {
      const int otherPage = pageReadingAll(others, *other);
      if (otherPage != 0 && otherPage != page) return told(otherPage, split.read);
    }
  }
  return told(page, split.unread);
}

int detect(const QByteArray &bytes) { return guess(bytes).codePage; }

Guess linesNotRead(const QByteArray &bytes, int codePage) {
  if (!CodePages::isSupported(codePage)) return {codePage};
  return told(codePage, splitBy(bytes, linesBeyondAscii(bytes), codePage).unread);
}

QList<int> detectableCodePages() {
  QList<int> pages;
  for (const Charset &charset : kCharsets)
    for (int page : {charset.codePage, charset.twin, widerPage(charset.codePage)})
      if (page != 0 && !pages.contains(page)) pages.append(page);
  std::sort(pages.begin(), pages.end());
  return pages;
}

}  // namespace CodePageDetector
