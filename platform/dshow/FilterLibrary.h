#pragma once

#include "platform/dshow/Interfaces.h"

#include <QString>

#include <memory>

// A filter file: a shared library loaded by path with dlopen that creates its
// filters through its exported class factory (DllGetClassObject), without any
// registration. The library stays mapped while any object it created lives:
// when the last FilterLibrary reference goes, it is closed only if the file's
// DllCanUnloadNow agrees; otherwise FreeUnusedFilterLibraries closes it later.
class FilterLibrary {
 public:
  // Loads the file at path (a full path; never searched for). nullptr and a
  // reason in *error when the file is missing, not a library or has no factory.
  static std::shared_ptr<FilterLibrary> load(const QString &path, QString *error = nullptr);
  ~FilterLibrary();
  FilterLibrary(const FilterLibrary &) = delete;
  FilterLibrary &operator=(const FilterLibrary &) = delete;

  // The factory's CreateInstance (no aggregation). E_FAIL when the file does not
  // serve clsid.
  HRESULT createInstance(REFCLSID clsid, REFIID iid, void **object);
  const QString &path() const { return m_path; }

 private:
  using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void **);
  using CanUnloadFn = HRESULT (*)();
  FilterLibrary(QString path, void *handle, GetClassObjectFn get, CanUnloadFn canUnload);

  QString m_path;
  void *m_handle;
  GetClassObjectFn m_getClassObject;
  CanUnloadFn m_canUnload;
};

// Closes the libraries released while their objects still lived, once they
// agree. Main thread. Returns how many remain open for that reason.
int FreeUnusedFilterLibraries();
