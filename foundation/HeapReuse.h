#pragma once

// Called first in a program's main, before any thread starts: memory freed
// in blocks of up to 32 MB stays in the process for the next allocation,
// rather than going back to the system at once.
void KeepFreedMemoryForReuse();
