#pragma once

#include <QString>

// The filter-registration object made at start-up. Filter files are loaded by
// path, so it registers nothing.
class TFilterRegManager {
 public:
  // Always true.
  bool Register();
  void Unregister();

  // The folder of the DVD chain's filter files, as of the last call.
  const QString &Folder() const { return m_folder; }

 private:
  QString m_folder;
};
