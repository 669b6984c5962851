/*
 * Counts references and live objects and answers interface queries for classes built on CUnknown.
 */
#include "platform/dshow/Com.h"

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace {
std::atomic<long> g_liveObjects{0};
}

CUnknown::CUnknown() { ++g_liveObjects; }

CUnknown::~CUnknown() { --g_liveObjects; }

long CUnknown::liveObjects() { return g_liveObjects.load(); }

ULONG CUnknown::release() {
  // The result is kept in a local because another thread's release may delete the object right
  // after the decrement.
  const ULONG left = --m_ref;
  if (left == 0) delete this;
  return left;
}

HRESULT CUnknown::queryInterface(REFIID iid, void **object) {
  if (!object) return E_POINTER;
  *object = iid == IID_IUnknown ? identity() : getInterface(iid);
  if (!*object) return E_NOINTERFACE;
  addRef();
  return S_OK;
}
