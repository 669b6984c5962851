#pragma once

#include "platform/dshow/Guid.h"

#include <atomic>
#include <cstdint>
#include <utility>

// The component-object conventions the filter files and the player share:
// result codes, reference-counted interfaces and class factories.

using HRESULT = int32_t;
using ULONG = uint32_t;
using LONG = int32_t;
using REFERENCE_TIME = int64_t;  // 100 ns units

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = HRESULT(0x80004001);
constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002);
constexpr HRESULT E_POINTER = HRESULT(0x80004003);
constexpr HRESULT E_ABORT = HRESULT(0x80004004);
constexpr HRESULT E_FAIL = HRESULT(0x80004005);
constexpr HRESULT E_UNEXPECTED = HRESULT(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = HRESULT(0x8007000E);
constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057);
constexpr HRESULT CLASS_E_NOAGGREGATION = HRESULT(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = HRESULT(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = HRESULT(0x80040154);

constexpr HRESULT VFW_E_INVALIDMEDIATYPE = HRESULT(0x80040200);
constexpr HRESULT VFW_E_NOT_CONNECTED = HRESULT(0x80040209);
constexpr HRESULT VFW_E_ALREADY_CONNECTED = HRESULT(0x80040204);
constexpr HRESULT VFW_E_INVALID_DIRECTION = HRESULT(0x80040208);
constexpr HRESULT VFW_E_NOT_STOPPED = HRESULT(0x80040224);
constexpr HRESULT VFW_E_WRONG_STATE = HRESULT(0x80040227);
constexpr HRESULT VFW_E_TYPE_NOT_ACCEPTED = HRESULT(0x8004022A);
constexpr HRESULT VFW_E_NO_ACCEPTABLE_TYPES = HRESULT(0x80040207);
constexpr HRESULT VFW_E_CANNOT_CONNECT = HRESULT(0x80040217);
constexpr HRESULT VFW_E_CANNOT_RENDER = HRESULT(0x80040218);
constexpr HRESULT VFW_E_NOT_FOUND = HRESULT(0x80040216);
constexpr HRESULT VFW_E_CIRCULAR_GRAPH = HRESULT(0x80040231);
constexpr HRESULT VFW_E_UNKNOWN_FILE_TYPE = HRESULT(0x80040240);
constexpr HRESULT VFW_E_UNSUPPORTED_STREAM = HRESULT(0x80040265);
constexpr HRESULT VFW_E_FILE_TOO_SHORT = HRESULT(0x8004024B);
constexpr HRESULT VFW_E_INVALID_FILE_FORMAT = HRESULT(0x8004022F);
constexpr HRESULT VFW_E_NOT_FOUND_FILE = HRESULT(0x80070002);  // the system's "file not found"
constexpr HRESULT VFW_E_WRONG_STATE_FLUSHING = HRESULT(0x80040227);
constexpr HRESULT VFW_E_TIMEOUT = HRESULT(0x8004022E);
constexpr HRESULT VFW_S_PARTIAL_RENDER = HRESULT(0x00040242);
constexpr HRESULT VFW_S_STATE_INTERMEDIATE = HRESULT(0x00040237);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

constexpr uint32_t CLSCTX_INPROC_SERVER = 0x1;
constexpr uint32_t CLSCTX_INPROC_HANDLER = 0x2;

extern const IID IID_IUnknown;
extern const IID IID_IClassFactory;

struct IUnknown {
  virtual HRESULT QueryInterface(REFIID iid, void **object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;  // objects are freed through Release only
};

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown *outer, REFIID iid, void **object) = 0;
  virtual HRESULT LockServer(bool lock) = 0;
};

// Owning interface pointer. Construct with adopt() for a reference you were given
// (a creation result), with the raw-pointer constructor to take a new reference.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(T *p) : m_p(p) {  // NOLINT: implicit like the platform's smart pointer
    if (m_p) m_p->AddRef();
  }
  ComPtr(const ComPtr &o) : ComPtr(o.m_p) {}
  ComPtr(ComPtr &&o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
  ~ComPtr() { reset(); }
  ComPtr &operator=(ComPtr o) noexcept {
    std::swap(m_p, o.m_p);
    return *this;
  }
  static ComPtr adopt(T *p) {
    ComPtr c;
    c.m_p = p;
    return c;
  }
  void reset() {
    if (T *p = std::exchange(m_p, nullptr)) p->Release();
  }
  T *get() const { return m_p; }
  T *operator->() const { return m_p; }
  explicit operator bool() const { return m_p != nullptr; }
  // For out-parameters: releases the held pointer first.
  T **put() {
    reset();
    return &m_p;
  }
  void **putVoid() { return reinterpret_cast<void **>(put()); }
  T *detach() { return std::exchange(m_p, nullptr); }
  template <class U>
  ComPtr<U> as(REFIID iid) const {
    ComPtr<U> out;
    if (m_p) m_p->QueryInterface(iid, out.putVoid());
    return out;
  }

 private:
  T *m_p = nullptr;
};

// Reference counting for our objects. A new object starts with one reference,
// owned by whoever created it. Objects are counted per module so a filter file
// can tell its loader whether it may be unloaded.
class CUnknown {
 public:
  CUnknown();
  CUnknown(const CUnknown &) = delete;
  CUnknown &operator=(const CUnknown &) = delete;
  virtual ~CUnknown();

  static long liveObjects();

 protected:
  ULONG addRef() { return ++m_ref; }
  ULONG release();
  HRESULT queryInterface(REFIID iid, void **object);
  // The interface pointer for iid or nullptr; IUnknown is answered by the caller.
  virtual void *getInterface(REFIID iid) = 0;
  virtual IUnknown *identity() = 0;

 private:
  std::atomic<ULONG> m_ref{1};
};

// Implements IUnknown's three methods over CUnknown in a class that derives from
// CUnknown and one or more interfaces; `First` is the interface giving the identity.
#define SNV_DECLARE_IUNKNOWN(First)                                    \
  HRESULT QueryInterface(REFIID iid, void **object) override {         \
    return queryInterface(iid, object);                                \
  }                                                                    \
  ULONG AddRef() override { return addRef(); }                         \
  ULONG Release() override { return release(); }                       \
                                                                       \
 protected:                                                            \
  IUnknown *identity() override { return static_cast<First *>(this); } \
                                                                       \
 public:
