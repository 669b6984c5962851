/*
 * Describes a built-in filter file under a prefixed name.
 */
#include "playback/graph/CFGFilterBuildIn.h"

namespace {
const QString kPrefix = QStringLiteral("GnF_");

QString prefixed(const QString &name) {
  // The test ignores case: "gnf_x" stays unchanged, while "x" becomes "GnF_x".
  return name.startsWith(kPrefix, Qt::CaseInsensitive) ? name : kPrefix + name;
}
}  // namespace

CFGFilterBuildIn::CFGFilterBuildIn(const CLSID &clsid, uint64_t merit, const QString &name,
                                   QString path)
    : CFGFilterFile(clsid, merit, prefixed(name), std::move(path)) {}
