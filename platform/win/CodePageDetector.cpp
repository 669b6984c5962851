#include "platform/win/CodePageDetector.h"

#include "platform/win/CodePages.h"

#include <QString>

#include <uchardet/uchardet.h>

#include <algorithm>
#include <memory>

namespace CodePageDetector {
namespace {

struct DetectorFree {
  void operator()(uchardet_t d) const { uchardet_delete(d); }
};

QByteArray detectedCharset(const QByteArray &bytes) {
  std::unique_ptr<std::remove_pointer_t<uchardet_t>, DetectorFree> detector(uchardet_new());
  if (!detector) return {};
  if (uchardet_handle_data(detector.get(), bytes.constData(), size_t(bytes.size())) != 0) return {};
  uchardet_data_end(detector.get());
  return QByteArray(uchardet_get_charset(detector.get())).toUpper();
}

struct Charset {
  const char *name;  // as uchardet names it
  int codePage;
  // The Windows page an ISO page stands for when the text holds bytes 0x80 to
  // 0x9F, which are control codes in ISO text and letters or marks in Windows
  // text; 0 for none.
  int windowsTwin;
  bool multiByte;
};

// ISO-8859-1, -9 and -11 (TIS-620) are read in the Windows page that holds
// them whole and more. ASCII, UTF-8 and UTF-16 are the callers' own rules;
// the 7-bit ISO-2022 and HZ forms read as ASCII; EUC-TW, VISCII and
// ISO-8859-16 have no Windows code page.
constexpr Charset kCharsets[] = {
    {"GB18030", 936, 0, true},
    {"GB2312", 936, 0, true},
    {"GBK", 936, 0, true},
    {"BIG5", 950, 0, true},
    {"BIG5-HKSCS", 950, 0, true},
    {"SHIFT_JIS", 932, 0, true},
    {"CP932", 932, 0, true},
    {"EUC-JP", 51932, 0, true},
    {"EUC-KR", 949, 0, true},
    {"UHC", 949, 0, true},
    {"CP949", 949, 0, true},
    {"WINDOWS-1250", 1250, 0, false},
    {"WINDOWS-1251", 1251, 0, false},
    {"WINDOWS-1252", 1252, 0, false},
    {"WINDOWS-1253", 1253, 0, false},
    {"WINDOWS-1254", 1254, 0, false},
    {"WINDOWS-1255", 1255, 0, false},
    {"WINDOWS-1256", 1256, 0, false},
    {"WINDOWS-1257", 1257, 0, false},
    {"WINDOWS-1258", 1258, 0, false},
    {"ISO-8859-1", 1252, 0, false},
    {"ISO-8859-2", 28592, 1250, false},
    {"ISO-8859-3", 28593, 0, false},
    {"ISO-8859-4", 28594, 0, false},
    {"ISO-8859-5", 28595, 0, false},
    {"ISO-8859-6", 28596, 1256, false},
    {"ISO-8859-7", 28597, 1253, false},
    {"ISO-8859-8", 28598, 1255, false},
    {"ISO-8859-9", 1254, 0, false},
    {"ISO-8859-10", 28600, 0, false},
    {"ISO-8859-11", 874, 0, false},
    {"ISO-8859-13", 28603, 1257, false},
    {"ISO-8859-15", 28605, 1252, false},
    {"TIS-620", 874, 0, false},
    {"KOI8-R", 20866, 0, false},
    {"KOI8-U", 21866, 0, false},
    {"IBM852", 852, 0, false},
    {"IBM855", 855, 0, false},
    {"IBM866", 866, 0, false},
    {"MAC-CENTRALEUROPE", 10029, 0, false},
    {"MAC-CYRILLIC", 10007, 0, false},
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
  return std::count_if(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; });
}

bool holdsC1Bytes(const QByteArray &bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return uchar(c) >= 0x80 && uchar(c) <= 0x9F; });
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
      charset.windowsTwin != 0 && holdsC1Bytes(bytes) ? charset.windowsTwin : charset.codePage;
  return decodesCleanly(bytes, codePage) ? codePage : 0;
}

}  // namespace

int detect(const QByteArray &bytes) {
  const Charset *charset = charsetNamed(detectedCharset(bytes));
  if (!charset) return 0;
  return charset->multiByte ? multiByteCodePage(bytes, charset->codePage)
                            : singleByteCodePage(bytes, *charset);
}

QList<int> detectableCodePages() {
  QList<int> pages;
  for (const Charset &charset : kCharsets)
    for (int page : {charset.codePage, charset.windowsTwin, widerPage(charset.codePage)})
      if (page != 0 && !pages.contains(page)) pages.append(page);
  std::sort(pages.begin(), pages.end());
  return pages;
}

}  // namespace CodePageDetector
