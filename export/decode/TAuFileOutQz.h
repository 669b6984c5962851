#pragma once

#include "export/decode/TAuStreamedOutputQz.h"

#include <QFile>
#include <QString>

// A streamed output into a file it creates (rewrite mode), or into a stream
// the caller assigns and keeps.
class TAuFileOutQz : public TAuStreamedOutputQz {
 public:
  enum class FileMode { Rewrite };

  void SetFileName(const QString &name) { fileName_ = name; }
  QString FileName() const { return fileName_; }
  // The caller keeps the stream; the output writes from its current position.
  void AssignStream(QIODevice *stream);
  bool StreamAssigned() const { return streamAssigned_; }

 protected:
  // Without an assigned stream: creates the file, or raises "File name is not
  // assigned." without a name.
  void OpenTarget();
  void CloseTarget();

  FileMode fileMode_ = FileMode::Rewrite;

 private:
  QString fileName_;
  QFile file_;
  bool streamAssigned_ = false;
};
