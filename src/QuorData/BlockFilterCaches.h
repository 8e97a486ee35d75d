#pragma once
// The process-wide sub-filter caches of the binary filters.

namespace Bo_ns {

// Frees the caches at the end of the data core; a later use makes them anew.
void DestroyBlockFilterCaches();

} // namespace Bo_ns
