/*
 * Orders strings through one shared ICU collator, which compare opens on first use and setLocale
 * replaces; where ICU gives no collator or fails a comparison, QString's plain code-unit order
 * decides instead.
 */
#include "platform/win/LocaleCompare.h"

#include <QLocale>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace LocaleCompare {
namespace {

std::unique_ptr<icu::Collator> &collatorSlot() {
  static std::unique_ptr<icu::Collator> slot;
  return slot;
}

std::unique_ptr<icu::Collator> openCollator(const QString &localeName) {
  const QByteArray name = localeName.toLatin1();
  UErrorCode err = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> c(
      icu::Collator::createInstance(icu::Locale::createFromName(name.constData()), err));
  if (U_FAILURE(err) || !c) {
    // Cleared first because ICU calls return at once when handed a failure code, so the root
    // collator would never open.
    err = U_ZERO_ERROR;
    c.reset(icu::Collator::createInstance(icu::Locale::getRoot(), err));
    if (U_FAILURE(err)) return nullptr;
  }
  c->setStrength(icu::Collator::TERTIARY);
  return c;
}

icu::UnicodeString toIcu(const QString &s) {
  return icu::UnicodeString(reinterpret_cast<const UChar *>(s.utf16()), int32_t(s.size()));
}

}  // namespace

int compare(const QString &a, const QString &b) {
  std::unique_ptr<icu::Collator> &c = collatorSlot();
  if (!c) c = openCollator(QLocale::system().name());
  if (!c) return QString::compare(a, b);
  UErrorCode err = U_ZERO_ERROR;
  const UCollationResult r = c->compare(toIcu(a), toIcu(b), err);
  if (U_FAILURE(err)) return QString::compare(a, b);
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

void setLocale(const QString &localeName) {
  // A null slot, whether from an empty name or a failed open, makes the next compare open the
  // system locale's collator.
  collatorSlot() = localeName.isEmpty() ? nullptr : openCollator(localeName);
}

}  // namespace LocaleCompare
