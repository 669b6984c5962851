#include "platform/win/CodePageDetector.h"

#include "platform/win/CodePages.h"

#include <QString>

#include <uchardet/uchardet.h>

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

// uchardet's names of the encodings whose Windows code pages we read.
int codePageOfCharset(const QByteArray &charset) {
  if (charset == "GB18030" || charset == "GB2312" || charset == "GBK") return 936;
  if (charset == "BIG5" || charset == "BIG5-HKSCS") return 950;
  if (charset == "SHIFT_JIS" || charset == "CP932") return 932;
  if (charset == "EUC-KR" || charset == "UHC" || charset == "CP949") return 949;
  return 0;
}

// GB18030 files may hold four-byte characters that GBK lacks.
int widerPage(int codePage) { return codePage == 936 ? 54936 : 0; }

bool decodesCleanly(const QByteArray &bytes, int codePage) {
  return CodePages::isSupported(codePage) &&
         !CodePages::toUnicode(bytes, codePage).contains(QChar::ReplacementCharacter);
}

}  // namespace

int detectCjk(const QByteArray &bytes) {
  const int codePage = codePageOfCharset(detectedCharset(bytes));
  if (codePage == 0) return 0;
  if (decodesCleanly(bytes, codePage)) return codePage;
  const int wider = widerPage(codePage);
  return wider != 0 && decodesCleanly(bytes, wider) ? wider : 0;
}

}  // namespace CodePageDetector
