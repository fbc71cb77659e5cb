/*
 * Replaces the program's global operator new and delete so that each request made through new adds
 * one to a process-wide atomic before malloc or aligned_alloc serves it. The nothrow forms return
 * the result of the two allocating helpers directly, while the plain forms go through wrappers
 * that turn null into an exception. Delete frees the block and leaves the tally alone, so the
 * tally counts requests made, not blocks still alive. It never goes down, and a user measures a
 * stretch of code by subtracting two readings of it.
 */
#include "AllocationCounter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace rr::bench {
namespace {

// Relaxed: only the total matters, and benchmarks read it from the thread that allocates.
std::atomic<std::uint64_t> g_allocations{0};

// The count goes up before malloc runs, so a request that fails is counted too. A size of 0 asks
// for one byte, because malloc(0) may return null and AllocateOrThrow would take that for a
// failure.
void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size == 0 ? align : (size + align - 1) / align * align);
    // With a size of 40 and an alignment of 32, (40 + 31) / 32 * 32 gives 64; a size of 0 becomes
    // one whole alignment unit, 32.
    return std::aligned_alloc(align, rounded);
}

void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}

void* AllocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}

}  // namespace

std::uint64_t AllocationCounter::Total() {
    return g_allocations.load(std::memory_order_relaxed);
}

}  // namespace rr::bench

// The replaceable global allocation functions, all routed through the counter.
void* operator new(std::size_t size) {
    return rr::bench::AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return rr::bench::AllocateOrThrow(size);
}
// Null reaches the caller here, since throwing out of a noexcept function would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return rr::bench::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return rr::bench::Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return rr::bench::AllocateAlignedOrThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return rr::bench::AllocateAlignedOrThrow(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return rr::bench::AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return rr::bench::AllocateAligned(size, alignment);
}

// Blocks from malloc and from aligned_alloc are both released by free, so the delete forms share
// one body and ignore the size and alignment passed to them.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
