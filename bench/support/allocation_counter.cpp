/*
 * Replaces the global operator new and delete with versions over malloc and free, and counts the
 * calls to new in total and per thread. While tracing is on, operator new also has Trace copy the
 * call stack into a fixed array. KeepTraced adds that array's stacks to a map of counts,
 * DropTraced empties the array, and PrintTraced lists the map. StartTracing has to come first,
 * since it makes both the array and the map.
 */
#include "bench/support/allocation_counter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace {
std::atomic<long long> g_allocations{0};
thread_local long long t_allocations = 0;

constexpr int kDepth = 24;
// Once this many stacks are waiting for a keep or a drop, further ones are left out, though the
// counters still include them.
constexpr int kPerFrame = 4096;
using Stack = std::array<void*, kDepth>;
std::atomic<bool> g_tracing{false};
thread_local bool t_busy = false;  // inside the tracer: its own allocations are not traced
std::mutex g_mutex;                // allocations come from every thread
int t_count = 0;
Stack* g_frame = nullptr;  // kPerFrame stacks, made when tracing starts
std::map<Stack, long long>* g_kept = nullptr;

void Trace() {
  if (!g_tracing.load(std::memory_order_relaxed) || t_busy) return;
  t_busy = true;
  Stack s;
  // Unused slots stay null, so equal short stacks match as map keys and PrintTraced can tell where
  // a stack ends.
  s.fill(nullptr);
  backtrace(s.data(), kDepth);
  {
    std::lock_guard lock(g_mutex);
    if (t_count < kPerFrame) g_frame[t_count++] = s;
  }
  t_busy = false;
}
}  // namespace

namespace bench {
long long AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
long long ThreadAllocationCount() { return t_allocations; }

void StartTracing() {
  t_busy = true;
  if (g_frame == nullptr) {
    g_frame = new Stack[kPerFrame];
    g_kept = new std::map<Stack, long long>();
    void* warm[2];
    backtrace(warm, 2);  // its first call loads the unwinder, which allocates
  }
  t_count = 0;
  // Turned on only after the array exists, because Trace writes to g_frame without checking it.
  g_tracing = true;
  t_busy = false;
}

void KeepTraced() {
  if (g_kept == nullptr) return;
  // Set before the inserts below, which allocate: Trace would otherwise try to take g_mutex again
  // on the thread that holds it.
  t_busy = true;
  std::lock_guard lock(g_mutex);
  for (int i = 0; i < t_count; ++i) ++(*g_kept)[g_frame[i]];
  t_count = 0;
  t_busy = false;
}

void DropTraced() {
  std::lock_guard lock(g_mutex);
  t_count = 0;
}

void PrintTraced(int top, std::FILE* out) {
  if (g_kept == nullptr) return;
  t_busy = true;
  std::vector<std::pair<long long, const Stack*>> order;
  for (const auto& [stack, n] : *g_kept) order.emplace_back(n, &stack);
  std::sort(order.begin(), order.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (int i = 0; i < top && i < static_cast<int>(order.size()); ++i) {
    std::fprintf(out, "allocs %lld:", order[static_cast<std::size_t>(i)].first);
    for (void* pc : *order[static_cast<std::size_t>(i)].second) {
      if (pc == nullptr) break;
      Dl_info info{};
      if (dladdr(pc, &info) != 0 && info.dli_fname != nullptr) {
        // Subtracting the load address gives an offset inside the file: a pc of 0x5010 in a file
        // loaded at 0x4000 prints as +0x1010.
        std::fprintf(out, " %s+0x%lx", info.dli_fname,
                     static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(pc) -
                                                reinterpret_cast<std::uintptr_t>(info.dli_fbase)));
      }
    }
    std::fprintf(out, "\n");
  }
  t_busy = false;
}
}  // namespace bench

// malloc underneath, so free is its match; GCC takes the pair for a mismatch once it
// inlines them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  ++t_allocations;
  Trace();
  // malloc(0) may return null, which would pass for a failure here, so a size of zero asks for one
  // byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
