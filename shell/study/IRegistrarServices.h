#pragma once

#include "shell/study/IStudyWindow.h"

#include <QString>

// The file-association registrar as the main program starts it: after
// writing "FileAssoci_Reg.tmp" and "FileAssoci_UnReg.tmp" into `listFolder`,
// the registrar applies them for `programFile`; nothing waits for it. No
// study window registers it: the options window's associations
// (TFileAssociations) write the lists and start the registrar themselves.
class IRegistrarServices : public IStudyWindow {
 public:
  virtual ~IRegistrarServices() = default;
  // False when the registrar could not be started.
  virtual bool StartRegistrar(const QString &programFile, const QString &listFolder) = 0;
};
