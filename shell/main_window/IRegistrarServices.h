#pragma once

#include <QString>

// The file-association registrar as the main program starts it: after
// writing "FileAssoci_Reg.tmp" and "FileAssoci_UnReg.tmp" into `listFolder`,
// the registrar applies them for `programFile`; nothing waits for it. The
// registrar's work implements it and registers it; until then the options
// window writes the associations itself.
class IRegistrarServices {
 public:
  virtual ~IRegistrarServices() = default;
  // False when the registrar could not be started.
  virtual bool StartRegistrar(const QString &programFile, const QString &listFolder) = 0;
};
