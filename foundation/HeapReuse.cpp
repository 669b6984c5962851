#include "foundation/HeapReuse.h"

#include <malloc.h>

namespace {
constexpr int kLargestHeapBlock = 32 * 1024 * 1024;  // the most the C library takes
constexpr int kFreeKept = 64 * 1024 * 1024;
}  // namespace

// Finding the sentences of an hour of sound makes and frees arrays of its
// frames, a few megabytes each, step after step. By default each such array is
// mapped fresh from the system and unmapped when freed, so the next step's
// arrays fault in new zeroed pages one by one: on a virtual machine, where a
// fresh page is dear, a third of the time of cutting an hour's waveform right
// after making it went to that. Kept in the heap, freed arrays are reused by
// the next step; the heap keeps up to 64 MB free before it gives memory back.
void KeepFreedMemoryForReuse() {
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, kFreeKept);
}
