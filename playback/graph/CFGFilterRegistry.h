#pragma once

#include "playback/graph/CFGFilter.h"

// A filter the system knows: by class id (the system class table) or by a
// moniker of the device enumerator (a class of the table or an audio device),
// made without any filter file. It carries no type pairs of its own.
class CFGFilterRegistry : public CFGFilter {
 public:
  // Named after the registry's class entry.
  static std::unique_ptr<CFGFilterRegistry> CreateByClsid(const CLSID &clsid, uint64_t merit);
  // A moniker's display name ("@device:cm:{category}\name"); one that names
  // nothing known now gives a descriptor that makes nothing.
  static std::unique_ptr<CFGFilterRegistry> CreateByName(const QString &displayName,
                                                         uint64_t merit);
  static std::unique_ptr<CFGFilterRegistry> CreateByMoniker(IMoniker *moniker, uint64_t merit);

  // With a moniker: binds it (S_OK without a filter when that fails) and takes
  // the object's own class id. Without one: creates the class id; a null class
  // id, or a class the table lacks, creates nothing (E_FAIL).
  HRESULT CreateInstance(ComPtr<IBaseFilter> *filter) override;

  IMoniker *Moniker() const { return m_moniker.get(); }
  const QString &DisplayName() const { return m_displayName; }

 private:
  CFGFilterRegistry(const CLSID &clsid, uint64_t merit, QString name);
  void readPropertyBag();

  ComPtr<IMoniker> m_moniker;
  QString m_displayName;
};
