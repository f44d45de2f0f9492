#pragma once
// Heap allocations, C++ and Bullet's, for the benchmarks that report them. Linking
// AllocationCounter.cpp into a benchmark replaces the global operator new and delete and points
// Bullet's allocator at the same count; the benchmarks step on one thread.
namespace bench {

extern long long g_allocations;

// So far in this process.
inline long long Allocations() { return g_allocations; }

}  // namespace bench
