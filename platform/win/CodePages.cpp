/*
 * Text is converted by ICU converters opened afresh for each call and closed by their owner, so
 * calls share no converter state. toUnicode and fromUnicode fall back to another page and then to
 * Latin-1, whereas piecesRead and isSupported ask for the exact page and report failure. The only
 * shared state is two atomic page numbers, the system override and the chosen page, where 0 means
 * unset.
 */
#include "platform/win/CodePages.h"

#include <QLocale>

#include <unicode/ucnv.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace CodePages {
namespace {

std::atomic<int> g_overrideCodePage{0};
std::atomic<int> g_chosenCodePage{0};

struct ConverterCloser {
  void operator()(UConverter *c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// Code pages that ICU knows only by their charset names.
const char *charsetNameOf(int codePage) {
  switch (codePage) {
    case kUtf8:
      return "UTF-8";
    case 28600:
      return "ISO-8859-10";
    case 51932:
      return "EUC-JP";
    default:
      return nullptr;
  }
}

// Gives null when ICU knows none of the names, leaving any fallback to the caller.
Converter openConverter(int codePage) {
  if (const char *name = charsetNameOf(codePage)) {
    UErrorCode err = U_ZERO_ERROR;
    Converter c(ucnv_open(name, &err));
    return U_FAILURE(err) ? nullptr : std::move(c);
  }
  // Page 936 is tried as "windows-936", then "cp936", then "ibm-936"; the first name that opens
  // wins, so the order decides between differing tables.
  const QByteArray candidates[] = {"windows-" + QByteArray::number(codePage),
                                   "cp" + QByteArray::number(codePage),
                                   "ibm-" + QByteArray::number(codePage)};
  for (const QByteArray &name : candidates) {
    UErrorCode err = U_ZERO_ERROR;
    Converter c(ucnv_open(name.constData(), &err));
    if (U_SUCCESS(err) && c) return c;
  }
  return nullptr;
}

// 0 is the system ANSI code page, as Windows' CP_ACP.
Converter openOrFallback(int codePage) {
  Converter c = openConverter(codePage == 0 ? systemAnsiCodePage() : codePage);
  return c ? std::move(c) : openConverter(1252);
}

}  // namespace

QString toUnicode(const QByteArray &bytes, int codePage) {
  if (bytes.isEmpty()) return {};
  Converter conv = openOrFallback(codePage);
  if (!conv) return QString::fromLatin1(bytes);
  // One call over the whole text, straight into the string: no byte gives
  // more than two UTF-16 units.
  QString out(bytes.size() * 2 + 4, Qt::Uninitialized);
  UErrorCode err = U_ZERO_ERROR;
  const int32_t len = ucnv_toUChars(conv.get(), reinterpret_cast<UChar *>(out.data()),
                                    static_cast<int32_t>(out.size()), bytes.constData(),
                                    static_cast<int32_t>(bytes.size()), &err);
  if (U_FAILURE(err) && err != U_STRING_NOT_TERMINATED_WARNING) return QString::fromLatin1(bytes);
  // The buffer was sized for the worst case, so it is cut to the units written and the spare
  // memory given back.
  out.truncate(len);
  out.squeeze();
  return out;
}

QList<bool> piecesRead(const QByteArray &bytes,
                       const QList<std::pair<qsizetype, qsizetype>> &pieces, int codePage) {
  QList<bool> read(pieces.size(), false);
  // No fallback here: a substitute page would report on the wrong table. Without a converter every
  // piece counts as unread.
  Converter conv = openConverter(codePage);
  if (!conv) return read;
  std::vector<UChar> out;
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    const auto [from, length] = pieces[i];
    // A piece outside the bytes keeps its initial false.
    if (from < 0 || length < 0 || from + length > bytes.size()) continue;
    out.resize(size_t(length) * 2 + 4);
    // Drops any state the previous piece left, such as a lead byte without its trail byte, so each
    // piece is judged alone.
    ucnv_reset(conv.get());
    UErrorCode err = U_ZERO_ERROR;
    const int32_t len = ucnv_toUChars(conv.get(), out.data(), int32_t(out.size()),
                                      bytes.constData() + from, int32_t(length), &err);
    if (U_FAILURE(err) && err != U_STRING_NOT_TERMINATED_WARNING) continue;
    // Only the first len units belong to this piece; the rest of the reused buffer may be stale. A
    // piece that itself encodes U+FFFD also counts as unread.
    read[i] = std::find(out.begin(), out.begin() + len, UChar(0xFFFD)) == out.begin() + len;
  }
  return read;
}

QByteArray fromUnicode(const QString &text, int codePage) {
  if (text.isEmpty()) return {};
  Converter conv = openOrFallback(codePage);
  if (!conv) return text.toLatin1();
  UErrorCode err = U_ZERO_ERROR;
  // Replaces the converter's own substitution character. A failure here is ignored and err is
  // cleared, because ICU functions return at once when given a failed code.
  ucnv_setSubstChars(conv.get(), "?", 1, &err);
  err = U_ZERO_ERROR;
  const auto *src = reinterpret_cast<const UChar *>(text.utf16());
  // A first pass without a buffer only measures. ICU reports the overflow as an error although the
  // length it returns is right, hence the exception in the next test.
  const int32_t needed = ucnv_fromUChars(conv.get(), nullptr, 0, src, text.size(), &err);
  if (err != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(err)) return text.toLatin1();
  QByteArray out(needed, Qt::Uninitialized);
  err = U_ZERO_ERROR;
  // The buffer has exactly the measured size with no room for ICU's terminator, which yields a
  // warning and not a failure; QByteArray keeps its own terminator.
  ucnv_fromUChars(conv.get(), out.data(), needed, src, text.size(), &err);
  if (U_FAILURE(err) && err != U_STRING_NOT_TERMINATED_WARNING) return text.toLatin1();
  return out;
}

// Tests the page itself, so 0 is not turned into the system page here.
bool isSupported(int codePage) { return openConverter(codePage) != nullptr; }

// Holds only for a byte at a character boundary, since trail bytes can fall in the same ranges;
// scan from a known start. In page 932 the gap from 0xA0 to 0xDF holds the single-byte katakana.
bool isLeadByte(int codePage, unsigned char b) {
  switch (codePage) {
    case 932:  // Shift-JIS
      return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:  // GBK
    case 949:  // Unified Hangul
    case 950:  // Big5
      return b >= 0x81 && b <= 0xFE;
    default:
      return false;
  }
}

int ansiCodePageForLocale(const QString &localeName) {
  const QString name = localeName.toLower().replace('-', '_');
  // Must come before the general "zh" test: "zh-Hant-HK" becomes "zh_hant_hk" and gives 950, while
  // "zh_CN" falls through to 936.
  if (name.startsWith("zh_tw") || name.startsWith("zh_hk") || name.startsWith("zh_mo") ||
      name.contains("hant"))
    return 950;
  if (name.startsWith("zh")) return 936;
  // The part before the first underscore, so "ru_RU" and plain "ru" both give "ru".
  const QString lang = name.section('_', 0, 0);
  if (lang == "ja") return 932;
  if (lang == "ko") return 949;
  if (lang == "ru" || lang == "uk" || lang == "bg" || lang == "be" || lang == "sr" || lang == "mk")
    return 1251;
  if (lang == "el") return 1253;
  if (lang == "tr") return 1254;
  if (lang == "he") return 1255;
  if (lang == "ar" || lang == "fa" || lang == "ur") return 1256;
  if (lang == "pl" || lang == "cs" || lang == "sk" || lang == "hu" || lang == "sl" ||
      lang == "hr" || lang == "ro")
    return 1250;
  if (lang == "th") return 874;
  if (lang == "vi") return 1258;
  if (lang == "lt" || lang == "lv" || lang == "et") return 1257;
  return 1252;
}

int systemAnsiCodePage() {
  // The override is read at each call and takes effect at once; the locale is looked up only once,
  // so a later change of the system locale goes unnoticed.
  const int overridden = g_overrideCodePage.load();
  if (overridden != 0) return overridden;
  static const int fromLocale = ansiCodePageForLocale(QLocale::system().name());
  return fromLocale;
}

void setSystemAnsiCodePage(int codePage) { g_overrideCodePage.store(codePage); }

int chosenCodePage() { return g_chosenCodePage.load(); }

void setChosenCodePage(int codePage) { g_chosenCodePage.store(codePage); }

}  // namespace CodePages
