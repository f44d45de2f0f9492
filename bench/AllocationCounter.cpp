/*
 * Each replaced operator new goes through Counted or CountedAligned, which add one to
 * g_allocations and take the block from malloc or aligned_alloc. Every delete form ends in free,
 * which accepts blocks from both. Bullet's hooks feed the same counter. Nothing here lowers or
 * resets it, so a caller measures by subtracting two readings.
 */
#include "AllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <new>

namespace bench {
long long g_allocations = 0;
}  // namespace bench

namespace {

void* Counted(std::size_t n) {
    ++bench::g_allocations;
    // malloc(0) may return null, which would look like a failure, so an empty request asks for one
    // byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* CountedAligned(std::size_t n, std::size_t align) {
    ++bench::g_allocations;
    // Rounds the size up to a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 =
    // 128.
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void* BulletAlloc(size_t n) {
    ++bench::g_allocations;
    return std::malloc(n);
}
void BulletFree(void* p) { std::free(p); }

// Before main, so that no Bullet block is freed by another allocator than made it.
const bool g_bulletCounted = [] {
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
    return true;
}();

}  // namespace

void* operator new(std::size_t n) { return Counted(n); }
void* operator new[](std::size_t n) { return Counted(n); }
void* operator new(std::size_t n, std::align_val_t a) { return CountedAligned(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return CountedAligned(n, static_cast<std::size_t>(a)); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
