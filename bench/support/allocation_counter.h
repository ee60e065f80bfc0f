#pragma once

#include <cstdio>

namespace bench {

// Heap allocations made through operator new so far in this program. Linking this file
// replaces the global operator new and delete with counting ones over malloc and free.
long long AllocationCount();
// Of them, those made on the calling thread.
long long ThreadAllocationCount();

// Where allocations come from, to find what to mend (off unless started). While on, each
// allocation, on any thread, keeps its call stack; KeepTraced counts the
// stacks kept since the last keep or drop (a frame of the kind looked into), DropTraced
// forgets them. PrintTraced writes the `top` most frequent stacks as addresses inside their
// files (for addr2line).
void StartTracing();
void KeepTraced();
void DropTraced();
void PrintTraced(int top, std::FILE* out);

}  // namespace bench
