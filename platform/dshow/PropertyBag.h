#pragma once

#include "platform/dshow/Interfaces.h"

#include <string>
#include <utility>
#include <vector>

// A read-only bag of named text properties; names compare without case.
class CPropertyBag final : public CUnknown, public IPropertyBag {
 public:
  explicit CPropertyBag(std::vector<std::pair<std::u16string, std::u16string>> properties);
  SNV_DECLARE_IUNKNOWN(IPropertyBag)

  HRESULT Read(const char16_t *name, char16_t **value) override;

 protected:
  void *getInterface(REFIID iid) override;

 private:
  std::vector<std::pair<std::u16string, std::u16string>> m_properties;
};
