#include "playback/graph/TftFactory_base.h"

#include "platform/dshow/FilterLibrary.h"

#include <QDir>
#include <QFileInfo>

namespace {
// File names compare without case, as on the system the filter files come from;
// the exact spelling wins.
QString existingSpelling(const QString &path) {
  const QFileInfo info(path);
  if (info.exists()) return path;
  const QStringList names = info.dir().entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QString &name : names) {
    if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0) return info.dir().filePath(name);
  }
  return path;
}
}  // namespace

TftFactory_base::TftFactory_base(QObject *owner) : QObject(owner) {}

TftFactory_base::~TftFactory_base() = default;

void TftFactory_base::SetFile(const QString &path, const CLSID &clsid) {
  m_path = path;
  m_clsid = clsid;
}

HRESULT TftFactory_base::CreateFilter(ComPtr<IBaseFilter> *filter) {
  filter->reset();
  // The path goes to the loader in the file system's own encoding, so a program
  // folder with any characters loads its filters.
  m_library = FilterLibrary::load(existingSpelling(m_path));
  if (!m_library) return E_FAIL;
  const HRESULT hr = m_library->createInstance(m_clsid, IID_IBaseFilter, filter->putVoid());
  if (SUCCEEDED(hr) && *filter) return S_OK;
  filter->reset();
  m_library.reset();
  return FAILED(hr) ? hr : E_FAIL;
}
