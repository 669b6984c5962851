#pragma once

#include "platform/dshow/Interfaces.h"

#include <QObject>
#include <QString>

#include <memory>

class FilterLibrary;

// Makes a filter from one filter file and class id, without registration.
// The file is loaded again on every CreateFilter and the last loaded one kept
// until the next call or destruction. Main thread.
class TftFactory_base : public QObject {
 public:
  explicit TftFactory_base(QObject *owner = nullptr);
  ~TftFactory_base() override;

  void SetFile(const QString &path, const CLSID &clsid);
  // No filter (and the file let go again) when the file is missing, is no
  // filter file or does not make the class.
  HRESULT CreateFilter(ComPtr<IBaseFilter> *filter);

  const QString &FilePath() const { return m_path; }
  bool LibraryLoaded() const { return bool(m_library); }

 private:
  std::shared_ptr<FilterLibrary> m_library;
  CLSID m_clsid{};
  QString m_path;
};
