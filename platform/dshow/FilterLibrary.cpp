/*
 * Loads filter files, creates objects through their class factory and decides when each file may
 * be unmapped. A destroyed FilterLibrary whose file still has live objects leaves its handle in a
 * global list, which FreeUnusedFilterLibraries asks again later. A mutex guards that list.
 */
#include "platform/dshow/FilterLibrary.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <mutex>
#include <vector>

namespace {
// canUnload points into the library behind handle, so it must not be called after dlclose.
struct Parked {
  void *handle;
  HRESULT (*canUnload)();
};

std::mutex g_parkedLock;
std::vector<Parked> g_parked;
}  // namespace

FilterLibrary::FilterLibrary(QString path, void *handle, GetClassObjectFn get,
                             CanUnloadFn canUnload)
    : m_path(std::move(path)), m_handle(handle), m_getClassObject(get), m_canUnload(canUnload) {}

std::shared_ptr<FilterLibrary> FilterLibrary::load(const QString &path, QString *error) {
  auto fail = [&](const QString &why) {
    if (error) *error = why;
    return std::shared_ptr<FilterLibrary>();
  };
  if (!QFileInfo(path).isAbsolute() || !QFileInfo(path).isFile())
    return fail(QStringLiteral("no such filter file: ") + path);
  // RTLD_NOW makes a missing symbol fail here, not at a later call; RTLD_LOCAL keeps one file's
  // exports from resolving another's.
  void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return fail(QString::fromLocal8Bit(dlerror()));
  auto get = reinterpret_cast<GetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
  // May be null: the file still loads, but the destructor then leaves it open.
  auto canUnload = reinterpret_cast<CanUnloadFn>(dlsym(handle, "DllCanUnloadNow"));
  if (!get) {
    dlclose(handle);
    return fail(QStringLiteral("not a filter file (no class factory): ") + path);
  }
  return std::shared_ptr<FilterLibrary>(new FilterLibrary(path, handle, get, canUnload));
}

FilterLibrary::~FilterLibrary() {
  // A file that cannot tell is never closed: its objects may live anywhere.
  if (!m_canUnload) return;
  if (m_canUnload() == S_OK) {
    dlclose(m_handle);
    return;
  }
  std::lock_guard lock(g_parkedLock);
  g_parked.push_back({m_handle, m_canUnload});
}

HRESULT FilterLibrary::createInstance(REFCLSID clsid, REFIID iid, void **object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  ComPtr<IClassFactory> factory;
  if (FAILED(m_getClassObject(clsid, IID_IClassFactory, factory.putVoid())) || !factory)
    return E_FAIL;
  return factory->CreateInstance(nullptr, iid, object);
}

int FreeUnusedFilterLibraries() {
  std::lock_guard lock(g_parkedLock);
  for (auto it = g_parked.begin(); it != g_parked.end();) {
    if (it->canUnload() == S_OK) {
      dlclose(it->handle);
      // erase returns the next entry, so the iterator advances by hand only when the entry stays.
      it = g_parked.erase(it);
    } else {
      ++it;
    }
  }
  return int(g_parked.size());
}
