#pragma once

namespace bench {

// Heap allocations made through operator new so far in this program. Linking this file
// replaces the global operator new and delete with counting ones over malloc and free.
long long AllocationCount();

}  // namespace bench
