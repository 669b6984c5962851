/*
 * Gives the streamed output its target: a stream the caller assigned, which opening and closing
 * leave alone, or the own file. Assigning null goes back to the file.
 */
#include "export/decode/TAuFileOutQz.h"

void TAuFileOutQz::AssignStream(QIODevice *stream) {
  stream_ = stream;
  streamAssigned_ = stream != nullptr;
}

void TAuFileOutQz::OpenTarget() {
  if (streamAssigned_) return;
  if (fileName_.isEmpty()) throw TAuException{QStringLiteral("File name is not assigned.")};
  file_.setFileName(fileName_);
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw TAuException{QStringLiteral("can not write ") + fileName_};
  stream_ = &file_;
}

void TAuFileOutQz::CloseTarget() {
  if (streamAssigned_) return;
  file_.close();
  stream_ = nullptr;
}
