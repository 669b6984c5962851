#pragma once

#include "platform/dshow/Interfaces.h"

#include <string>
#include <utility>
#include <vector>

// The system's class table: classes creatable by class id without loading a
// filter file, and what the graph's own intelligent connect knows about them.
struct SystemClass {
  enum Role { Other, FileSource, Transform, Renderer };
  CLSID clsid;
  std::u16string name;
  Role role = Other;
  uint32_t merit = 0;  // MERIT_* scale; intelligent connect tries higher first
  // (major, subtype) pairs the input takes; GUID_NULL matches anything.
  std::vector<std::pair<GUID, GUID>> inputTypes;
  IUnknown *(*create)() = nullptr;  // a new object with one reference
};

constexpr uint32_t MERIT_PREFERRED = 0x800000;
constexpr uint32_t MERIT_NORMAL = 0x600000;
constexpr uint32_t MERIT_UNLIKELY = 0x400000;
constexpr uint32_t MERIT_DO_NOT_USE = 0x200000;

// Adds or replaces (same class id) an entry. Main thread, at start-up.
void RegisterSystemClass(const SystemClass &entry);
// The entries in merit order, highest first; ties keep registration order.
std::vector<SystemClass> SystemClasses();
// Copies the entry for clsid into *entry; false when there is none.
bool FindSystemClass(REFCLSID clsid, SystemClass *entry);

// Creates a system class. Aggregation is not supported; the context must allow
// in-process servers.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown *outer, uint32_t context, REFIID iid,
                         void **object);
