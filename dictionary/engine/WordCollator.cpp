/*
 * Holds one ICU collator for the object's whole life and compares strings through it; when neither
 * the language nor the root collation opens, the word tables' own order is used instead.
 */
#include "dictionary/engine/WordCollator.h"

#include "dictionary/engine/TWordTable.h"

#include <unicode/ucol.h>

WordCollator::WordCollator(const QString &language) {
  UErrorCode status = U_ZERO_ERROR;
  m_collator = ucol_open(language.toLatin1().constData(), &status);
  if (U_FAILURE(status)) {
    // ICU functions do nothing when the status passed in already holds a failure, so it must be
    // cleared before the second try.
    status = U_ZERO_ERROR;
    m_collator = ucol_open("", &status);
  }
  if (U_FAILURE(status)) m_collator = nullptr;
}

WordCollator::~WordCollator() {
  if (m_collator) ucol_close(m_collator);
}

int WordCollator::Compare(const QString &a, const QString &b) const {
  // Without ICU's data the words keep the word tables' order.
  if (!m_collator) return TWordTable::Compare(a, b);
  return ucol_strcoll(m_collator, reinterpret_cast<const UChar *>(a.utf16()), int32_t(a.size()),
                      reinterpret_cast<const UChar *>(b.utf16()), int32_t(b.size()));
}
