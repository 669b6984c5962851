#pragma once

#include <QString>

// The platform's locale-aware string comparison: case-sensitive, in the user's
// locale, with no flags. An ICU collator at tertiary strength stands in for it,
// so lower case orders before upper case of the same letter as there.
namespace LocaleCompare {

// Negative, 0 or positive as `a` orders before, with or after `b`. Main thread
// only: the collator is created once and reused.
int compare(const QString &a, const QString &b);

// Uses the collator of `localeName` ("en_US", "cs_CZ"...) from now on; empty
// returns to the user's locale.
void setLocale(const QString &localeName);

}  // namespace LocaleCompare
