#pragma once

// Asks the processor to start loading the cache line at address for a read soon after. A
// hint only: it never faults, and a compiler without the built-in does nothing.
inline void prefetchForRead(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}
