#pragma once

#include "playback/graph/CFGFilterFile.h"

// One of the program's own filter files, with what picks it as a source: the
// protocols and extensions (with the dot) it serves and the check-byte patterns
// matched against the start of a file. Its name always begins "GnF_".
class CFGFilterBuildIn : public CFGFilterFile {
 public:
  CFGFilterBuildIn(const CLSID &clsid, uint64_t merit, const QString &name, QString path);

  QStringList protocols;
  QStringList extensions;
  QStringList checkBytes;
};
