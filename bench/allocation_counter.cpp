#include "allocation_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Global operator new is process-wide by nature, so its counter has to be
// too; it lives only in the benchmark programs that link this file.
std::atomic<std::uint64_t> allocations{0}; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void* counted_alloc(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}
} // namespace

namespace tav::bench {
std::uint64_t allocations_so_far() { return allocations.load(std::memory_order_relaxed); }
} // namespace tav::bench

void* operator new(std::size_t size) { return counted_alloc(size); }
void* operator new[](std::size_t size) { return counted_alloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t /*size*/) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t /*size*/) noexcept { std::free(p); }
