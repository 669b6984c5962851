#pragma once

#include "platform/dshow/Interfaces.h"

// The filter mapper over the system class table. Transforms and renderers
// have an input; sources and transforms have an output; the table's other
// classes (writers, grabbers, tees) are placed by their users and never offered.
class CFilterMapper final : public CUnknown, public IFilterMapper2 {
 public:
  SNV_DECLARE_IUNKNOWN(IFilterMapper2)

  HRESULT EnumMatchingFilters(IEnumMoniker **monikers, uint32_t flags, bool exactMatch,
                              uint32_t minMerit, bool inputNeeded, uint32_t inputTypeCount,
                              const GUID *inputTypes, const REGPINMEDIUM *inputMedium,
                              const CLSID *inputCategory, bool render, bool outputNeeded,
                              uint32_t outputTypeCount, const GUID *outputTypes,
                              const REGPINMEDIUM *outputMedium,
                              const CLSID *outputCategory) override;

 protected:
  void *getInterface(REFIID iid) override;
};
